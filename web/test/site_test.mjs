// The site around the game: the picture's size while the game plays, on screens from
// a phone's to a large monitor's; the phone's page (turn it, fullscreen); what a home
// screen takes (the manifest's icons at their sizes, one maskable, Apple's touch icon, the
// theme colour); its Content-Security-Policy; offline after one visit, a new build replacing the old cache,
// two sites on one origin keeping theirs, a file not the build's refused; the assets'
// pack checked.
//
//   node site_test.mjs SITE REPO
//
// SITE is build-web/site; REPO the repository (its asset manifest, web/page/site_files.py).
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowser, kBrowserName, launch, scriptArgs, serve, tapElement, until} from './browser.mjs';
import {kFacts} from './game_facts.mjs';
import {readPack, writePack} from './pack.mjs';
import {watchSleeps} from './page_watches.mjs';

const [site, repo] = scriptArgs().map((arg) => path.resolve(arg));
// A guard only, which only a page that froze reaches: a load takes seconds.
const kBeginLimitMs = 120000;
// After a pack's refusal (said once the wasm has come: the pack is read before main), its
// page is looked at this many display frames longer for an error.
const kLookOnFrames = 20;
// Playing: this many of the game's frames (its sleeps) after its start.
const kPlayingFrames = 60;
// A change of the window's size is the page's from its next display frame on: settled
// after this many.
const kSettleFrames = 2;
// A guard only on the waits for the worker, which each move on as soon as its state or
// the caches show it has settled: it starts 4 s after the page's load and settled 0.1 to
// 0.2 s later at load averages of 20 to 60, but a heavily loaded machine took more than
// the 20 s this once was.
const kCacheLimitMs = 180000;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};
// Once the game has played kPlayingFrames of its frames, counted from the first.
const playing = (page) => until('the game to play', () => page.evaluate((frames) =>
  window.hollowSleeps.length >= frames, kPlayingFrames), kBeginLimitMs);
// Once the page has drawn FRAMES display frames from now.
const settled = (page, frames = kSettleFrames) => page.evaluate((count) => new Promise((resolve) => {
  const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
  next(count);
}), frames);

// A copy of the site to change, served on its own port.
function copySite() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-site-'));
  fs.cpSync(site, copy, {recursive: true});
  return copy;
}

// Page errors (an exception or a rejection nobody caught) are kept on page.errors, every
// Content-Security-Policy violation on window.hollowViolations, and the state of the
// worker the page registers on window.hollowWorker (a first install that fails leaves
// no registration to ask).
async function openPage(browser, url, viewport, lines) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.on('console', (message) => lines.push(message.text()));
  page.errors = [];
  page.on('pageerror', (error) => {
    if (!kBrowser.policyReport?.test(error.message)) page.errors.push(error.message);
  });
  await page.evaluateOnNewDocument(watchSleeps);
  await page.evaluateOnNewDocument(() => {
    window.hollowViolations = [];
    document.addEventListener('securitypolicyviolation',
                              (event) => window.hollowViolations.push(event.effectiveDirective));
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function(...args) {
      return register.apply(this, args).then((registration) => {
        const worker = registration.installing || registration.waiting || registration.active;
        window.hollowWorker = worker.state;
        worker.addEventListener('statechange', () => { window.hollowWorker = worker.state; });
        return registration;
      });
    };
  });
  await page.goto(url);
  return page;
}
// The cache a worker at SCOPE fills for the build whose sw.js is in SITE.
const cacheOf = (scope, site) =>
  `hollow-orchard ${scope} ${/const kVersion = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]}`;
