// The shipped page in real time, as a player meets it (the screen kept awake through a
// life, on a stand-in for the wake lock), the page whose audio never runs,
// and the page with a file missing. Every step waits on the game's own pictures; the title card's typing pace is
// a figure (figures.mjs), not a check, since it turns on how late the machine's timers wake.
//
//   node page_test.mjs SITE
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, touchStart, until} from './browser.mjs';
import {kFacts} from './game_facts.mjs';
import {readPack, writePack} from './pack.mjs';
import {bornFromLoad, kTapHoldMs, onClock, pause, tap, titleTyped, walkToBirth} from './game_pictures.mjs';
import {standInWakeLock, wakeLockSaid, wakeLockSeen} from './wake_lock.mjs';

const [site] = scriptArgs();
// Limits on waits for the game's own pictures: guards only, which only a page that froze
// reaches, since each walk moves on as soon as the picture it waits for is shown.
const kPictureLimitMs = 120000;  // a load, a card typed, a press's answer, the 1.5 s birth sound
const kBirthLimitMs = 180000;   // a few turns of the clock's hand, and LIFE's and BORN's cards
const kMissingAsset = 'sounds/time/tick.ogg';
const kMissingError = `ERROR: Could not load TIME sound effect (Couldn't open assets/${kMissingAsset})!`;

// Rewrites the site's assets.pack without the file NAME.
function withoutAsset(pack, name) {
  const files = readPack(fs.readFileSync(pack));
  const kept = files.filter(([file]) => file !== name);
  if (kept.length !== files.length - 1) throw new Error(`${pack} has no ${name}`);
  fs.writeFileSync(pack, writePack(kept));
}

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};

// The static, about as many lit cells as dark ones all over the picture, watched in the
// page from the moment BORN is whole: it shows for half a second, which looks from here,
// slow on a loaded machine, could miss. Resolves to how long after it came on the page's
// clock, which is the game's, or to null if it never came.
const kStaticLookEveryMs = 20;
const staticAfter = async (page, limitMs) => {
  await page.evaluate((every) => {
    window.hollowStaticAfter = null;
    const canvas = document.getElementById('game');
    const from = performance.now();
    const look = setInterval(() => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let lit = 0;
      for (let i = 0; i < data.length; i += 4 * 97) if (data[i] > 128) lit++;
      const share = lit / (data.length / (4 * 97));
      if (share > 0.35 && share < 0.65) {
        window.hollowStaticAfter = performance.now() - from;
        clearInterval(look);
      }
    }, every);
  }, kStaticLookEveryMs);
  return until('the static', () => page.evaluate(() => window.hollowStaticAfter), limitMs).catch(() => null);
};
// BORN ends on its birth sound (1.5 s, and the half second's grace where no end is heard):
// the static must come well before the 30 s round, which ends a stage whatever its sound
// does, would have brought it. Counted on the game's own clock, so load cannot reach it.
const kBornEndsWithinMs = 10000;
const bornEnded = (after) => after !== null && after <= kBornEndsWithinMs;
const staticSaid = (goes, after) => !Number.isInteger(goes) ? goesSaid(goes) :
  `${goesSaid(goes)}; the static ${after === null ? 'never came' : `${Math.round(after)} ms of the game's clock after BORN was whole`}`;
// What a walk to birth came to: how many goes round the clock, or why it stopped.
const goesSaid = (goes) => Number.isInteger(goes) ? `LIFE picked at go ${goes} round the clock` : goes;
const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.style.display === 'block' ? notice.textContent : '';
});

