// The page's sleeps last, on average, what the game asks, on timers that wake late and
// wait whole milliseconds as the browser's do. The game's frames end in a sleep, and what
// it counts by frames (the title card's typing) keeps the desktop's pace only if those
// frames keep its length. Played on a virtual clock: no wall time.
//
//   node sleep_test.mjs SLEEP.js        (web/platform/sdl/sleep.js)
import fs from 'node:fs';
import vm from 'node:vm';

const [libraryFile] = process.argv.slice(2);
const kSleeps = 3000;
const kToleranceMs = 0.02;

// The library as the linker sees it: one object of definitions, its $NAME ones globals.
function loadLibrary() {
  let library = null;
  const context = vm.createContext({LibraryManager: {library: {}}, mergeInto: (_, definitions) => { library = definitions; }});
  vm.runInContext(fs.readFileSync(libraryFile, 'utf8'), context);
  for (const [name, value] of Object.entries(library)) if (name.startsWith('$')) context[name.slice(1)] = value;
  return {library, context};
}

// A repeatable stream of numbers in [0, 1).
function numbers(seed) {
  return () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
}

// Sleeps of 10 to 16 ms, as a frame's spare time runs; each timer fires after the whole
// milliseconds it was given plus LATENESS(random). Returns the mean of slept minus asked.
function meanOvershoot(lateness) {
  const {library, context} = loadLibrary();
  const random = numbers(7);
  let now = 0;
  let timer = null;
  Object.assign(context, {
    performance: {now: () => now},
    Asyncify: {handleSleep: (sleep) => sleep(() => {})},
    safeSetTimeout: (wake, ms) => { timer = {wake, at: now + Math.trunc(ms) + lateness(random)}; },
  });
  let over = 0;
  for (let i = 0; i < kSleeps; i++) {
    const asked = 10 + Math.floor(random() * 7);
    const start = now;
    library.SDL_Delay(asked);
    now = timer.at;
    timer.wake();
    over += now - start - asked;
  }
  return over / kSleeps;
}

// Frame sleeps on a timer 0.3 ms late, then a stretch of the game standing still in a
// hidden page (sleeps of 50 ms whose timer the browser holds back to once a second), then
// frame sleeps again: the mean of slept minus asked over the first of those after.
const kHeldBackSleeps = 5;
const kSleepsAfter = 30;
function overshootAfterHeldBack() {
  const {library, context} = loadLibrary();
  let now = 0;
  let timer = null;
  let heldBack = false;
  Object.assign(context, {
    performance: {now: () => now},
    Asyncify: {handleSleep: (sleep) => sleep(() => {})},
    safeSetTimeout: (wake, ms) => { timer = {wake, at: now + (heldBack ? 1000 : Math.trunc(ms) + 0.3)}; },
  });
  const sleep = (asked) => {
    const start = now;
    library.SDL_Delay(asked);
    now = timer.at;
    timer.wake();
    return now - start - asked;
  };
  for (let i = 0; i < 500; i++) sleep(16);
  heldBack = true;
  for (let i = 0; i < kHeldBackSleeps; i++) sleep(50);
  heldBack = false;
  let over = 0;
  for (let i = 0; i < kSleepsAfter; i++) over += sleep(16);
  return over / kSleepsAfter;
}

// How the timer wakes: the page's sleeps must not depend on it.
const timers = [
  ['wakes on time', () => 0],
  ['wakes 0.3 ms late every time', () => 0.3],
  ['wakes 0.8 ms late every time', () => 0.8],
  ['wakes 0.1 to 1.1 ms late', (random) => 0.1 + random()],
  ['wakes up to 4 ms late (a loaded machine)', (random) => 4 * random()],
];
let failed = 0;
for (const [name, lateness] of timers) {
  const over = meanOvershoot(lateness);
  const ok = Math.abs(over) <= kToleranceMs;
  const shown = Math.abs(over) < 0.0005 ? '0.000' : `${over > 0 ? '+' : ''}${over.toFixed(3)}`;
  console.log(`${ok ? 'PASS' : 'FAIL'}: sleeps on a timer that ${name} last what was asked ` +
              `(mean ${shown} ms over ${kSleeps} sleeps)`);
  if (!ok) failed++;
}
const afterHeldBack = overshootAfterHeldBack();
// Within a frame's carried millisecond: the first sleep after may make up for the last held one.
const kAfterHeldBackToleranceMs = 0.1;
const heldBackOk = Math.abs(afterHeldBack) <= kAfterHeldBackToleranceMs;
console.log(`${heldBackOk ? 'PASS' : 'FAIL'}: after timers held back by a hidden page, the next ` +
            `${kSleepsAfter} sleeps last what was asked (mean ${afterHeldBack.toFixed(3)} ms)`);
if (!heldBackOk) failed++;
process.exit(failed ? 1 : 0);
