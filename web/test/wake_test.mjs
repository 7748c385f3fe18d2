// The page's wake lock (web/page/page_wake.js) on its own, in node, against a browser
// whose every answer the test gives when it chooses: the orders a real browser may take
// that the page's tests cannot bring about on purpose (an answer that comes after the
// life ended, a refusal, a page hidden before the life began, a demo refused at once).
//
//   node wake_test.mjs PAGE_WAKE.js        (web/page/page_wake.js)
import fs from 'node:fs';
import vm from 'node:vm';

const [scriptFile] = process.argv.slice(2);
const script = fs.readFileSync(scriptFile, 'utf8');

// The script as the page runs it, before the game: ARGUMENTS the game's, WAKE_LOCK
// whether the browser has one. Returns the steps a case takes and what came of them.
function loadPage({args = [], wakeLock = true} = {}) {
  const seen = {asked: 0, held: new Set(), exits: []};
  const waiting = [];  // requests not yet answered, oldest first
  const listeners = [];
  const document = {
    visibilityState: 'visible',
    addEventListener: (type, listener) => { if (type === 'visibilitychange') listeners.push(listener); },
  };
  const lock = () => {
    const releases = [];
    const made = {
      released: false,
      addEventListener: (type, listener) => { if (type === 'release') releases.push(listener); },
      release: () => {
        if (!made.released) {
          made.released = true;
          seen.held.delete(made);
          releases.forEach((listener) => listener());
        }
        return Promise.resolve();
      },
    };
    return made;
  };
  const navigator = wakeLock ? {wakeLock: {request: (type) => {
    if (type !== 'screen') throw new Error(`asked for a ${type} lock`);
    seen.asked++;
    // As browsers do: a hidden page is refused at once.
    if (document.visibilityState !== 'visible') return Promise.reject(new Error('NotAllowedError'));
    return new Promise((resolve, reject) => waiting.push({resolve, reject}));
  }}} : {};
  const Module = {arguments: args, onExit: (code) => seen.exits.push(code)};
  vm.runInNewContext(script, {Module, navigator, document});
  const visibility = (state) => {
    document.visibilityState = state;
    // The browser lets every lock go as the page is hidden.
    if (state === 'hidden') [...seen.held].forEach((held) => held.release());
    listeners.forEach((listener) => listener());
  };
  const steps = {
    begun: () => Module.hollowLifeBegun(),
    ended: () => Module.hollowLifeEnded(),
    grant: () => {
      const made = lock();
      seen.held.add(made);
      waiting.shift().resolve(made);
    },
    refuse: () => waiting.shift().reject(new Error('NotAllowedError')),
    hide: () => visibility('hidden'),
    show: () => visibility('visible'),
    started: () => Module.postRun.forEach((run) => run()),
    exit: () => Module.onExit(0),
    abort: () => Module.onAbort('the wasm stopped'),
  };
  return {steps, seen, waiting};
}

// Each case: the page's arguments, the steps in order, and after them how many locks
// were asked for, how many are held, and how many asks are still unanswered.
const kCases = [
  {name: 'a life keeps the screen awake, and its end lets it go',
   steps: ['begun', 'grant', 'ended'], asked: 1, held: 0},
  {name: 'a lock granted after the life ended is given back at once',
   steps: ['begun', 'ended', 'grant'], asked: 1, held: 0},
  {name: 'lost while hidden and taken again when shown',
   steps: ['begun', 'grant', 'hide', 'show', 'grant'], asked: 2, held: 1},
  {name: 'hidden, the lock is lost and nothing more is asked for',
   steps: ['begun', 'grant', 'hide'], asked: 1, held: 0},
  {name: 'a life begun while hidden waits to be shown',
   steps: ['hide', 'begun', 'show', 'grant'], asked: 1, held: 1},
  {name: 'a refusal leaves the game playing, and the page asks again when next shown',
   steps: ['begun', 'refuse', 'hide', 'show', 'grant'], asked: 2, held: 1},
  {name: 'asked once however often the life is said begun while an ask is unanswered',
   steps: ['begun', 'show', 'begun', 'grant'], asked: 1, held: 1},
  {name: 'the game ended mid-life gives it back, and the page still hears the end',
   steps: ['begun', 'grant', 'exit'], asked: 1, held: 0, exits: 1},
  {name: 'the game stopped mid-life gives it back', steps: ['begun', 'grant', 'abort'], asked: 1, held: 0},
  {name: 'after the game has ended nothing takes it again',
   steps: ['begun', 'grant', 'exit', 'begun', 'hide', 'show'], asked: 1, held: 0, exits: 1},
  {name: 'a watched life gives it back at its end',
   args: ['--play', '/lives/the linked life'], steps: ['started', 'grant', 'exit'], asked: 1, held: 0, exits: 1},
  {name: 'a demo refused before the run had its first turn asks for nothing',
   args: ['--play', '/lives/junk.demo'], steps: ['exit', 'started'], asked: 0, held: 0, exits: 1},
  {name: 'a video being made asks for nothing',
   args: ['--video', '/lives/your last life', 'life.webm', '--video-scale', '2'], steps: ['started'], asked: 0, held: 0},
  {name: 'a browser without a wake lock plays the same', wakeLock: false,
   steps: ['begun', 'hide', 'show', 'ended', 'exit'], asked: 0, held: 0, exits: 1},
];

const settle = () => new Promise((resolve) => setImmediate(resolve));
let failed = 0;
for (const test of kCases) {
  const {steps, seen} = loadPage(test);
  let thrown = null;
  try {
    for (const step of test.steps) {
      steps[step]();
      await settle();
    }
  } catch (error) {
    thrown = error;
  }
  const exits = test.exits ?? 0;
  const ok = !thrown && seen.asked === test.asked && seen.held.size === test.held && seen.exits.length === exits;
  console.log(`${ok ? 'PASS' : 'FAIL'}: ${test.name} (${test.steps.join(', ') || 'no step'}: asked ${seen.asked}, ` +
              `held ${seen.held.size}, the page's end heard ${seen.exits.length}${thrown ? `; threw ${thrown.message}` : ''}; ` +
              `expected asked ${test.asked}, held ${test.held}, end heard ${exits})`);
  if (!ok) failed++;
}
console.log(`wake: ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
