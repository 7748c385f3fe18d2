// Shared by the web tests and figures: a static file server on localhost and the
// browsers, Debian's Chromium and Firefox ESR, headless.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
  '.ogg': 'audio/ogg', '.ttf': 'font/ttf', '.TTF': 'font/ttf', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 (on `port`, or any free one); resolves to {url, port,
// close}. Closing also cuts the connections kept alive: the network is gone.
export function serve(root, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

// The browsers every test runs in, Debian's both, each headless in a fresh profile that
// talks to nothing else (Chromium by its flags, Firefox by the settings puppeteer gives its
// profile), sound allowed before any press (the page's tests press when they mean to), at
// 1024x640. A browser's own way to a thing a test needs is here, or null
// where it has none (virtual time: Chromium's alone).
const kWindow = {width: 1024, height: 640};
export const kBrowsers = {
  chromium: {
    executablePath: process.env.HOLLOW_CHROMIUM || '/usr/bin/chromium',
    options: (profile) => ({
      browser: 'chrome',
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
             '--disable-component-update', '--disable-sync', '--no-first-run',
             `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required',
             `--window-size=${kWindow.width},${kWindow.height}`],
    }),
    // Downloads land in FOLDER, unasked.
    downloadTo: async (browser, folder) => {
      const session = await browser.target().createCDPSession();
      await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
    },
    // The page's clock, timers and frames on virtual time from now on: it moves on as
    // soon as the page is idle, given no budget (lives_test.mjs says why).
    virtualTime: async (page) => {
      page.virtualSession = page.virtualSession || await page.createCDPSession();
      await page.virtualSession.send('Emulation.setVirtualTimePolicy', {policy: 'advance'});
    },
    touchStart: (page, x, y) => page.touchscreen.touchStart(x, y),
    policyReport: null,
  },
  firefox: {
    executablePath: process.env.HOLLOW_FIREFOX || '/usr/bin/firefox-esr',
    options: (profile, {downloads = null} = {}) => ({
      browser: 'firefox',
      args: ['--profile', profile, `--width=${kWindow.width}`, `--height=${kWindow.height}`],
      extraPrefsFirefox: {
        // Sound without a press, as Chromium's --autoplay-policy allows it.
        'media.autoplay.default': 0,
        'media.autoplay.blocking_policy': 0,
        // Firefox's stand-in for a sound card, playing in real time: on a machine without
        // one (CI's) its audio never starts, where Chromium falls back to a stand-in of its own.
        // Firefox ESR 140 ignores it, so there no sound ends: the game's grace plays on.
        'media.cubeb.force_mock_context': true,
        ...(downloads ? {
          'browser.download.folderList': 2,
          'browser.download.dir': downloads,
          'browser.download.useDownloadDir': true,
          'browser.download.always_ask_before_handling_new_types': false,
          'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
        } : {}),
      },
    }),
    downloadTo: null,  // a pref at launch (above)
    virtualTime: null,
    // What the page's Content-Security-Policy refused, as Firefox reports it to WebDriver
    // BiDi: among the page's errors, though nothing of the page's threw.
    policyReport: /^Content-Security-Policy: /,
    // Puppeteer's touch gives the finger an altitude angle, which Firefox refuses: the
    // same touch, through the same WebDriver BiDi actions, without it.
    touchStart: async (page, x, y) => {
      const finger = {type: 'pointer', id: `hollow-finger-${++fingers}`, parameters: {pointerType: 'touch'}};
      const act = (...actions) => page.mainFrame().browsingContext.performActions([{...finger, actions}]);
      await act({type: 'pointerMove', x: Math.round(x), y: Math.round(y)},
                {type: 'pointerDown', button: 0, width: 1, height: 1, pressure: 0.5});
      return {end: () => act({type: 'pointerUp', button: 0})};
    },
  },
};
let fingers = 0;

// The browser a test runs in, named by its --browser=NAME argument (Chromium when none),
// and the script's other arguments.
const kBrowserFlag = '--browser=';
const kChosen = process.argv.find((arg) => arg.startsWith(kBrowserFlag));
export const kBrowserName = kChosen ? kChosen.slice(kBrowserFlag.length) : 'chromium';
if (!kBrowsers[kBrowserName])
  throw new Error(`no browser "${kBrowserName}" (browsers: ${Object.keys(kBrowsers).join(', ')})`);
export const kBrowser = kBrowsers[kBrowserName];
export const scriptArgs = () => process.argv.slice(2).filter((arg) => !arg.startsWith(kBrowserFlag));

// A guard on each question to a page, which waits while the page is busy: a replay page
// answers only at its turns, a second of game apart, each of which on a loaded machine
// can be long in coming (its whole game once took 459 s at a load average of 10 on 2 cores).
const kProtocolTimeoutMs = 15 * 60 * 1000;
// A guard on each page's load and reload, which puppeteer otherwise gives 30 s: a replay
// page's load on a loaded two-processor machine once took longer.
const kNavigationGuardMs = 5 * 60 * 1000;

// The chosen browser, its downloads landing in DOWNLOADS when given.
export async function launch({downloads = null} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `hollow-${kBrowserName}-`));
  const browser = await puppeteer.launch({
    executablePath: kBrowser.executablePath,
    headless: true,
    defaultViewport: kWindow,
    protocolTimeout: kProtocolTimeoutMs,
    ...kBrowser.options(profile, {downloads}),
  });
  browser.profile = profile;
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...options) => {
    const page = await newPage(...options);
    page.setDefaultNavigationTimeout(kNavigationGuardMs);
    return page;
  };
  const stopGuards = guard(browser.process().pid, profile);
  if (downloads && kBrowser.downloadTo) await kBrowser.downloadTo(browser, downloads);
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      stopGuards();
    }
  };
  return browser;
}

// A browser never outlives its test, nor takes the machine down with it. Its processes are
// one process group, the browser's own (puppeteer starts it detached): the group is ended,
// and its PROFILE removed, when the test's process exits, however it exits; and the group
// is ended when any of its processes holds more than kMostHeldBytes (a page whose memory
// runs away: the test then fails, naming it).
const kMostHeldBytes = 4 * 2 ** 30;
const kMemoryLookEveryMs = 2000;
const kPageBytes = 4096;
function guard(group, profile) {
  const end = () => {
    try {
      process.kill(-group, 'SIGKILL');
    } catch {}  // already gone
  };
  const endAll = () => {
    end();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  const look = setInterval(() => {
    for (const pid of fs.readdirSync('/proc')) {
      let fields;
      try {
        const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
        fields = stat.slice(stat.lastIndexOf(') ') + 2).split(' ');
      } catch {
        continue;  // not a process, or gone
      }
      // After the name: state, parent, group, ... the resident pages 22nd.
      const held = Number(fields[21]) * kPageBytes;
      if (Number(fields[2]) !== group || held <= kMostHeldBytes) continue;
      console.error(`browser.mjs: a ${kBrowserName} process (${pid}) held ${(held / 2 ** 30).toFixed(1)} GiB, ` +
                    `more than ${kMostHeldBytes / 2 ** 30} GiB: the browser is stopped`);
      end();
      break;
    }
  }, kMemoryLookEveryMs);
  look.unref();
  process.on('exit', endAll);
  return () => {
    clearInterval(look);
    process.off('exit', endAll);
    endAll();
  };
}

// A finger put on the page at X, Y; resolves to a touch whose end() lifts it.
export const touchStart = (page, x, y) => kBrowser.touchStart(page, x, y);
// A tap on the element SELECTOR names, at its centre.
export async function tapElement(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await (await touchStart(page, box.x + box.width / 2, box.y + box.height / 2)).end();
}

// Tells which browsers there are, one a line (tools/test.d/40-web.sh runs every test in each).
if (process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname)
  console.log(Object.keys(kBrowsers).join('\n'));

export async function until(what, check, limitMs) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > limitMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// PAGE's console kept: every line as page.lines, the errors it logged and the exceptions the
// page threw as page.errors, and those thrown alone as page.thrown.
export function keepConsole(page) {
  page.lines = [];
  page.errors = [];
  page.thrown = [];
  page.on('console', (message) => {
    page.lines.push(message.text());
    if (message.type() === 'error') page.errors.push(message.text());
  });
  page.on('pageerror', (error) => {
    page.errors.push(error.message);
    page.thrown.push(error.message);
  });
  return page;
}