// The site as the next build: its page changed, and listed by web/page/site_files.py as the build does.
function nextBuild(copy, mark) {
  fs.appendFileSync(path.join(copy, 'index.html'), `<!-- ${mark} -->\n`);
  execFileSync('python3', [path.join(repo, 'web/page/site_files.py'), copy,
                           path.join(repo, 'web/page/site/service_worker.js')]);
}
// Once the worker registered after the page's load has installed or failed to: whether
// it came out active, every cache's names of files, and how long after the page's load.
const workerSettled = (page) => until('the worker to settle', () => page.evaluate(async () => {
  if (window.hollowWorker !== 'activated' && window.hollowWorker !== 'redundant') return null;
  const cached = {};
  for (const name of await caches.keys())
    cached[name] = (await (await caches.open(name)).keys()).map((request) => request.url);
  const loaded = performance.getEntriesByType('navigation')[0].loadEventEnd;
  return {active: window.hollowWorker === 'activated', cached, afterS: ((performance.now() - loaded) / 1000).toFixed(1)};
}), kCacheLimitMs);
const begun = (lines) => until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), kBeginLimitMs);
const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.style.display === 'block' ? notice.textContent : '';
});

// The picture as laid out: its box on the page and its computed size, the window's size,
// and whether the page asks for the phone to be turned.
const picture = (page) => page.evaluate(() => {
  const canvas = document.getElementById('game');
  const box = canvas.getBoundingClientRect();
  const style = getComputedStyle(canvas);
  return {x: box.x, y: box.y, width: box.width, height: box.height,
          styleWidth: style.width, styleHeight: style.height,
          windowWidth: document.documentElement.clientWidth,
          windowHeight: document.documentElement.clientHeight,
          turn: getComputedStyle(document.getElementById('turn')).display !== 'none'};
});
const phone = (width, height) => ({width, height, isMobile: true, hasTouch: true});
// Each screen and the picture it must show: the largest whole scale where 1x fits,
// else the largest that fits; upright phones are asked to turn.
const kScreens = [
  {name: '1920x1080', viewport: {width: 1920, height: 1080}, width: 1536, height: 960},
  {name: '2560x1440', viewport: {width: 2560, height: 1440}, width: 2304, height: 1440},
  {name: '1280x720', viewport: {width: 1280, height: 720}, width: kFacts.windowWidth, height: kFacts.windowHeight},
  {name: '1366x768', viewport: {width: 1366, height: 768}, width: kFacts.windowWidth, height: kFacts.windowHeight},
  {name: 'phone upright 390x844', viewport: phone(390, 844), width: 390, height: 243, turn: true},
  {name: 'phone sideways 844x390', viewport: phone(844, 390), width: 624, height: 390},
];
function checkPicture(what, shown, want) {
  const inside = shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= shown.windowWidth &&
                 shown.y + shown.height <= shown.windowHeight;
  check(`${what}: the picture is ${want.width}x${want.height}, whole inside the window`,
        shown.width === want.width && shown.height === want.height && inside &&
        shown.styleWidth === `${want.width}px` && shown.styleHeight === `${want.height}px` &&
        shown.turn === !!want.turn,
        `box ${shown.width}x${shown.height} at ${shown.x},${shown.y}, computed ` +
        `${shown.styleWidth}x${shown.styleHeight}, window ${shown.windowWidth}x${shown.windowHeight}` +
        `${shown.turn ? ', asks to turn' : ''}`);
}