// Before the page's own scripts: the player's system prefers reduced motion.
function prefersReducedMotion() {
  const asked = window.matchMedia.bind(window);
  window.matchMedia = (query) => query.replace(/\s/g, '') === '(prefers-reduced-motion:reduce)'
    ? {matches: true, media: query, addEventListener() {}, removeEventListener() {}}
    : asked(query);
}
// The static as the calm page shows it, watched from the moment BORN is whole: a picture
// about half of whose cells are a dim grey and none brighter, for as long as it lasts.
// Resolves to {calm: the distinct dim pictures seen, bright: whether the black-and-white
// static showed}, once the dim one has come and gone or the bright one came; null if
// neither came.
const kCalmLevel = 80;
const calmStaticSeen = async (page, limitMs) => {
  await page.evaluate((every, level) => {
    window.hollowCalmSeen = null;
    const canvas = document.getElementById('game');
    const pictures = new Set();
    const look = setInterval(() => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let lit = 0, dim = 0, brightest = 0, sampled = 0, hash = 0;
      for (let i = 0; i < data.length; i += 4 * 97) {
        sampled++;
        brightest = Math.max(brightest, data[i]);
        if (data[i] > 128) lit++;
        if (Math.abs(data[i] - level) <= 2) dim++;
        hash = (hash * 31 + data[i]) >>> 0;
      }
      const half = (count) => count / sampled > 0.35 && count / sampled < 0.65;
      if (half(lit)) {
        window.hollowCalmSeen = {calm: pictures.size, bright: true};
      } else if (half(dim) && brightest <= level + 2) {
        pictures.add(hash);
        return;
      } else if (pictures.size > 0) {
        window.hollowCalmSeen = {calm: pictures.size, bright: false};
      } else {
        return;
      }
      clearInterval(look);
    }, every);
  }, kStaticLookEveryMs, kCalmLevel);
  return until('the calm static', () => page.evaluate(() => window.hollowCalmSeen), limitMs).catch(() => null);
};

// Before the page's own scripts: its audio never runs, as Firefox ESR 140 keeps it on a
// machine without a sound device. Every context stays suspended and its resume never
// settles, so no sound plays and none ends.
function audioNeverRuns() {
  const Context = window.AudioContext;
  window.AudioContext = function(options) {
    const context = new Context(options);
    context.suspend();
    context.resume = () => new Promise(() => {});
    return context;
  };
}
// The game's line for closing sounds whose end never came (src/shell/audio.cpp).
const kEndsUnheard = `${kFacts.programName}: the sound never said a closing sound had ended; each ends `;

// Before the page's scripts: navigator.getGamepads answers with the test's own pads, the
// first plugged in (a 'gamepadconnected' event) when the test asks.
const standInPads = () => {
  const kButtons = 17;
  window.hollowPads = [];
  navigator.getGamepads = () => window.hollowPads;
  window.hollowPlugPad = (mapping) => {
    const first = window.hollowPads.length === 0;
    window.hollowPads = [{mapping, connected: true,
      buttons: Array.from({length: kButtons}, () => ({pressed: false, value: 0}))}];
    if (first) window.dispatchEvent(new Event('gamepadconnected'));
  };
  window.hollowDisplayFrames = (count) => new Promise((done) => {
    const next = (left) => left === 0 ? done() : requestAnimationFrame(() => next(left - 1));
    next(count);
  });
};

