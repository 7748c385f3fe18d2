// Lives kept as demos on the shipped page, both ways across platforms:
//
//   node lives_test.mjs SITE ROOT DESKTOP_GAME DESKTOP_DEMO DESKTOP_DEMO_TRACE DEMO_TOOL
//
// A life played in the page with real key presses is offered when its ending has gone,
// the screen kept awake over it (a stand-in for the wake lock) and through its watching;
// its download holds every checkpoint in the desktop's --check with the score the page
// showed, its link and its "Watch" play it back in the page. DESKTOP_DEMO, a life the
// desktop recorded, plays in the page with every checkpoint held, and a link shows
// nothing before its LIFE card: the canvas's first picture is the desktop's frame there
// (DESKTOP_DEMO_TRACE, frame_trace --demo's hash of every frame; DEMO_TOOL names the
// frame and bends a demo, with the desktop's own demo code). Bad links and files
// get the desktop's own refusal lines (DESKTOP_GAME, run on the same bytes), named as
// the player named the file, whatever its name and up to the size limit; a payload that
// inflates past its declared size is stopped early even where the browser inflates a
// written chunk whole; a demo whose LIFE card is a million frames in leaves the page its
// turns all the way, says how far it has got, and stops on Escape.
//
// A life is five minutes of game clock: the page runs on Chromium's virtual time, which
// moves on as soon as the page is idle, so a life takes seconds and nothing here
// depends on the machine's pace. The game's clock, its sleeps and the page's events all
// follow virtual time; Web Audio's sound ends come when they come, which a demo keeps.
// Virtual time is given no budget: an idle page jumps straight to its next timer, and
// while the page waits on what is not a timer (its wasm and data loading after a reload,
// a DecompressionStream) the budget's own end is that next timer, so the budget ran out
// at once and the game, its sleeps paused for good, stalled after its first line. Firefox
// has no virtual time: there every page stays on the real clock, and the parts with whole
// lives in them run side by side, a life taking its five minutes and more.
import {AsyncLocalStorage} from 'node:async_hooks';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowser, kBrowserName, keepConsole, launch, scriptArgs, serve, until} from './browser.mjs';
import {kFacts} from './game_facts.mjs';
import {bornFromLoad, tap} from './game_pictures.mjs';
import {inflateWholeChunks, kFileLimit, kPayloadLimit, packedOf, reframed, watchTurns,
        zeroBomb} from './hostile_demos.mjs';
import {standInWakeLock, wakeLockSaid, wakeLockSeen} from './wake_lock.mjs';

const [site, root, desktopGame, desktopDemo, desktopDemoTrace, demoToolPath] = scriptArgs();
const kLinkedName = 'the linked life';
// The canvas hash the replays' test page uses, for the pages' own scripts.
const kCanvasHash = fs.readFileSync(new URL('./canvas_hash.js', import.meta.url), 'utf8');
// Real time for a whole life, loaded: on virtual time, or on the real clock where the browser
// has no virtual time (a life is then its five minutes and its ending, or more when frames
// run long).
const kLifeLimitMs = kBrowser.virtualTime ? 420000 : 15 * 60 * 1000;
// Guards only, which only a page that froze reaches: a load, a refusal, a download, a
// playback's stop take seconds at most, more on a loaded machine.
const kLoadLimitMs = 120000;
const kBirthLimitMs = 180000;  // a guard: from the page's load to born, a few turns of the clock
// A chunk of a few KiB inflates to a few MiB at most; a bomb's whole file, to gigabytes.
const kMostHeldLimit = 16 << 20;
const kHeldGuard = 64 << 20;
// The catch-up of a million frames, watched over a few percent of its way: the game hands the
// page a turn every 50 ms of its playing, a few hundredths of a percent of the frames to its
// LIFE card here, and so goes on at most a percent between two turns of the page's 10 ms
// timer (the percent the page shows moves on by one at a time). One that went on further
// between two, a game that stopped yielding, fails. The longest wait on the wall clock is a
// figure only.
const kTurnTickMs = 10;
const kWatchPercent = 3;
const kMostPercentPerTurn = 1;
const kFarDemo = 'tests/recordings/demos/hostile/far-life-card.demo';
// A watched life's pictures drawn before the page holds its lock: those of the game's
// first turn, at most its first frame.
const kWatchedUnheldPictures = 1;
const kOtherDemo = 'tests/recordings/demos/life-with-closing-sounds.demo';
// The page's best life: its storage, and what it shows.
const kBestName = 'your best life';
const kBestStorage = {database: 'hollow-orchard-lives', store: 'best', key: 'life'};
const kBestRefused = `${kFacts.programName}: ${kBestName}, as this page kept it, is damaged; ` +
                     'the next life you finish takes its place';