// What a home screen takes from the page, read in the page as a browser reads it: the
// manifest's icons and Apple's touch icon, each fetched, its PNG header's size and the
// size the browser decodes it to, whether every pixel is opaque, and for a maskable icon
// whether anything but the background lies outside the circle a launcher may cut it to
// (40 % of its width round its centre); the page's theme colour and iOS's hints.
const kMaskSafeRadius = 0.4;
const homeScreen = (page) => page.evaluate(async (safeRadius) => {
  const kPngSignature = [137, 80, 78, 71, 13, 10, 26, 10];
  const look = async (href, purpose = 'any') => {
    const response = await fetch(href);
    if (!response.ok) return {href: new URL(href, location.href).pathname.slice(1), status: response.status};
    const bytes = new Uint8Array(await response.clone().arrayBuffer());
    const header = new DataView(bytes.buffer);
    const png = kPngSignature.every((byte, i) => bytes[i] === byte);
    const said = {href: new URL(href, location.href).pathname.slice(1), status: response.status, purpose,
                  served: response.headers.get('Content-Type'), png};
    if (!png) return said;  // the SVG, which the browser draws at any size
    const image = await createImageBitmap(await response.blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    let opaque = true;
    let outside = 0;  // pixels unlike the corner's beyond the safe circle
    const middle = image.width / 2;
    for (let y = 0; y < image.height; y++) {
      for (let x = 0; x < image.width; x++) {
        const at = 4 * (y * image.width + x);
        if (data[at + 3] !== 255) opaque = false;
        const beyond = Math.hypot(x + 0.5 - middle, y + 0.5 - middle) > safeRadius * image.width;
        if (beyond && [0, 1, 2].some((c) => data[at + c] !== data[c])) outside++;
      }
    }
    return {...said, header: `${header.getUint32(16)}x${header.getUint32(20)}`,
            decoded: `${image.width}x${image.height}`, opaque, outside};
  };
  const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? null;
  const manifestLink = document.querySelector('link[rel="manifest"]').href;
  const manifest = await (await fetch(manifestLink)).json();
  const icons = [];
  for (const icon of manifest.icons)
    icons.push({sizes: icon.sizes, type: icon.type, ...await look(new URL(icon.src, manifestLink).href, icon.purpose)});
  const touch = document.querySelector('link[rel="apple-touch-icon"]');
  return {icons, touch: touch ? await look(touch.href) : null, themeColour: meta('theme-color'),
          manifestThemeColour: manifest.theme_color, capable: meta('apple-mobile-web-app-capable'),
          title: meta('apple-mobile-web-app-title'), statusBar: meta('apple-mobile-web-app-status-bar-style')};
}, kMaskSafeRadius);
// The files a home screen takes, by their names in the site.
const homeScreenFiles = (seen) => [...seen.icons.map(({href}) => href), seen.touch?.href].filter(Boolean);

const browser = await launch();
const server = await serve(site);
try {
  // --- the picture's size while the game plays, and after each resize ------------
  for (const first of [kScreens[0], kScreens[3]]) {
    const lines = [];
    const page = await openPage(browser, server.url, first.viewport, lines);
    await begun(lines);
    await playing(page);
    checkPicture(`loaded at ${first.name}, playing`, await picture(page), first);
    if (first === kScreens[0]) {
      for (const screen of [...kScreens.slice(1), kScreens[0]]) {
        await page.setViewport(screen.viewport);
        await settled(page);
        checkPicture(`resized to ${screen.name}, playing`, await picture(page), screen);
      }
    } else {
      // The fullscreen button: the whole page fullscreen, then a request to turn sideways.
      await page.evaluate(() => {
        window.hollowLocks = [];
        if (screen.orientation) screen.orientation.lock = (to) => {
          window.hollowLocks.push(to);
          return Promise.resolve();
        };
      });
      await tapElement(page, '#fullscreen');
      const locks = await until('fullscreen', () => page.evaluate(() =>
        document.fullscreenElement === document.documentElement && window.hollowLocks.length &&
        window.hollowLocks), kBeginLimitMs).catch(() => []);
      check('the fullscreen button makes the page fullscreen and asks for landscape',
            locks.length === 1 && locks[0] === 'landscape', JSON.stringify(locks));
      // Fullscreen takes the screen: Chromium's is the phone it emulates, Firefox's its
      // headless screen (1366x768), whatever the page's viewport was.
      await settled(page);
      const whole = await picture(page);
      const screen = kScreens.find(({viewport}) =>
        viewport.width === whole.windowWidth && viewport.height === whole.windowHeight);
      check('fullscreen takes a screen of the table', !!screen, `${whole.windowWidth}x${whole.windowHeight}`);
      if (screen) checkPicture(`fullscreen on the upright phone, on a ${screen.name} screen`, whole, screen);
      await tapElement(page, '#fullscreen');
      check('the button again leaves fullscreen',
            await until('windowed', () => page.evaluate(() => !document.fullscreenElement), kBeginLimitMs)
              .catch(() => false));
    }
    check(`${first.name}: the game plays on`, !(await noticeText(page)));
    await page.close();
  }

  // --- what a home screen takes ---------------------------------------------------
  {
    const page = await openPage(browser, server.url, phone(844, 390), []);
    const seen = await homeScreen(page);
    const png = (icon) => icon && icon.status === 200 && icon.png && icon.served === 'image/png' &&
                          icon.header === icon.decoded && icon.opaque;
    const said = (icon) => JSON.stringify(icon);
    for (const [size, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
      const icon = seen.icons.find((each) => each.sizes === size && each.purpose === purpose && each.type === 'image/png');
      check(`the manifest names a PNG icon of ${size} (${purpose}): served, opaque, and ${size} as its header ` +
            'says and as decoded', png(icon) && icon.decoded === size, said(icon));
    }
    const maskable = seen.icons.filter(({purpose}) => purpose === 'maskable');
    check(`a maskable icon fills its square and draws nothing outside its safe circle (${kMaskSafeRadius * 100} % of its width)`,
          maskable.length > 0 && maskable.every((icon) => icon.opaque && icon.outside === 0),
          maskable.map(said).join(' '));
    const wrong = seen.icons.filter((icon) => icon.status !== 200 || (icon.type === 'image/png' && !png(icon)) ||
                                              (icon.sizes !== 'any' && icon.sizes !== icon.decoded));
    check('every icon the manifest names is served at the size it says', wrong.length === 0, wrong.map(said).join(' '));
    check('the page links Apple\'s touch icon: served, a 180x180 opaque PNG',
          png(seen.touch) && seen.touch.decoded === '180x180', said(seen.touch));
    check('the page\'s theme colour is the manifest\'s, and iOS is told its title and a standalone page',
          seen.themeColour && seen.themeColour === seen.manifestThemeColour && seen.capable === 'yes' &&
          seen.title === 'Hollow Orchard' && !!seen.statusBar,
          `${seen.themeColour} / ${seen.manifestThemeColour}, capable ${seen.capable}, "${seen.title}", ${seen.statusBar}`);
    await page.close();
  }

  // --- the Content-Security-Policy: the game runs under it, and what a stranger's text
  // could put into the page does not run or load -------------------------------------
  {
    const lines = [];
    const page = await openPage(browser, server.url, {width: 1024, height: 640}, lines);
    await begun(lines);
    await playing(page);
    const own = await page.evaluate(() => window.hollowViolations.splice(0));
    check('the game loads and plays under the page\'s policy, nothing refused',
          own.length === 0 && !(await noticeText(page)), own.join(', '));
    // Each put into the page as markup would be; each must be refused by its directive.
    const kInjections = [
      {what: 'an inline script', directive: 'script-src-elem', put: () => {
        const script = document.createElement('script');
        script.textContent = 'window.hollowRan = true;';
        document.body.appendChild(script);
      }},
      {what: 'an inline event handler', directive: 'script-src-attr', put: () => {
        const image = document.createElement('img');
        image.setAttribute('onerror', 'window.hollowRan = true;');
        image.src = 'icon.svg#missing';
        document.body.appendChild(image);
        image.dispatchEvent(new Event('error'));
      }},
      {what: 'a script from elsewhere', directive: 'script-src-elem', put: () => {
        const script = document.createElement('script');
        script.src = 'http://127.0.0.2:9/elsewhere.js';
        document.body.appendChild(script);
      }},
      {what: 'a plugin object', directive: 'object-src', put: () => {
        const object = document.createElement('object');
        object.data = 'icon.svg';
        document.body.appendChild(object);
      }},
      {what: 'a base address elsewhere', directive: 'base-uri', put: () => {
        const base = document.createElement('base');
        base.href = 'http://127.0.0.2:9/';
        document.head.appendChild(base);
      }},
    ];
    for (const injection of kInjections) {
      await page.evaluate(`(${injection.put})()`);
      const refused = await until('a violation', () => page.evaluate(() =>
        window.hollowViolations.length && window.hollowViolations.splice(0)), 2000).catch(() => []);
      const state = await page.evaluate(() => ({ran: !!window.hollowRan, base: document.baseURI}));
      check(`${injection.what} is refused by the page's policy (${injection.directive})`,
            refused.includes(injection.directive) && !state.ran && state.base === server.url,
            `violations: ${refused.join(', ') || 'none'}${state.ran ? '; it ran' : ''}; base ${state.base}`);
    }
    check('the policy: no page error', page.errors.length === 0, page.errors.join(' | '));
    await page.close();
  }

  // --- offline after one visit; a new build replaces the cache ---------------------
  {
    const copy = copySite();
    let cut = await serve(copy);
    const url = cut.url;
    const lines = [];
    const page = await openPage(browser, url, phone(844, 390), lines);
    await begun(lines);
    const cached = await until('the site in the cache', () => page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length ? names : null;
    }), kCacheLimitMs).catch(() => null);
    check('one visit fills the cache', cached !== null, JSON.stringify(cached));
    const wanted = homeScreenFiles(await homeScreen(page));
    const inCache = cached ? await page.evaluate(async (name) =>
      (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname.slice(1)), cached[0]) : [];
    const missing = wanted.filter((name) => !inCache.includes(name));
    check('the cache holds every file a home screen takes', wanted.length > 0 && missing.length === 0,
          `missing ${missing.join(', ') || 'none'} of ${wanted.join(', ')}`);
    await cut.close();
    lines.length = 0;
    await page.reload();
    check('with the network cut the page comes back and the game begins',
          await begun(lines).then(() => true, () => false) && !(await noticeText(page)),
          lines.slice(-1).join(''));

    // A new build: another page, listed by web/page/site_files.py as the build does.
    nextBuild(copy, 'the next build');
    const next = cacheOf(url, copy);
    cut = await serve(copy, cut.port);
    await page.reload();
    const replaced = await until('the new cache alone', () => page.evaluate(async (want) => {
      const names = await caches.keys();
      if (names.length !== 1 || names[0] !== want) return null;
      const index = await (await caches.open(want)).match('index.html');
      return index && (await index.text()).includes('the next build') ? names : null;
    }, next), kCacheLimitMs).catch(() => null);
    check('a new build\'s files replace the old cache', replaced !== null,
          JSON.stringify(await page.evaluate(() => caches.keys())));
    await page.close();
    await cut.close();
    fs.rmSync(copy, {recursive: true, force: true});
  }

  // --- two sites on one origin keep their own caches; a file not the build's is refused
  {
    // Two builds side by side, /one/ and /two/, on one origin: each worker's scope is its folder.
    const origin = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-origin-'));
    const sites = ['one', 'two'].map((name) => {
      const folder = path.join(origin, name);
      fs.cpSync(site, folder, {recursive: true});
      nextBuild(folder, `the site at /${name}/`);
      return folder;
    });
    const both = await serve(origin);
    const cacheNames = [];
    for (const folder of sites) {
      const scope = `${both.url}${path.basename(folder)}/`;
      cacheNames.push(cacheOf(scope, folder));
      const page = await openPage(browser, scope, {width: 1024, height: 640}, []);
      const settled = await workerSettled(page).catch(() => null);
      check(`the site at /${path.basename(folder)}/ fills a cache named for its scope`,
            settled && settled.active && (settled.cached[cacheNames[cacheNames.length - 1]] || []).length > 0,
            `${JSON.stringify(settled && Object.keys(settled.cached))}, settled ${settled?.afterS} s after the load`);
      if (folder === sites[1]) {
        const kept = settled ? Object.keys(settled.cached).sort() : [];
        check('the second site on the origin leaves the first its cache',
              JSON.stringify(kept) === JSON.stringify([...cacheNames].sort()) &&
              settled.cached[cacheNames[0]].length === settled.cached[cacheNames[1]].length,
              JSON.stringify(kept));
      }
      await page.close();
    }
    await both.close();

    // A file altered on the server after the build listed it: the install fails and
    // nothing of that build is cached, so the altered file is never served from the cache.
    const altered = sites[0];
    fs.appendFileSync(path.join(altered, 'icon.svg'), '<!-- not the build\'s -->\n');
    const alone = await serve(altered);
    const page = await openPage(browser, alone.url, {width: 1024, height: 640}, []);
    const settled = await workerSettled(page).catch(() => null);
    check('a file that fails its SHA-256 fails the worker\'s install: no worker, nothing cached',
          settled && !settled.active && Object.keys(settled.cached).length === 0,
          JSON.stringify(settled));
    await page.close();
    await alone.close();
    fs.rmSync(origin, {recursive: true, force: true});
  }

  // --- the build refuses a site without a file its page or manifest names -----------
  // Its worker would list the site without it, and the home screen would be offline
  // without its icon.
  for (const name of ['apple-touch-icon.png', 'icon-maskable-512.png', 'page.css']) {
    const copy = copySite();
    fs.rmSync(path.join(copy, name));
    const run = spawnSync('python3', [path.join(repo, 'web/page/site_files.py'), copy,
                                      path.join(repo, 'web/page/site/service_worker.js')], {encoding: 'utf8'});
    const said = run.stderr.trim();
    check(`a site without ${name} is refused by its listing, naming it in one line`,
          run.status !== 0 && said === `site_files.py: the page or its manifest names ${name}, which ${copy} lacks`,
          `status ${run.status}: ${said}`);
    fs.rmSync(copy, {recursive: true, force: true});
  }

  // --- the pack: only the manifest's files, and every fault named on the page -----
  {
    const packed = readPack(fs.readFileSync(path.join(site, 'assets.pack'))).map(([name]) => name);
    // The manifest's files, and the clock's hands named by the screen registry's rows.
    const manifest = ['src/shell/asset_manifest.h', 'src/screens/screen_registry.h']
      .flatMap((header) => [...fs.readFileSync(path.join(repo, header), 'utf8')
        .matchAll(/\b(?:font|image|sound)File\(\s*"([^"]+)"/g)].map((match) => match[1]))
      .sort();
    check('the pack holds the asset manifest\'s files and no others',
          JSON.stringify(packed) === JSON.stringify(manifest), `${packed.length} files`);

    // Without its worker: a faulty site caches nothing, and no worker comes and goes.
    const copy = copySite();
    fs.rmSync(path.join(copy, 'sw.js'));
    const good = fs.readFileSync(path.join(copy, 'assets.pack'));
    const files = readPack(good);
    const damaged = Buffer.from(good);
    const [victim] = files[files.length - 1];
    damaged[good.length - 40] ^= 0xff;  // inside the last file
    const kFaults = [
      {name: 'cut short', bytes: good.subarray(0, good.length >> 1), says: 'assets.pack is cut short'},
      {name: 'damaged', bytes: damaged, says: `assets.pack is damaged: ${victim} fails its checksum`},
      {name: 'not a pack', bytes: fs.readFileSync(path.join(copy, 'index.html')),
       says: 'assets.pack is not this game\'s asset pack'},
      {name: 'with bytes after its end', bytes: Buffer.concat([good, Buffer.from('more')]),
       says: 'assets.pack does not end as its index says'},
      {name: 'naming a file outside', bytes: writePack([['../elsewhere', Buffer.from('x')]]),
       says: 'assets.pack names a file it may not hold: "../elsewhere"'},
      {name: 'naming a file and then a folder of that name',
       bytes: writePack([['a', Buffer.from('x')], ['a/b', Buffer.from('y')]]),
       says: 'assets.pack names a file that is also a folder: "a"'},
      {name: 'naming a folder and then a file of that name',
       bytes: writePack([['a/b/c', Buffer.from('x')], ['a/b', Buffer.from('y')]]),
       says: 'assets.pack names a file that is also a folder: "a/b"'},
    ];
    const faulty = await serve(copy);
    for (const fault of kFaults) {
      fs.writeFileSync(path.join(copy, 'assets.pack'), fault.bytes);
      const page = await openPage(browser, faulty.url, {width: 1024, height: 640}, []);
      const message = await until('a notice', () => noticeText(page), kBeginLimitMs).catch(() => '');
      check(`a pack ${fault.name} is named on the page`, message.includes(fault.says), message);
      // The wasm is slower than the pack: a fault found first must still be a handled one.
      await settled(page, kLookOnFrames);
      check(`a pack ${fault.name}: no page error`, page.errors.length === 0, page.errors.join(' | '));
      await page.close();
    }
    await faulty.close();

    fs.rmSync(copy, {recursive: true, force: true});
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`site (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
