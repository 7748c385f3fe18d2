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
export const onClock = (page) => lit(page, [kLifeMarker, markerCentre(kFacts.quitPosition)], [[128, 240]]);
// The clock's hand pointing up at LIFE: lit halfway between the centre and the marker,
// where no other position's hand reaches.
export const handOnLife = (page) => lit(page, [kLifeMarker, [kLifeMarker[0], 100], [kLifeMarker[0], 150]]);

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
export const bornWhole = (page) => lit(page, [[128, 240], [133, 240], [634, 240], [639, 240], [4, 467]]);

// From the clock to born in a life, pressing with PRESS (a key's tap, a finger's): LIFE
// pressed as the hand arrives on it, which leaves the press the hand's whole step to reach
// the game, then LIFE's epigraph (it waits for a press once typed) and BORN pressed
// through until BORN's band is whole. A press the game gets only once the hand has moved
// on picks BORN's tutorial, whose end brings back the clock with the hand on LIFE: the walk
// then goes round again, as a player would, so a loaded machine makes it slower, never
// wrong. Resolves once born, to how many goes round it took; throws when LIMIT_MS has
// gone first.
export async function walkToBirth(page, press, limitMs) {
  const from = Date.now();
  const left = () => Math.max(0, limitMs - (Date.now() - from));
  for (let goes = 1; ; goes++) {
    await until('the hand to leave LIFE', async () => !(await handOnLife(page)), left());
    await until('the hand back on LIFE', () => handOnLife(page), left());
    await press();
    await until('the clock to go', async () => !(await onClock(page)), left());
    // BORN's band shrinks when presses come slower than its decay, so the presses go on
    // by themselves while the band is looked at: on a loaded machine the looks' round
    // trips would otherwise space them out past it, and the band would never fill.
    let pressing = true;
    const presses = (async () => {
      while (pressing) await press();
    })();
    try {
      for (;;) {
        if (await bornWhole(page)) return goes;
        if (await onClock(page)) break;  // the press picked a tutorial: round again
        if (!left()) throw new Error('timed out pressing through LIFE and BORN');
      }
    } finally {
      pressing = false;
      await presses;
    }
  }
}

// From a page's load to born in a life: the game begun (LINES, its console), the title
// card typed and pressed away, then LIFE and BORN pressed through with taps; resolves to
// how many goes round the clock that took.
export async function bornFromLoad(page, lines, limitMs) {
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), limitMs);
  await until('the title card typed', () => titleTyped(page), limitMs);
  await tap(page);
  await until('the clock', () => onClock(page), limitMs);
  return walkToBirth(page, () => tap(page), limitMs);
}