const bestShown = (page) => page.evaluate(() => {
  const button = document.getElementById('watch-best');
  return button.hidden ? '' : button.textContent;
}).catch(() => '');
const bestOffer = (score) => `Watch your best life (highest score ${score})`;
// Enough of a watched best's first pictures to tell the desktop's two lives apart, whose
// LIFE cards show the same 38.
const kBestPictures = 48;

let failed = 0;
// A line of the part running, printed with its others.
const say = (line) => {
  const part = partLines.getStore();
  if (part) part.push(line);
  else console.log(line);
};
const check = (what, ok, detail = '') => {
  say(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};
// Asked again while the page reloads to play a life, so a page between documents is ''.
const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.style.display === 'block' ? notice.textContent : '';
}).catch(() => '');
const panelText = (page) => page.evaluate(() => document.getElementById('life-text').textContent)
  .catch(() => '');
const game = (args, cwd) => spawnSync(desktopGame, args, {
  cwd, encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});

// The desktop's line for BYTES kept in a file called NAME.
function desktopRefusal(name, bytes) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-refusal-'));
  fs.writeFileSync(path.join(dir, name), bytes);
  const run = game(['--check', name], dir);
  fs.rmSync(dir, {recursive: true, force: true});
  if (run.status !== 2) throw new Error(`the desktop did not refuse ${name}: ${run.status} ${run.stderr}`);
  return run.stderr.trim();
}

// A page whose console lines are kept, on virtual time from its first script on; with
// WAKE_LOCK, the wake lock's stand-in in each of its documents.
async function openPage(browser, url, {beforeLoad = null, beforeLoadArgs = [], virtual = true, wakeLock = false} = {}) {
  const page = keepConsole(await browser.newPage());
  if (wakeLock) await page.evaluateOnNewDocument(standInWakeLock);
  if (beforeLoad) {
    await page.evaluateOnNewDocument(kCanvasHash);
    await page.evaluateOnNewDocument(beforeLoad, ...beforeLoadArgs);
  }
  // Where the browser has no virtual time (Firefox), the page stays on the real clock.
  page.virtual = () => kBrowser.virtualTime ? kBrowser.virtualTime(page) : Promise.resolve();
  await page.goto(url);
  if (virtual) await page.virtual();
  return page;
}

// Refused before anything plays: the line on the page, once in the console, no game.
async function expectRefusal(browser, url, line, what) {
  const page = await openPage(browser, url, {virtual: false});
  const shown = await until('a refusal', () => noticeText(page), kLoadLimitMs).catch(() => '');
  check(`${what}: the desktop's line on the page, and "Live your own"`, shown === `${line}Live your own`,
        `${shown} / ${line}`);
  check(`${what}: the line once in the console, and no game shown`,
        page.lines.filter((text) => text === line).length === 1 && !page.lines.includes('*** GAME BEGINS! ***'),
        page.lines.filter((text) => text.startsWith('hollow-orchard')).join(' | '));
  return page;
}

async function playedToItsEnd(page, what) {
  const ended = await until('the end of the life', () => noticeText(page), kLifeLimitMs).catch(() => '');
  check(`${what} plays in the page to its end, every checkpoint held`,
        ended === 'This life has played to its end.Live your own',
        ended || `${page.lines.filter((text) => text.startsWith('hollow-orchard')).join(' | ')}; ` +
        `last console line: ${page.lines[page.lines.length - 1]}; at ${page.url().slice(0, 60)}`);
}

// Each part in a browser of its own (launched with OPTIONS), whose closing ends its pages
// however far their virtual time has run; a part that throws fails, and the rest go on. Its
// lines are printed together once it is done, whatever else ran beside it.
const partLines = new AsyncLocalStorage();
async function inBrowser(part, options = {}) {
  const lines = [];
  try {
    await partLines.run(lines, async () => {
      const browser = await launch(options);
      try {
        await part(browser);
      } catch (error) {
        check('the part runs to its end', false, error.stack);
      } finally {
        await browser.close();
      }
    });
  } finally {
    console.log(lines.join('\n'));
  }
}

