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

// From a page's load to LIFE picked on the clock: the game begun (LINES, its console),
// the title card typed and pressed away, then a press while the hand, which starts at
// LIFE, is seen there.
export async function pickLife(page, lines, limitMs) {
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), limitMs);
  await until('the title card typed', () => titleTyped(page), limitMs);
  await tap(page);
  await until('the clock', () => onClock(page), limitMs);
  await until('the hand on LIFE', () => handOnLife(page), limitMs);
  await tap(page);
}
