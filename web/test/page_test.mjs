// The shipped page in real time, as a player meets it, and the page with a file
// missing.
//
//   node page_test.mjs SITE DESKTOP_TRACE
//
// DESKTOP_TRACE is the desktop frame_trace's output for the escape replay: its
// title card's typing (picture changes until the first press) is the pace the page
// must keep.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launch, serve, until} from './browser.mjs';

const [site, desktopTrace] = process.argv.slice(2);
const kFrameMs = 16;
const kPaceTolerance = 0.10;
const kMissingAsset = 'sounds/time/tick.ogg';
const kMissingError = `ERROR: Could not load TIME sound effect (Couldn't open assets/${kMissingAsset})!`;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};

// The desktop's title card: how many picture changes its typing makes, over how long.
function desktopTyping() {
  const frames = fs.readFileSync(desktopTrace, 'utf8').split('\n')
    .filter((line) => line.startsWith('frame ')).map((line) => line.split(' '));
  const firstPressFrame = Math.floor(2544 / kFrameMs);  // the escape replay's first press
  const changes = [];
  for (let i = 1; i < firstPressFrame && i < frames.length; i++)
    if (frames[i][2] !== frames[i - 1][2]) changes.push(i);
  return {count: changes.length, ms: (changes[changes.length - 1] - changes[0]) * kFrameMs};
}

// In the page: the time of every change of the picture, seen once per display frame,
// and a few pixels to tell the screens apart.
function watchCanvas() {
  const canvas = document.getElementById('game');
  const context = canvas.getContext('2d');
  window.hollowWatch = {changes: [], last: -1};
  const look = () => {
    const pixels = new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    let hash = 2166136261;
    for (let i = 0; i < pixels.length; i++) hash = Math.imul(hash ^ pixels[i], 16777619);
    if (hash !== window.hollowWatch.last) {
      window.hollowWatch.last = hash;
      window.hollowWatch.changes.push(performance.now());
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

// The clock: its LIFE and QUIT markers are lit, where the title card is dark.
const onClock = (page) => page.evaluate(() => {
  const context = document.getElementById('game').getContext('2d');
  const lit = (x, y) => context.getImageData(x, y, 1, 1).data[0] > 128;
  return lit(384, 40) && lit(383, 439);
});
const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.style.display === 'block' ? notice.textContent : '';
});

async function openPage(browser, url, consoleLines, errors) {
  const page = await browser.newPage();
  page.on('console', (message) => {
    consoleLines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  return page;
}

const browser = await launch();
const server = await serve(path.resolve(site));
try {
  // --- a whole visit: title, pace, clock, Escape, the offer of a new game ---------
  const lines = [];
  const errors = [];
  const page = await openPage(browser, server.url, lines, errors);
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), 20000);
  await page.evaluate(watchCanvas);
  const desktop = desktopTyping();
  const changes = await until('the title card to be typed', () => page.evaluate((count) =>
    window.hollowWatch.changes.length >= count + 1 ? window.hollowWatch.changes : null, desktop.count), 20000);
  // The first change seen is the watcher's first look; the typing follows it.
  const typed = changes.slice(1, desktop.count + 1);
  const webMs = typed[typed.length - 1] - typed[0];
  const ratio = desktop.ms / webMs;
  check('title card typed at the desktop\'s pace', Math.abs(ratio - 1) <= kPaceTolerance,
        `${desktop.count} changes in ${webMs.toFixed(0)} ms, desktop ${desktop.ms} ms, ` +
        `${(desktop.count * 1000 / webMs).toFixed(1)} vs ${(desktop.count * 1000 / desktop.ms).toFixed(1)} per second`);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.keyboard.down('x');
  await new Promise((resolve) => setTimeout(resolve, 50));
  await page.keyboard.up('x');
  check('X reaches the clock', await until('the clock', () => onClock(page), 5000).catch(() => false));
  await page.keyboard.press('Escape');
  const ended = await until('the end notice', () => noticeText(page), 5000).catch(() => '');
  check('Escape ends the game and the page offers a new one',
        ended.includes('The game has ended.') && ended.includes('Play again'), ended);
  check('the log reaches the console', lines.includes('LOG: Log file closing.'));
  check('no console errors', errors.length === 0, errors.join(' | '));
  await page.close();

  // --- a touch is the button ---------------------------------------------------------
  const touchLines = [];
  const touchErrors = [];
  const touchPage = await openPage(browser, server.url, touchLines, touchErrors);
  await until('the game to begin', () => touchLines.includes('*** GAME BEGINS! ***'), 20000);
  await new Promise((resolve) => setTimeout(resolve, 3000));  // the title card's typing
  await touchPage.touchscreen.tap(100, 100);
  check('a touch tap acts as the button',
        await until('the clock', () => onClock(touchPage), 5000).catch(() => false));
  await touchPage.close();

  // --- a site with one asset missing --------------------------------------------------
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-site-'));
  fs.cpSync(path.resolve(site), broken, {recursive: true});
  fs.rmSync(path.join(broken, 'assets', kMissingAsset));
  const brokenServer = await serve(broken);
  const brokenLines = [];
  const brokenPage = await openPage(browser, brokenServer.url, brokenLines, []);
  const message = await until('a failure notice', () => noticeText(brokenPage), 20000).catch(() => '');
  check('a missing asset logs the desktop\'s ERROR line', brokenLines.includes(kMissingError),
        brokenLines.filter((line) => line.startsWith('ERROR')).join(' | '));
  check('a missing asset shows a readable message on the page',
        message.includes('could not start') && message.includes(kMissingError), message);
  await brokenPage.close();
  await brokenServer.close();
  fs.rmSync(broken, {recursive: true, force: true});
} finally {
  await browser.close();
  await server.close();
}
console.log(`page: ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