const server = await serve(path.resolve(site));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-lives-'));
const downloads = path.join(work, 'downloads');
// What the desktop's own demo code knows of a demo, or makes of it (DEMO_TOOL).
function demoTool(...args) {
  const run = spawnSync(demoToolPath, args, {encoding: 'utf8'});
  if (run.status !== 0) throw new Error(`demo_tool ${args.join(' ')}: ${run.status} ${run.stderr}`);
  return run.stdout.trim();
}
// The game canvas's first pictures, hashed as frame_trace hashes the canvas (canvas_hash.js,
// put into the page beside this) after each putImageData, a picture the same as the one before
// counted once. Several, since a LIFE card starts black, as a run's first frame does.
const kFirstPictures = 4;
function keepFirstPictures(count) {
  window.hollowFirstPictures = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    put.apply(this, args);
    const kept = window.hollowFirstPictures;
    if (kept.length >= count || this.canvas.id !== 'game') return;
    const data = this.getImageData(0, 0, this.canvas.width, this.canvas.height).data;
    const picture = globalThis.hollowCanvasHash(data).toString(16).padStart(8, '0');
    if (kept[kept.length - 1] !== picture) kept.push(picture);
  };
}
// The desktop's first COUNT pictures from FRAME on, in a frame_trace: as keepFirstPictures keeps them.
function picturesFrom(trace, frame, count = kFirstPictures) {
  const pictures = [];
  for (const [, at, picture] of trace.matchAll(/^frame (\d+) ([0-9a-f]{8})$/gm)) {
    if (Number(at) < frame || pictures[pictures.length - 1] === picture) continue;
    if (pictures.push(picture) === count) break;
  }
  return pictures;
}

