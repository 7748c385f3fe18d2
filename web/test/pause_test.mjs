// Pause when away, in the page as a player meets it: in a life, the page's focus lost and
// the page hidden, each for a while, then back. While away the game stands still (the
// page says so, no frame runs, the picture stays) and back it goes on where it was: the
// life's bar, and a round's timer bar where the stage has one, move on from where they
// stood, a step at a time, never by the time away. With the page's setting off the game
// plays on. Every wait is the game's pictures or the page's line, with guards only a
// frozen page reaches.
//
//   node pause_test.mjs SITE
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, until} from './browser.mjs';
import {bornFromLoad, pause} from './game_pictures.mjs';
import {watchSleeps} from './page_watches.mjs';

const [site] = scriptArgs();
const kPictureLimitMs = 120000;
const kBirthLimitMs = 180000;
// Away this long: the life's bar would lose six steps (1.5625 s each) and a round's timer
// bar forty-six (0.217 s each) to a clock that ran on.
const kAwayMs = 10000;
// After BORN is whole: its birth sound and the static, before the stage the life drew.
const kIntoTheStageMs = 3000;
const kLifeStepPx = 4;
const kTimerStepPx = 3;
// A round's timer bar moves every 0.217 s, the page looks every display frame: a first
// move after the return as large as this is a page that froze, not one that was slow.
const kTimerFirstMoveLimitPx = 5 * kTimerStepPx;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};

// The HUD's bars as the canvas shows them: the life's along the bottom (its length in px)
// and a round's at the right (its height), -1 where there is none.
function readBars() {
  const context = document.getElementById('game').getContext('2d');
  const same = (data, i, j) => data[i] === data[j] && data[i + 1] === data[j + 1] && data[i + 2] === data[j + 2];
  const row = context.getImageData(0, 467, 768, 1).data;
  let life = 0;
  while (life < 768 && same(row, 4 * life, 0)) life++;
  const column = context.getImageData(672, 0, 1, 448).data;
  const bottom = 4 * 446;
  let timer = -1;
  if (!same(column, 4 * 20, bottom)) {
    timer = 0;
    while (timer < 446 && same(column, bottom - 4 * timer, bottom)) timer++;
  }
  return {life: life < 768 ? life : -1, timer};
}

// Watched in the page every display frame from now on: the bars' first values that differ
// from FROM, once the game goes on.
function watchFirstMoves(from) {
  const read = new Function(`return (${window.hollowReadBars})()`);
  window.hollowFirstMoves = {life: null, timer: null};
  const look = () => {
    const now = read();
    const moves = window.hollowFirstMoves;
    if (moves.life === null && now.life !== from.life) moves.life = now.life;
    if (moves.timer === null && now.timer !== from.timer) moves.timer = now.timer;
    if (moves.life === null || (from.timer >= 0 && moves.timer === null)) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const kLeavings = [
  {how: 'the page\'s focus lost', leave: () => window.dispatchEvent(new Event('blur')),
   back: () => window.dispatchEvent(new Event('focus'))},
  {how: 'the page hidden', leave: () => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, back: () => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => false});
    document.dispatchEvent(new Event('visibilitychange'));
  }},
];

const pausedShown = (page) => page.evaluate(() => !document.getElementById('paused').hidden);
const bars = (page) => page.evaluate(readBars);
const frames = (page) => page.evaluate(() => window.hollowSleeps.length);

const browser = await launch();
const server = await serve(path.resolve(site));
try {
  const lines = [];
  const errors = [];
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchSleeps);
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await page.evaluate((source) => { window.hollowReadBars = source; }, readBars.toString());
  const born = await bornFromLoad(page, lines, kBirthLimitMs).then(() => true, (error) => error.message);
  check('a life begun in the page', born === true, born === true ? '' : born);
  await pause(kIntoTheStageMs);

  for (const {how, leave, back} of kLeavings) {
    await page.evaluate(leave);
    const said = await until('the page to say the game stands still', () => pausedShown(page), kPictureLimitMs)
      .catch(() => false);
    check(`${how}: the page says the game stands still`, said);
    const still = await bars(page);
    const framesStill = await frames(page);
    await pause(kAwayMs);
    const after = await bars(page);
    const framesAfter = await frames(page);
    check(`${how}: no frame runs while away and the picture stays`,
          framesAfter === framesStill && after.life === still.life && after.timer === still.timer,
          `${framesAfter - framesStill} frames; life's bar ${still.life} then ${after.life} px, ` +
          `round's ${still.timer} then ${after.timer} px`);
    await page.evaluate(watchFirstMoves, still);
    await page.evaluate(back);
    const gone = await until('the page to stop saying so', async () => !(await pausedShown(page)), kPictureLimitMs)
      .catch(() => false);
    check(`${how}: back, the page's line goes`, gone);
    const moves = await until('the life\'s bar to move on', async () => {
      const seen = await page.evaluate(() => window.hollowFirstMoves);
      return seen.life !== null && (still.timer < 0 || seen.timer !== null) ? seen : null;
    }, kPictureLimitMs).catch(() => ({life: null, timer: null}));
    check(`${how}: the life's clock goes on from where it stood`, moves.life === still.life - kLifeStepPx,
          `${still.life} px, then ${moves.life}`);
    if (still.timer >= 0)
      check(`${how}: the round's clock goes on from where it stood`,
            moves.timer !== null && moves.timer < still.timer && still.timer - moves.timer <= kTimerFirstMoveLimitPx,
            `${still.timer} px, then ${moves.timer}`);
    else
      console.log(`(${kBrowserName}) ${how}: the life drew a stage without a round's clock`);
  }

  // The setting off: the game plays on, as it always did, while the page has no focus.
  await page.click('#pause-away');
  const kept = await page.evaluate(() => localStorage.getItem('hollow-pause-when-away'));
  check('the setting off is kept in the page\'s storage', kept === 'off', kept);
  await page.evaluate(kLeavings[0].leave);
  const framesGone = await frames(page);
  const onward = await until('a frame while the page has no focus', async () => (await frames(page)) > framesGone + 1,
                             kPictureLimitMs).catch(() => false);
  check('with the setting off the game plays on without the focus', onward && !(await pausedShown(page)));
  await page.evaluate(kLeavings[0].back);
  check('no console errors', errors.length === 0, errors.join(' | '));
  await page.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(`pause (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
