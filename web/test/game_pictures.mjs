// What the game shows, read from the page's canvas, for the tests that walk through a
// life in real time: they wait on these, not on the wall clock, so a loaded machine
// makes a walk slower, never wrong.
import {until} from './browser.mjs';
import {kFacts, markerCentre} from './game_facts.mjs';

// Whether every point of LIT is lit and every point of DARK is not.
const lit = (page, points, dark = []) => page.evaluate((points, dark) => {
  const context = document.getElementById('game').getContext('2d');
  const on = ([x, y]) => context.getImageData(x, y, 1, 1).data[0] > 128;
  return points.every(on) && !dark.some(on);
}, points, dark);

// Where the title card's typing shows (x, y, width, height): its first character anywhere
// in its heading's row, and the 7 that ends its last line, which is centred as it grows,
// so only the whole line reaches that far right.
export const kTitleFirstArea = [0, 172, kFacts.windowWidth, 32];
export const kTitleLastArea = [441, 288, 8, 18];
// The title card typed whole.
export const titleTyped = (page) => page.evaluate(([x, y, w, h]) => {
  const data = document.getElementById('game').getContext('2d').getImageData(x, y, w, h).data;
  return data.some((v, i) => i % 4 !== 3 && v > 128);
}, kTitleLastArea);
// The clock: its LIFE and QUIT markers are lit, where the title card is dark, and
// nothing where BORN has its frame (a life's score and BORN's band light the markers'
// places).
const kLifeMarker = markerCentre(kFacts.lifePosition);
const kClockLit = [kLifeMarker, markerCentre(kFacts.quitPosition)];
const kClockDark = [128, 240];
export const onClock = (page) => lit(page, kClockLit, [kClockDark]);
// The clock's hand pointing up at LIFE: lit halfway between the centre and the marker,
// where no other position's hand reaches.
const kHandOnLife = [kLifeMarker, [kLifeMarker[0], 100], [kLifeMarker[0], 150]];

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A press held for a moment, so that a press and its release fall in separate frames.
export const kTapHoldMs = 16;
export async function tap(page, key = 'x') {
  await page.keyboard.down(key);
  await pause(kTapHoldMs);
  await page.keyboard.up(key);
}
// Born in a life: BORN's band grown to the playfield's white frame on both sides (it
// shrinks back between slow presses), and the life's bar lit along the bottom, which
// BORN's tutorial (a press one step past LIFE) does not have.
const kBornWhole = [[128, 240], [133, 240], [634, 240], [639, 240], [4, 467]];
const kWalkPoints = {clock: kClockLit, clockDark: kClockDark, hand: kHandOnLife, born: kBornWhole};

// From the clock to born in a life, by presses the page makes on its own timer, as the
// keyboard's key (FINGER 'key') or a touch (FINGER 'touch') would reach the game: LIFE
// pressed as the hand arrives on it, which leaves the press the hand's whole step to reach
// the game, then LIFE's epigraph (it waits for a press once typed) and BORN pressed
// through until BORN's band is whole. The walk runs in the page because BORN's band
// shrinks when presses come slower than its decay: pressed from here, each look's round
// trip on a loaded machine spaced the presses past it, and a press still on its way when
// the clock came back picked whatever the hand pointed at. A press the game gets only
// once the hand has moved on picks BORN's tutorial, whose end brings back the clock: the
// walk then goes round again, as a player would, so a loaded machine makes it slower,
// never wrong. Resolves once born, to how many goes round it took and how many taps it
// made; throws when LIMIT_MS has gone first.
export async function walkToBirth(page, finger, limitMs) {
  await page.evaluate((finger, keyCode, tapHoldMs, points) => {
    const context = document.getElementById('game').getContext('2d');
    const on = ([x, y]) => context.getImageData(x, y, 1, 1).data[0] > 128;
    const all = (list) => list.every(on);
    const canvas = document.getElementById('game');
    const send = (down) => {
      let event;
      if (finger === 'key') {
        event = new KeyboardEvent(down ? 'keydown' : 'keyup', {bubbles: true, cancelable: true});
        Object.defineProperty(event, 'keyCode', {value: keyCode});
      } else {
        event = new Event(down ? 'touchstart' : 'touchend', {bubbles: true, cancelable: true});
        Object.defineProperty(event, 'touches', {value: down ? [{}] : []});
        Object.defineProperty(event, 'changedTouches', {value: [{}]});
      }
      (finger === 'key' ? document : canvas).dispatchEvent(event);
    };
    const walk = window.hollowWalk = {goes: 0, taps: 0, born: false, stopped: false};
    const tap = () => {
      send(true);
      walk.taps++;
      setTimeout(() => send(false), tapHoldMs);
    };
    // The hand counts as having arrived on LIFE only after it was seen elsewhere.
    let handWasOnLife = true;
    const tick = () => {
      if (walk.stopped) return;
      if (all(points.born)) {
        walk.born = true;
        return;
      }
      const clock = all(points.clock) && !on(points.clockDark);
      if (clock) {
        const handOnLife = all(points.hand);
        if (handOnLife && !handWasOnLife) {
          walk.goes++;
          tap();
        }
        handWasOnLife = handOnLife;
      } else {
        handWasOnLife = true;
        tap();
      }
      // Each tap released before the next, so that a press and its release fall in
      // separate frames.
      setTimeout(tick, 2 * tapHoldMs);
    };
    tick();
  }, finger, kFacts.buttonKeys[0], kTapHoldMs, kWalkPoints);
  try {
    await until('born in a life', () => page.evaluate(() => window.hollowWalk.born), limitMs);
  } catch (error) {
    const goes = await page.evaluate(() => window.hollowWalk.goes).catch(() => '?');
    throw new Error(`timed out pressing through LIFE and BORN (${goes} goes round the clock)`);
  } finally {
    await page.evaluate(() => { window.hollowWalk.stopped = true; }).catch(() => {});
  }
  return page.evaluate(() => ({goes: window.hollowWalk.goes, taps: window.hollowWalk.taps}));
}

// From a page's load to born in a life: the game begun (LINES, its console), the title
// card typed and pressed away, then LIFE and BORN pressed through with taps; resolves to
// how many goes round the clock that took.
export async function bornFromLoad(page, lines, limitMs) {
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), limitMs);
  await until('the title card typed', () => titleTyped(page), limitMs);
  await tap(page);
  await until('the clock', () => onClock(page), limitMs);
  return (await walkToBirth(page, 'key', limitMs)).goes;
}