const demo = fs.readFileSync(desktopDemo);
const junk = Buffer.from('GIF89a, not a life at all\n');
try {
  // The parts that take moments first, one after another, so that the watch on the page's
  // answers (a far LIFE card) has the machine to itself; then the three whole lives side by
  // side, which on the real clock (Firefox) take minutes each.
  await inBrowser(async (browser) => {
    // --- the clipboard refused: the link is shown, selected ------------------------------
    const refused = await openPage(browser, server.url, {virtual: false, beforeLoad: () => {
      Object.defineProperty(navigator, 'clipboard', {value: {writeText: () => Promise.reject(new Error('refused'))}});
    }});
    await until('the game to begin', () => refused.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs);
    await refused.evaluate((bytes) => Module.hollowLifeKept(new Uint8Array(bytes), 0), [...demo]);  // as the game does
    await refused.click('#copy-life');
    const selected = await until('the link shown', () => refused.evaluate(() => {
      const field = document.getElementById('life-link');
      return !field.hidden && document.activeElement === field && field.selectionStart === 0 &&
             field.selectionEnd === field.value.length && field.value;
    }), kLoadLimitMs).catch(() => '');
    check('a refused clipboard shows the link, selected', selected === `${server.url}#life=${demo.toString('base64url')}`);
    await refused.close();

    // --- dropped and chosen files: the desktop's line, naming the file as the player did -
    // Names of the page's own folders, and sizes at and past the demo's limit (what comes
    // whole shows in the count of stray bytes), of every byte value: binary carried as
    // text (session storage) would pass its quota.
    const kByteValues = 256;
    const kStray = Buffer.from(Uint8Array.from({length: kFileLimit - demo.length}, (_, i) => i % kByteValues));
    const files = [
      {how: 'dropped', name: 'junk.demo', bytes: junk},
      ...['tmp', 'dev', 'home', 'proc', 'lives', 'assets'].map((name) => ({how: 'chosen', name, bytes: junk})),
      {how: 'chosen', name: 'at-the-limit.demo', bytes: Buffer.concat([demo, kStray])},
      {how: 'chosen', name: 'past-the-limit.demo', bytes: Buffer.concat([demo, kStray, Buffer.from('!')])},
    ];
    for (const file of files) {
      const page = await openPage(browser, server.url, {virtual: false});
      await until('the game to begin', () => page.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs);
      if (file.how === 'dropped') {
        await page.evaluate((name, base64) => {
          const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          const transfer = new DataTransfer();
          transfer.items.add(new File([bytes], name));
          document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
        }, file.name, file.bytes.toString('base64'));
      } else {
        const folder = fs.mkdtempSync(path.join(work, 'chosen-'));
        fs.writeFileSync(path.join(folder, file.name), file.bytes);
        await (await page.$('#life-file')).uploadFile(path.join(folder, file.name));
      }
      const line = desktopRefusal(file.name, file.bytes);
      const shown = await until('a refusal', () => noticeText(page), kLoadLimitMs).catch(() => '');
      check(`a ${file.how} file called ${file.name} (${file.bytes.length} bytes): the desktop's line and "Live your own"`,
            shown === `${line}Live your own`, `${shown} / ${line}`);
      await page.close();
    }

    // --- bad links: the desktop's refusals for the same bytes ---------------------------
    const flipped = Buffer.from(demo);
    flipped[flipped.length >> 1] ^= 0x40;
    const links = [
      ['an empty link', Buffer.alloc(0)],
      ['a link to another program\'s file', junk],
      ['a link cut short', demo.subarray(0, demo.length >> 1)],
      ['a link cut inside its header', demo.subarray(0, 7)],
      ['a link with one byte altered', flipped],
      ['a link with bytes added', Buffer.concat([demo, Buffer.from('xyz')])],
      ['a link with bytes after its compressed data', reframed(demo, Buffer.concat([packedOf(demo), Buffer.from('xyz')]))],
    ];
    for (const [what, bytes] of links)
      await (await expectRefusal(browser, `${server.url}#life=${bytes.toString('base64url')}`,
                                 desktopRefusal(kLinkedName, bytes), what)).close();
    const notText = await expectRefusal(browser, `${server.url}#life=not*base64`,
                                        `${kFacts.programName}: ${kLinkedName} is not a Hollow Orchard demo`,
                                        'a link that is not base64url');
    await notText.click('#again');
    await until('a new game', () => notText.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs).catch(() => {});
    check('after a bad link the page still offers to play, and plays', notText.lines.includes('*** GAME BEGINS! ***') &&
          !notText.url().includes('#'));
    await notText.close();
  });
  await inBrowser(async (browser) => {
    // --- the best life: kept across loads, replaced only by a higher score ---------------
    // Lives handed to the page as the game hands them (the desktop's two, with scores of
    // the test's own): the best is offered with its score, watched from its LIFE card, and
    // one the page's storage holds broken is refused in one line and replaced by the next.
    const other = fs.readFileSync(path.join(root, kOtherDemo));
    const page = await openPage(browser, server.url, {virtual: false, beforeLoad: keepFirstPictures,
                                                      beforeLoadArgs: [kBestPictures]});
    // The game begun on the page's load since the console's line FROM.
    const begunSince = (from) => until('the game to begin', () => page.lines.slice(from).includes('*** GAME BEGINS! ***'),
                                       kLoadLimitMs);
    await begunSince(0);
    check('a page that kept no life offers no best', await bestShown(page) === '');
    const steps = [
      ['the first life finished is the best', demo, 300, 300],
      ['a life that reached less leaves it', other, 299, 300],
      ['a life that reached as much leaves it', other, 300, 300],
    ];
    for (const [what, bytes, score, best] of steps) {
      await page.evaluate((kept, highest) => Module.hollowLifeKept(new Uint8Array(kept), highest), [...bytes], score);
      check(`the best life: ${what}`, await bestShown(page) === bestOffer(best), await bestShown(page));
    }
    const beforeReload = page.lines.length;
    await page.reload();
    await begunSince(beforeReload);
    const offered = await until('the best offered', () => bestShown(page), kLoadLimitMs).catch(() => '');
    check('the best life is offered with its score on the page\'s next load',
          offered === bestOffer(300) && await panelText(page) === 'Your best life so far: highest score 300.',
          `${offered}; ${await panelText(page)}`);
    await page.click('#watch-best');
    await until('the playback', () => page.evaluate(() => document.getElementById('own-life').hidden === false)
      .catch(() => false), kLoadLimitMs).catch(() => {});
    const first = (await until('its first pictures', () => page.evaluate((count) =>
      window.hollowFirstPictures && window.hollowFirstPictures.length >= count && window.hollowFirstPictures,
    kBestPictures).catch(() => null), kLifeLimitMs).catch(() => [])).join(' ');
    const lifeCard = picturesFrom(fs.readFileSync(desktopDemoTrace, 'utf8'), Number(demoTool('shown-from', desktopDemo)),
                                  kBestPictures).join(' ');
    check('watching the best plays the first life kept, not those that reached less or as much, from its LIFE card',
          first === lifeCard, `the page's ${first}; the desktop's from its LIFE card ${lifeCard}`);

    const beforeGame = page.lines.length;
    await page.goto(server.url);
    await begunSince(beforeGame);
    await until('the best offered', () => bestShown(page), kLoadLimitMs).catch(() => '');
    await page.evaluate((kept) => Module.hollowLifeKept(new Uint8Array(kept), 301), [...other]);
    check('the best life: a life that reached more takes its place', await bestShown(page) === bestOffer(301),
          await bestShown(page));

    // Broken in the page's storage: refused in one line, and the next life takes its place.
    await page.evaluate((where) => new Promise((resolve, reject) => {
      const opening = indexedDB.open(where.database);
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const transaction = opening.result.transaction(where.store, 'readwrite');
        transaction.objectStore(where.store).put({bytes: 'a life', highest: 'lots'}, where.key);
        transaction.oncomplete = () => resolve(opening.result.close());
      };
    }), kBestStorage);
    const beforeBroken = page.lines.length;
    await page.reload();
    await begunSince(beforeBroken);
    const refused = await until('the refusal', () => panelText(page).then((text) => text === kBestRefused && text),
                                kLoadLimitMs).catch(() => panelText(page));
    check('a best broken in the page\'s storage is refused in one line, and not offered',
          refused === kBestRefused && page.lines.slice(beforeBroken).filter((text) => text === kBestRefused).length === 1 &&
          await bestShown(page) === '', `${refused}; ${await bestShown(page)}`);
    await page.evaluate((kept) => Module.hollowLifeKept(new Uint8Array(kept), 0), [...other]);
    check('the next life takes a broken best\'s place, whatever it reached', await bestShown(page) === bestOffer(0),
          await bestShown(page));
    check('no console errors', page.errors.length === 0, page.errors.join(' | '));
  });
  await inBrowser(async (browser) => {
    // --- a file at the limit of deflated zeros, said to inflate to the payload's limit ----
    // Refused with the desktop's line; and where a browser inflates each written chunk
    // whole, as the standard lets it, the page never has it hold more than a few MiB.
    const bomb = reframed(demo, await zeroBomb(kFileLimit - demo.length + packedOf(demo).length), kPayloadLimit);
    const folder = fs.mkdtempSync(path.join(work, 'bomb-'));
    fs.writeFileSync(path.join(folder, 'zeros.demo'), bomb);
    const page = await openPage(browser, server.url, {virtual: false, beforeLoad: inflateWholeChunks,
                                                      beforeLoadArgs: [kHeldGuard]});
    await until('the game to begin', () => page.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs);
    await (await page.$('#life-file')).uploadFile(path.join(folder, 'zeros.demo'));
    const line = desktopRefusal('zeros.demo', bomb);
    const shown = await until('a refusal', () => noticeText(page), kLoadLimitMs).catch(() => '');
    const held = await page.evaluate(() => window.hollowMostHeld).catch(() => -1);
    check(`a ${bomb.length}-byte file of deflated zeros: the desktop's line, and at most ` +
          `${kMostHeldLimit >> 20} MiB inflated at once where chunks inflate whole`,
          shown === `${line}Live your own` && held > 0 && held <= kMostHeldLimit,
          `${shown} / ${line}; most held at once ${(held / 1048576).toFixed(1)} MiB`);
  });
  await inBrowser(async (browser) => {
    // --- a LIFE card a million frames in, by link, on the real clock ----------------------
    // The page answers while the game catches up unseen, says how far it is, and Escape
    // ends the playback.
    const far = fs.readFileSync(path.join(root, kFarDemo));
    const page = await openPage(browser, `${server.url}#life=${far.toString('base64url')}`,
                                {virtual: false, beforeLoad: watchTurns, beforeLoadArgs: [kTurnTickMs]});
    const finding = await until('the catch-up said', () => panelText(page).then((text) =>
      /^Finding the LIFE card: \d+ %$/.test(text) && text), kLoadLimitMs).catch(() => '');
    await page.evaluate(() => { window.hollowLongestGap = 0; });  // the figure from here, the load left out
    const watched = await until('the catch-up to go on', () => page.evaluate((percent) => {
      const said = window.hollowProgress;
      return said && said.last - said.first >= percent &&
             {turns: window.hollowTurns, most: window.hollowMostPerTurn, said, gap: window.hollowLongestGap};
    }, kWatchPercent), kLoadLimitMs).catch(() => null);
    const later = await panelText(page);
    check(`a LIFE card a million frames in: the page says it is finding it, and has its turns: the game went ` +
          `at most ${kMostPercentPerTurn} % of the way between two`,
          finding !== '' && !!watched && watched.most <= kMostPercentPerTurn && /^Finding the LIFE card: \d+ %$/.test(later),
          `"${finding}", then "${later}"` + (watched ? `; ${watched.turns} turns of a ${kTurnTickMs} ms timer from ` +
          `${watched.said.first} % to ${watched.said.last} %, at most ${watched.most} % between two` : ''));
    if (watched)
      say(`figure (${kBrowserName}): a LIFE card a million frames in, from ${watched.said.first} % to ` +
                  `${watched.said.last} %: the longest gap between ${kTurnTickMs} ms timers ${watched.gap.toFixed(0)} ms`);
    const escaped = Date.now();
    await page.keyboard.press('Escape');
    const ended = await until('the playback to stop', () => noticeText(page), kLoadLimitMs).catch(() => '');
    check('Escape stops the catch-up, and the page says so',
          new RegExp(`^(You stopped this life before its end\\.|${kFacts.programName}: the linked life stopped at .* before its end)Live your own$`).test(ended) &&
          !/^Finding/.test(await panelText(page)),
          `${ended || 'nothing'} after ${Date.now() - escaped} ms; panel "${await panelText(page)}"`);
  });
  const lives = [];
  lives.push(inBrowser(async (browser) => {
    // --- a life in the page, with real key presses --------------------------------------
    const page = await openPage(browser, server.url, {virtual: false, wakeLock: true, beforeLoad: () => {
      Object.defineProperty(navigator, 'clipboard', {value: {writeText: (text) => {
        window.hollowCopied = text;
        return Promise.resolve();
      }}});
    }});
    const goes = await bornFromLoad(page, page.lines, kBirthLimitMs);
    check('nothing is offered while the life goes on',
          !(await page.evaluate(() => document.body.classList.contains('offering'))),
          `LIFE picked at go ${goes} round the clock`);
    const born = await wakeLockSeen(page);
    check('born in the life, the screen is kept awake, from after the clock on',
          born.held === 1 && born.events.length === 1 && born.events[0].what === 'taken' && born.events[0].pictures > 0,
          wakeLockSaid(born));
    await page.virtual();
    const lifeFrom = Date.now();
    let offered = '';
    while (!offered && Date.now() - lifeFrom < kLifeLimitMs) {
      await tap(page);
      offered = /^Your last life: highest score (-?\d+)\.$/.exec(await panelText(page));
    }
    check('after the life, its ending gone, the page offers it', !!offered);
    // The clock comes back after the life, and its pictures are drawn with the screen free.
    const after = await until('the clock after the life', () => wakeLockSeen(page).then((seen) =>
      seen.events.length === 2 && seen.pictures > seen.events[1].pictures && seen), kLoadLimitMs)
      .catch(() => null) || await wakeLockSeen(page);
    check('the life ended gives the lock back, and the game goes on without it',
          after.held === 0 && after.events.map(({what}) => what).join() === 'taken,given back' &&
          after.pictures > after.events[1].pictures, wakeLockSaid(after));
    const score = offered ? offered[1] : 'none';
    const best = await until('the best offered', () => bestShown(page), kLoadLimitMs).catch(() => '');
    check('the first life the page kept is its best, offered with its score', best === bestOffer(score), best);
    const beside = await page.evaluate(() => {
      const game = document.getElementById('game').getBoundingClientRect();
      const panel = document.getElementById('life').getBoundingClientRect();
      return panel.top >= game.bottom && panel.bottom <= innerHeight;
    });
    check('the offer sits below the picture, not over it', beside);

    // Download: the desktop's --check holds every checkpoint and gives the page's score.
    // (Firefox puts an empty file by that name first, and the download over it once whole.)
    await page.click('#download-life');
    const file = path.join(downloads, 'life.demo');
    await until('the download', () => fs.existsSync(file) && fs.statSync(file).size > 0, kLoadLimitMs).catch(() => false);
    const kept = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    const checked = game(['--check', file], root);
    check('the desktop\'s --check holds the page\'s life with the score the page showed',
          checked.status === 0 && new RegExp(`: final score -?\\d+, highest ${score}; all \\d+ checkpoints held$`).test(checked.stdout.trim()),
          `${checked.stdout.trim()}${checked.stderr.trim()}; page: ${score}`);

    // Copy a link: what the page puts on the clipboard is its address, #life= and the
    // downloaded demo (headless Chromium's own clipboard refuses an unfocused page).
    await page.click('#copy-life');
    const link = await until('the clipboard', () => page.evaluate(() => window.hollowCopied), kLoadLimitMs).catch(() => '');
    check('the copied link is the page\'s address, #life= and the demo in base64url',
          link === `${server.url}#life=${kept.toString('base64url')}` && kept.length > 0 &&
          /^A link to your life is on the clipboard/.test(await panelText(page)),
          `${link.length} characters; ${await panelText(page)}`);

    // Watch: the same life, played back in the page.
    await page.click('#watch-life');
    await until('the playback', () => page.url().includes('#life='), kLoadLimitMs).catch(() => {});
    await page.virtual();
    await playedToItsEnd(page, 'the page\'s own life, watched');
    // Held over the whole of the watched life: every picture but those of its run's first
    // turn, before the page hears it has begun.
    const watched = await wakeLockSeen(page);
    const [taken, given] = watched.events;
    check('the watched life keeps the screen awake from its first pictures to its end, then gives it back',
          watched.held === 0 && watched.events.map(({what}) => what).join() === 'taken,given back' &&
          taken.pictures <= kWatchedUnheldPictures && given.pictures === watched.pictures &&
          watched.pictures > kWatchedUnheldPictures, wakeLockSaid(watched));
    check('no console errors', page.errors.length === 0, page.errors.join(' | '));
    // Left open: the part's browser closes it.
  }, {downloads}));
  lives.push(inBrowser(async (browser) => {
    // --- a desktop life, chosen with the file button, plays in the page ------------------
    const chooser = await openPage(browser, server.url);
    await until('the game to begin', () => chooser.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs);
    const input = await chooser.$('#life-file');
    await input.uploadFile(desktopDemo);
    await until('the playback', () => chooser.evaluate(() => document.getElementById('own-life').hidden === false).catch(() => false), kLoadLimitMs)
      .catch(() => {});
    await chooser.virtual();
    check('before playback, the page says sound starts after the first press',
          /Sound starts after your first press/.test(await panelText(chooser)));
    await playedToItsEnd(chooser, 'a desktop life chosen with the file button');
  }));
  lives.push(inBrowser(async (browser) => {
    // --- a life whose last checkpoint the page's pictures do not match: out of step, and where
    // Bent at its last checkpoint only: a life the page must find out of step near its
    // end, with no other fault to refuse it for.
    const bent = path.join(work, 'bent.demo');
    demoTool('bend-last-checkpoint', desktopDemo, bent);
    const astray = await openPage(browser, `${server.url}#life=${fs.readFileSync(bent).toString('base64url')}`,
                                  {beforeLoad: keepFirstPictures, beforeLoadArgs: [kFirstPictures]});
    const astrayText = await until('the end', () => noticeText(astray), kLifeLimitMs).catch(() => '');
    // Its LIFE card is the whole life's: bent only at its last checkpoint.
    const lifeCard = picturesFrom(fs.readFileSync(desktopDemoTrace, 'utf8'),
                                  Number(demoTool('shown-from', desktopDemo))).join(' ');
    const first = (await astray.evaluate(() => window.hollowFirstPictures)).join(' ');
    check('a link shows nothing before its LIFE card: its first pictures are the desktop\'s from there',
          first === lifeCard, `the page's ${first}; the desktop's from its LIFE card ${lifeCard}`);
    check('a life that goes out of step says where, and offers a game of one\'s own',
          new RegExp(`^${kFacts.programName}: the linked life went out of step at \\d\\d:\\d\\d\\.\\d{3} \\(frame \\d+\\)Live your own$`).test(astrayText),
          astrayText);
  }));
  await Promise.all(lives);
} finally {
  await server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
console.log(`lives (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