async function openPage(browser, url, consoleLines, errors, beforePage = null) {
  const page = await browser.newPage();
  if (beforePage) await page.evaluateOnNewDocument(beforePage);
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
  // --- a whole visit: title, clock, Escape, the offer of a new game ---------------
  // The screen kept awake from the life's start, again once the page comes back, and no
  // longer once the game has ended.
  const lines = [];
  const errors = [];
  const page = await openPage(browser, server.url, lines, errors, standInWakeLock);
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), kPictureLimitMs);
  await until('the title card to be typed', () => titleTyped(page), kPictureLimitMs);
  await pause(300);
  await tap(page);
  check('X reaches the clock', await until('the clock', () => onClock(page), kPictureLimitMs).catch(() => false));
  const beforeLife = await wakeLockSeen(page);
  check('the title and the clock leave the screen free to dim', beforeLife.events.length === 0,
        wakeLockSaid(beforeLife));
  // Born, the birth sound's end, reported by the browser's audio, moves on to the static.
  const goes = await walkToBirth(page, 'key', kBirthLimitMs).then((walk) => walk.goes, (error) => error.message);
  const after = Number.isInteger(goes) ? await staticAfter(page, kPictureLimitMs) : null;
  check('LIFE, BORN, the birth sound\'s end, then the static', bornEnded(after), staticSaid(goes, after));
  const inLife = await wakeLockSeen(page);
  check('the life keeps the screen awake: one lock, taken once the life began',
        inLife.held === 1 && inLife.events.length === 1 && inLife.events[0].what === 'taken' &&
        inLife.events[0].pictures > beforeLife.pictures, wakeLockSaid(inLife));
  await page.evaluate(() => window.hollowShowPage(false));
  await page.evaluate(() => window.hollowShowPage(true));
  const back = await until('the lock taken again', () => wakeLockSeen(page).then((seen) =>
    seen.events.length >= 3 && seen), kPictureLimitMs).catch(() => null) || await wakeLockSeen(page);
  check('the page hidden loses the lock, and shown again takes it again',
        back.held === 1 && back.events.map(({what}) => what).join() === 'taken,lost,taken', wakeLockSaid(back));
  await page.keyboard.press('Escape');
  const ended = await until('the end notice', () => noticeText(page), kPictureLimitMs).catch(() => '');
  check('Escape ends the game and the page offers a new one',
        ended.includes('The game has ended.') && ended.includes('Play again'), ended);
  const afterGame = await wakeLockSeen(page);
  check('the game ended mid-life gives the lock back',
        afterGame.held === 0 && afterGame.events.map(({what}) => what).join() === 'taken,lost,taken,given back',
        wakeLockSaid(afterGame));
  check('the log reaches the console', lines.includes('LOG: Log file closing.'));
  check('no console errors', errors.length === 0, errors.join(' | '));
  await page.close();

  // --- a touch is the button: a life's start by taps alone ------------------------------
  // Every tap must reach the game as one press and then one release: a touch that never
  // lifts the button lets the first tap through and no other.
  const touchLines = [];
  const touchErrors = [];
  const touchPage = await openPage(browser, server.url, touchLines, touchErrors);
  await until('the game to begin', () => touchLines.includes('*** GAME BEGINS! ***'), kPictureLimitMs);
  await touchPage.evaluate(() => {
    window.hollowPresses = [];
    const handOn = Module['hollowKey'];
    Module['hollowKey'] = (key, down) => {
      window.hollowPresses.push(`${key}${down ? ' down' : ' up'}`);
      handOn(key, down);
    };
  });
  let taps = 0;
  // A finger down for a moment, as the keyboard's tap holds its key.
  const touchTap = async () => {
    const finger = await touchStart(touchPage, 100, 100);
    await pause(kTapHoldMs);
    await finger.end();
    taps++;
  };
  await until('the title card typed whole', () => titleTyped(touchPage), kPictureLimitMs);
  await touchTap();
  check('a touch tap reaches the clock',
        await until('the clock', () => onClock(touchPage), kPictureLimitMs).catch(() => false));
  const touchWalk = await walkToBirth(touchPage, 'touch', kBirthLimitMs).catch((error) => error.message);
  const touchGoes = touchWalk.goes ?? touchWalk;
  taps += touchWalk.taps ?? 0;
  const touchAfter = Number.isInteger(touchGoes) ? await staticAfter(touchPage, kPictureLimitMs) : null;
  check('taps alone take a life through LIFE and BORN to the static', bornEnded(touchAfter),
        staticSaid(touchGoes, touchAfter));
  const presses = await touchPage.evaluate(() => window.hollowPresses);
  const expected = Array.from({length: taps}, () => [`${kFacts.buttonKeys[0]} down`, `${kFacts.buttonKeys[0]} up`]).flat();
  const firstWrong = expected.findIndex((press, i) => presses[i] !== press);
  check(`each of ${taps} taps presses the button and releases it`,
        firstWrong < 0 && presses.length === expected.length,
        firstWrong < 0 ? `${presses.length} presses and releases`
                       : `at ${firstWrong}: ${presses[firstWrong]}, expected ${expected[firstWrong]}`);
  check('no console errors in the touch visit', touchErrors.length === 0, touchErrors.join(' | '));
  await touchPage.close();

  // --- a gamepad, through a stand-in for navigator.getGamepads, plugged in after the start ---
  // In the standard mapping the face buttons press and Back (8) quits, and the triggers
  // (6, 7), the shoulders and Start mean nothing; a pad without it keeps its own numbering,
  // Back at 6. What the page hands the game is heard before the game; then Back, handed on,
  // ends it.
  const padLines = [];
  const padErrors = [];
  const padPage = await openPage(browser, server.url, padLines, padErrors, standInPads);
  await until('the game to begin', () => padLines.includes('*** GAME BEGINS! ***'), kPictureLimitMs);
  await padPage.evaluate(() => {
    window.hollowPresses = [];
    window.hollowHandOn = false;
    const handOn = Module['hollowKey'];
    Module['hollowKey'] = (key, down) => {
      window.hollowPresses.push(`${key}${down ? ' down' : ' up'}`);
      if (window.hollowHandOn) handOn(key, down);
    };
  });
  const [buttonKey, quitKey] = [kFacts.buttonKeys[0], kFacts.quitKeys[0]];
  const padCases = [
    ['standard', 0, [`${buttonKey} down`, `${buttonKey} up`]],
    ['standard', 3, [`${buttonKey} down`, `${buttonKey} up`]],
    ['standard', 4, []], ['standard', 6, []], ['standard', 7, []], ['standard', 9, []],
    ['standard', 8, [`${quitKey} down`, `${quitKey} up`]],
    ['', 0, [`${buttonKey} down`, `${buttonKey} up`]],
    ['', 8, []],
    ['', 6, [`${quitKey} down`, `${quitKey} up`]],
  ];
  for (const [mapping, button, keys] of padCases) {
    const sent = await padPage.evaluate(async (mapping, button) => {
      window.hollowPlugPad(mapping);
      window.hollowPresses = [];
      window.hollowPads[0].buttons[button].pressed = true;
      await window.hollowDisplayFrames(3);
      window.hollowPads[0].buttons[button].pressed = false;
      await window.hollowDisplayFrames(3);
      return window.hollowPresses;
    }, mapping, button);
    check(`a ${mapping || 'raw'} pad's button ${button} hands the game ${keys.join(', ') || 'nothing'}`,
          sent.join() === keys.join(), sent.join(', '));
  }
  await padPage.evaluate(() => {
    window.hollowHandOn = true;
    window.hollowPlugPad('standard');
    window.hollowPads[0].buttons[8].pressed = true;
  });
  const padEnded = await until('the end notice', () => noticeText(padPage), kPictureLimitMs).catch(() => '');
  check('a standard pad\'s Back ends the game', padEnded.includes('The game has ended.'), padEnded);
  check('no console errors with a pad', padErrors.length === 0, padErrors.join(' | '));
  await padPage.close();

  // --- a page whose audio never runs: the life goes on, its sounds unheard --------------
  const deafLines = [];
  const deafErrors = [];
  const deafPage = await openPage(browser, server.url, deafLines, deafErrors, audioNeverRuns);
  const deafGoes = await bornFromLoad(deafPage, deafLines, kBirthLimitMs).catch((error) => error.message);
  const deafAfter = Number.isInteger(deafGoes) ? await staticAfter(deafPage, kPictureLimitMs) : null;
  check('with no audio running, BORN still ends in the static', bornEnded(deafAfter),
        staticSaid(deafGoes, deafAfter));
  const unheard = deafLines.filter((line) => line.startsWith(kEndsUnheard));
  check('the console says once that the sounds\' ends never came', unheard.length === 1, unheard.join(' | '));
  check('no console errors without audio', deafErrors.length === 0, deafErrors.join(' | '));
  await deafPage.close();

  // --- a player who prefers reduced motion: the static shown calm -----------------------
  const calmLines = [];
  const calmErrors = [];
  const calmPage = await openPage(browser, server.url, calmLines, calmErrors, prefersReducedMotion);
  const calmGoes = await bornFromLoad(calmPage, calmLines, kBirthLimitMs).catch((error) => error.message);
  const calmSeen = Number.isInteger(calmGoes) ? await calmStaticSeen(calmPage, kPictureLimitMs) : null;
  check('with reduced motion preferred, the static after BORN is one dim picture held',
        calmSeen !== null && calmSeen.calm === 1 && !calmSeen.bright,
        `${goesSaid(calmGoes)}; ${calmSeen === null ? 'no static came'
          : `${calmSeen.calm} dim pictures${calmSeen.bright ? ', and the black-and-white static' : ''}`}`);
  check('no console errors with reduced motion', calmErrors.length === 0, calmErrors.join(' | '));
  await calmPage.close();

  // --- a site with one asset missing --------------------------------------------------
  const broken = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-site-'));
  fs.cpSync(path.resolve(site), broken, {recursive: true});
  withoutAsset(path.join(broken, 'assets.pack'), kMissingAsset);
  const brokenServer = await serve(broken);
  const brokenLines = [];
  const brokenPage = await openPage(browser, brokenServer.url, brokenLines, []);
  const message = await until('a failure notice', () => noticeText(brokenPage), kPictureLimitMs).catch(() => '');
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
console.log(`page (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
