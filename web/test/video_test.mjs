// The page's "Save as video", on the real clock:
//
//   node video_test.mjs SITE ROOT DESKTOP_VIDEO_TESTS OUT_DIR
//
// The committed whole life, opened by link, made into a video by the page: the file, kept
// as OUT_DIR/page-video-BROWSER.webm, holds to its demo as the desktop's own videos do
// (DESKTOP_VIDEO_TESTS, the desktop's video tests, PageVideo.*: every frame at its time,
// the length, the pictures, the sounds' onsets, its codec VP9), its progress at 100 before
// the file is offered, and the page has its turns all the while; in Chromium, the other life's
// first seconds (cut by the desktop's demo_tool, beside DESKTOP_VIDEO_TESTS), where the
// encoder refuses VP9, are made into VP8 and held to the same. An export stopped by
// Escape and one stopped by Cancel offer nothing; a life that goes out of step is refused
// with the desktop's line, a link the reader refuses offers no video at all, and neither
// does a browser without WebCodecs.
//
// The export plays the life unseen at full speed on the demo's clock, not on the page's:
// it needs no virtual time, so both browsers stay on the real clock.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowserName, keepConsole, launch, scriptArgs, serve, until} from './browser.mjs';
import {kFacts} from './game_facts.mjs';
import {watchTurns} from './hostile_demos.mjs';
import {watchSleeps} from './page_watches.mjs';

const [site, root, desktopVideoTests, outDir] = scriptArgs();
const kWholeLife = 'tests/recordings/demos/whole-life.demo';
// The page's VP8 fallback made of a life's start alone, its first seconds from the LIFE card
// (the desktop's demo_tool cuts it), of the life whose closing sounds come early: VP8
// encodes every repeated picture again, so a whole life took a loaded two-processor
// machine past the export's guard even at 1x (where, besides, its quantizer leaves the
// typed cards' one-pixel strokes below the pictures' least PSNR).
const kVp8Life = 'tests/recordings/demos/life-with-closing-sounds.demo';
const kVp8Seconds = 20;
// The committed life with a score its playback never reaches: out of step at its end.
const kOutOfStep = 'tests/recordings/demos/hostile/bent-score.demo';
const kLinkedName = 'the linked life';
const kScales = ['1', '2', '3', '4'];
const kDefaultScale = '2';  // the scale the desktop's checks hold a video at
// Guards only, which only a page that froze reaches: a whole life's export is a minute or
// two, more on a loaded machine; a load or a stop, seconds.
const kExportLimitMs = 15 * 60 * 1000;
const kLoadLimitMs = 120000;
const kStopLimitMs = 120000;
// After an error thrown in the page, what the page shows is looked at this much longer.
const kAfterThrownMs = 10000;
// A stopped export is watched this many of the page's display frames on, once it said so
// (at the game's exit), for anything offered after all.
const kAfterStopFrames = 60;
// A page without WebCodecs is watched this many of the game's frames into its life (its
// sleeps, from the LIFE card on) for the button, which is offered before the first.
const kNoOfferFrames = 120;
const kPollMs = 250;
// An export is stopped once it is this far on.
const kStopFromPercent = 5;
// The page's turns are counted by a 10 ms timer of its own. The game hands the page a turn
// every 50 ms of its playing and while the encoder is behind: a few tenths of a percent of
// the life's frames (at most 2 % between two turns of the timer, on Chromium's VP9 on 15
// cores). A game that kept the page waiting for a quarter of its life between two turns,
// which only a game that stopped yielding does, fails; a machine a dozen times faster than
// that one still passes, since the turns come on wall time. The longest wait on the wall
// clock is a figure only.
const kTurnTickMs = 10;
const kMostPercentPerTurn = 25;
// The video's bytes come out of the page in pieces of this size, as base64.
const kPieceBytes = 4 << 20;
const kMiB = 1 << 20;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};
const figure = (what) => console.log(`figure (${kBrowserName}): ${what}`);
const linkTo = (url, bytes) => `${url}#life=${bytes.toString('base64url')}`;

// What the page shows of the export, asked again while it reloads (then null).
const exportState = (page) => page.evaluate(() => {
  const $ = (id) => document.getElementById(id);
  // Shown: laid out, neither it nor a parent hidden.
  const shown = (id) => !!$(id) && $(id).getClientRects().length > 0;
  const file = $('video-file');
  return {
    panel: $('life-text').textContent,
    notice: $('notice').style.display === 'block' ? $('notice-text').textContent : '',
    save: shown('video-save'),
    cancel: shown('video-cancel'),
    progress: shown('video-progress') ? Number($('video-progress').value) : null,
    file: shown('video-file') ? {download: file.download, href: file.href, text: file.textContent} : null,
    // Any download the document offers of a blob, the export's or another's.
    blobDownloads: [...document.querySelectorAll('a[download]')].filter((a) => a.href.startsWith('blob:')).length,
    gap: window.hollowLongestGap,
    frames: window.hollowSleeps.length,
    turns: window.hollowTurns,
    mostPerTurn: window.hollowMostPerTurn,
    progressSaid: window.hollowProgress,
    offered: window.hollowVideoOffered,
  };
}).catch(() => null);

// Installed before the page's scripts: window.hollowVideoOffered is set should "Save as
// video" ever be shown, for however short a while.
function watchOffer() {
  window.hollowVideoOffered = false;
  const look = () => {
    const save = document.getElementById('video-save');
    if (save && save.getClientRects().length > 0) window.hollowVideoOffered = true;
  };
  document.addEventListener('DOMContentLoaded', () => {
    look();
    new MutationObserver(look).observe(document.body, {attributes: true, subtree: true, childList: true});
  });
}

// Installed before the page's scripts: what the page showed of its export, in the order it
// showed it, however briefly (each text the panel was given, each value of the progress bar,
// the file link shown), as window.hollowShown: one observer keeps its records in order.
function watchShown() {
  window.hollowShown = [];
  document.addEventListener('DOMContentLoaded', () => {
    const panel = document.getElementById('life-text');
    const bar = document.getElementById('video-progress');
    const link = document.getElementById('video-file');
    const kept = window.hollowShown;
    const observer = new MutationObserver((records) => {
      for (const record of records) {
        if (record.target === panel) {
          // Each text given replaces the panel's node: the node keeps what it said.
          for (const node of record.addedNodes) kept.push({said: node.textContent});
        } else if (record.target === bar) {
          // A record has the value before; the value set is the bar's now, once it is the last.
          kept.push({barWas: record.oldValue});
        } else if (record.oldValue !== null && !link.hidden) {
          kept.push({offered: link.textContent});
        }
      }
    });
    observer.observe(panel, {childList: true});
    observer.observe(bar, {attributes: true, attributeFilter: ['value'], attributeOldValue: true});
    observer.observe(link, {attributes: true, attributeFilter: ['hidden'], attributeOldValue: true});
    window.hollowShownBar = () => bar.getAttribute('value');
  });
}

// What the page showed up to the file's offer (watchShown's records): each text the panel
// was given with the bar's value then, and the link's text once offered.
function shownBeforeOffer({shown, bar}) {
  const said = [];
  let offered = null;
  // A bar record holds the value before it; the value it set is the next one's before, or
  // the bar's now.
  const barRecords = shown.filter((entry) => 'barWas' in entry);
  let barNow = barRecords.length ? barRecords[0].barWas : bar;
  let bars = 0;
  for (const entry of shown) {
    if (entry.offered !== undefined) {
      offered = entry.offered;
      break;
    }
    if ('barWas' in entry) barNow = ++bars < barRecords.length ? barRecords[bars].barWas : bar;
    if (entry.said !== undefined) said.push({said: entry.said, bar: Number(barNow)});
  }
  return {said, offered};
}
// What the page says with its bar at 100, in order: the pictures all made, the sounds mixed,
// the file written (web/page/page_video.js).
const kSaidAtTheEnd = ['Making the video: mixing its sounds', 'Making the video: writing the file'];

// Installed before the page's scripts: VideoEncoder answers that it takes no VP9 config, as
// a browser without VP9 would; the rest it answers as it does.
function refuseVp9Configs() {
  const asked = VideoEncoder.isConfigSupported.bind(VideoEncoder);
  VideoEncoder.isConfigSupported = (config) =>
    /^vp09\./.test(config.codec) ? Promise.resolve({supported: false, config}) : asked(config);
}

// Installed before the page's scripts: every blob the page makes a URL for, by its URL.
// The page's Content-Security-Policy lets no fetch reach a blob: URL, so the video's bytes
// are read from the blob behind the offered link.
function keepBlobs() {
  window.hollowBlobs = new Map();
  const create = URL.createObjectURL;
  URL.createObjectURL = function(object) {
    const url = create.call(URL, object);
    window.hollowBlobs.set(url, object);
    return url;
  };
}

// A page of the chosen browser at URL, its console kept, the watchers installed before
// the page's scripts on every load (an export starts on a reload); WITHOUT_CODECS takes
// WebCodecs away first, REFUSE_VP9 has the encoder say it has no VP9.
async function openPage(browser, url, {withoutCodecs = false, refuseVp9 = false} = {}) {
  const page = keepConsole(await browser.newPage());
  await page.evaluateOnNewDocument(watchTurns, kTurnTickMs);
  await page.evaluateOnNewDocument(watchOffer);
  await page.evaluateOnNewDocument(watchSleeps);
  await page.evaluateOnNewDocument(watchShown);
  await page.evaluateOnNewDocument(keepBlobs);
  if (withoutCodecs) await page.evaluateOnNewDocument(() => { delete window.VideoEncoder; });
  if (refuseVp9) await page.evaluateOnNewDocument(refuseVp9Configs);
  await page.goto(url);
  return page;
}

// Clicks "Save as video" once the page offers it; resolves to the click's time.
async function startExport(page) {
  await until('"Save as video"', () => exportState(page).then((state) => state && state.save), kLoadLimitMs);
  const clicked = Date.now();
  await page.click('#video-save');
  return clicked;
}

// Follows a page until DONE(state), the guard, or a while after an error thrown in the
// page (the game stopped dead, which would otherwise be waited on to the guard; what the
// page shows after it is still looked at); resolves to what it saw:
// the last state, the longest gap between timers, and on the way the progress values,
// whether the panel said how far the video was, Cancel was shown, "Save as video" was.
async function follow(page, done, limitMs = kExportLimitMs) {
  const seen = {state: null, gap: 0, progress: new Set(), making: false, cancel: false, offered: false,
                thrownAt: null};
  const from = Date.now();
  const thrownBefore = page.thrown.length;
  for (;;) {
    const state = await exportState(page);
    if (state) {
      seen.state = state;
      seen.gap = Math.max(seen.gap, state.gap || 0);
      if (state.progress !== null) seen.progress.add(state.progress);
      seen.making = seen.making || /^Making the video: \d+ %$/.test(state.panel);
      seen.cancel = seen.cancel || state.cancel;
      seen.offered = seen.offered || state.offered;
      if (done(state)) return seen;
    }
    if (page.thrown.length > thrownBefore && seen.thrownAt === null) seen.thrownAt = Date.now();
    if (Date.now() - from > limitMs) return seen;
    if (seen.thrownAt !== null && Date.now() - seen.thrownAt > kAfterThrownMs) return seen;
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}
const ended = (state) => !!state.file || !!state.notice;
// Once the page has drawn COUNT display frames from now.
const displayFrames = (page, count) => page.evaluate((frames) => new Promise((resolve) => {
  const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
  next(frames);
}), count);
// What the page threw, for a check's detail.
const thrownIn = (page) => page.thrown.length ? `; the page threw: ${page.thrown.join(' | ')}` : '';

// The bytes of the blob behind HREF, out of the page in base64 pieces.
async function videoBytes(page, href) {
  const size = await page.evaluate(async (url) => {
    window.hollowVideoBytes = new Uint8Array(await window.hollowBlobs.get(url).arrayBuffer());
    return window.hollowVideoBytes.length;
  }, href);
  const pieces = [];
  for (let at = 0; at < size; at += kPieceBytes) {
    pieces.push(Buffer.from(await page.evaluate((from, length) => {
      const piece = window.hollowVideoBytes.subarray(from, from + length);
      const kChars = 0x8000;  // String.fromCharCode's arguments at once
      let text = '';
      for (let i = 0; i < piece.length; i += kChars) text += String.fromCharCode(...piece.subarray(i, i + kChars));
      return btoa(text);
    }, at, kPieceBytes), 'base64'));
  }
  return Buffer.concat(pieces);
}

// The desktop's checks of a video made elsewhere, on FILE made from DEMO, its pictures in CODEC.
function desktopChecks(file, demo, codec, scale) {
  const run = spawnSync(desktopVideoTests, ['--gtest_filter=PageVideo.*'], {
    encoding: 'utf8', maxBuffer: 64 * kMiB,
    env: {...process.env, HOLLOW_VIDEO_TO_CHECK: file, HOLLOW_VIDEO_DEMO: demo, HOLLOW_VIDEO_CODEC: codec,
          HOLLOW_VIDEO_SCALE: scale, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
  const output = `${run.stdout}${run.stderr}`;
  return {
    held: run.status === 0 && /\[ {2}PASSED {2}\] 1 test/.test(output) && !/\[ {2}SKIPPED \]/.test(output),
    said: output.split('\n').filter((line) => /Failure|Which is|Expected|frame \d|of \d|SKIPPED|PASSED/.test(line))
      .slice(0, 12).join(' | '),
  };
}

// Each part on its own: one that throws fails, and the rest go on.
async function part(what, run) {
  try {
    await run();
  } catch (error) {
    check(`${what}: the part runs to its end`, false, error.stack);
  }
}

const server = await serve(path.resolve(site));
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-video-'));
const browser = await launch({downloads});
const wholeLifePath = path.join(root, kWholeLife);
const wholeLife = fs.readFileSync(wholeLifePath);
try {
  // --- a browser without WebCodecs ---------------------------------------------------------
  await part('a browser without WebCodecs', async () => {
    const without = await openPage(browser, linkTo(server.url, wholeLife), {withoutCodecs: true});
    await until('the life to play', () => without.lines.includes('*** GAME BEGINS! ***'), kLoadLimitMs).catch(() => {});
    const unoffered = await follow(without, (state) => state.offered || state.frames >= kNoOfferFrames,
                                   kLoadLimitMs);
    check(`without WebCodecs the page plays the life and offers no video, ${kNoOfferFrames} frames into it`,
          without.lines.includes('*** GAME BEGINS! ***') && !!unoffered.state &&
          unoffered.state.frames >= kNoOfferFrames && !unoffered.offered,
          `"${unoffered.state ? unoffered.state.panel : ''}"; ${unoffered.state ? unoffered.state.frames : 0} frames`);
    await without.close();
  });
  // --- a link the reader refuses -----------------------------------------------------------
  await part('a link the reader refuses', async () => {
    // Its CRC-32 fails: the reader refuses it before anything plays.
    const flipped = Buffer.from(wholeLife);
    flipped[flipped.length >> 1] ^= 0x40;
    const unread = await openPage(browser, linkTo(server.url, flipped));
    const unreadSeen = await follow(unread, (state) => !!state.notice, kLoadLimitMs);
    check('a link the reader refuses offers no video, not even before its refusal',
          !!unreadSeen.state && !!unreadSeen.state.notice && !unreadSeen.offered,
          `"${unreadSeen.state ? unreadSeen.state.notice : ''}"${unreadSeen.offered ? '; "Save as video" was shown' : ''}`);
    await unread.close();
  });
  // --- the whole life made into a video, and a life's start into VP8 where VP9 is refused --
  // Both browsers have VP9: the page's fallback is made in Chromium alone, one more video,
  // of a life's first seconds.
  const lifeStartPath = path.resolve(outDir, 'life-start.demo');
  const videos = [{codec: 'vp9', scale: kDefaultScale, demoPath: wholeLifePath, what: 'the whole life'}];
  if (kBrowserName === 'chromium') {
    fs.mkdirSync(outDir, {recursive: true});
    const cut = spawnSync(path.join(path.dirname(desktopVideoTests), 'demo_tool'),
                          ['cut', path.join(root, kVp8Life), String(kVp8Seconds), lifeStartPath], {encoding: 'utf8'});
    if (cut.status !== 0) throw new Error(`demo_tool could not cut ${kVp8Life}: ${cut.stderr}`);
    videos.push({codec: 'vp8', refuseVp9: true, scale: kDefaultScale, demoPath: lifeStartPath,
                 what: `the life's first ${kVp8Seconds} s`});
  }
  for (const {codec, refuseVp9 = false, scale, demoPath, what: whose} of videos) {
    await part(`${whose} made into a ${codec} video`, async () => {
      const page = await openPage(browser, linkTo(server.url, fs.readFileSync(demoPath)), {refuseVp9});
      await until('"Save as video"', () => exportState(page).then((state) => state && state.save), kLoadLimitMs)
        .catch(() => {});
      const scales = await page.evaluate(() => {
        const select = document.getElementById('video-scale');
        return {values: [...select.options].map((option) => option.value), chosen: select.value};
      });
      const what = refuseVp9 ? ' (VP9 refused)' : '';
      check(`a linked life offers "Save as video", at 1x to 4x, 2x chosen${what}`,
            scales.values.join() === kScales.join() && scales.chosen === kDefaultScale,
            `${scales.values.join(', ')}; ${scales.chosen} chosen`);
      await page.select('#video-scale', scale);
      const clicked = await startExport(page);
      const made = await follow(page, ended);
      const wallMs = Date.now() - clicked;
      const state = made.state || {};
      check(`while it works the page says how far it is, its progress bar moves and Cancel is shown${what}`,
            made.making && made.progress.size >= 2 && made.cancel,
            `${made.progress.size} values of progress, from ${Math.min(...made.progress)} to ${Math.max(...made.progress)}`);
      const before = shownBeforeOffer(await page.evaluate(() => ({shown: window.hollowShown,
                                                                  bar: window.hollowShownBar()})));
      // Every text the panel was given is kept, however short a while it stood.
      const atTheEnd = before.said.filter(({bar}) => bar === 100).map((entry) => entry.said);
      check(`the progress bar stood at 100 as the page said "${kSaidAtTheEnd.join('", then "')}", ` +
            `before it offered "Save life.webm"${what}`,
            before.offered === 'Save life.webm' && atTheEnd.join('|') === kSaidAtTheEnd.join('|') &&
            before.said[before.said.length - 1].said === kSaidAtTheEnd[kSaidAtTheEnd.length - 1],
            `before the offer: ${before.said.slice(-3).map(({said, bar}) => `"${said}" at ${bar}`).join(', ')}; ` +
            `offered: ${before.offered}`);
      check(`the video is offered as life.webm, and the page says it is ready${what}`,
            !!state.file && state.file.download === 'life.webm' && state.file.href.startsWith('blob:') &&
            state.file.text === 'Save life.webm' && /^The video is ready: /.test(state.panel),
            (state.file ? `${state.file.download}, ${state.file.text}; "${state.panel}"` : `"${state.notice || state.panel}"`) +
            thrownIn(page));
      const said = state.progressSaid || {first: null, last: null};
      check(`the page has its turns all the while: the game made at most ${kMostPercentPerTurn} % of the life's ` +
            `pictures between two of them, from the first to the last${what}`,
            state.turns > 0 && said.first <= kMostPercentPerTurn && said.last === 100 &&
            state.mostPerTurn <= kMostPercentPerTurn,
            `${state.turns} turns of a ${kTurnTickMs} ms timer from ${said.first} % to ${said.last} %, ` +
            `at most ${state.mostPerTurn} % between two`);
      if (state.file) {
        const video = await videoBytes(page, state.file.href);
        fs.mkdirSync(outDir, {recursive: true});
        const file = path.resolve(outDir, `page-video-${kBrowserName}${refuseVp9 ? '-vp8' : ''}.webm`);
        fs.writeFileSync(file, video);
        figure(`${whose} to ${codec} video in ${(wallMs / 1000).toFixed(1)} s from the click, ` +
               `${video.length} bytes (${(video.length / kMiB).toFixed(2)} MiB) at ${scale}x; ` +
               `${state.turns} turns, the longest gap between ${kTurnTickMs} ms timers ${made.gap.toFixed(0)} ms, ` +
               'counting the page\'s load');
        const checked = desktopChecks(file, demoPath, codec, scale);
        check(`the page's ${codec} video holds to its demo as the desktop's do (PageVideo.HoldsToItsDemo)`,
              checked.held, checked.said);
      }
      check(`no console errors while the video was made${what}`, page.errors.length === 0, page.errors.join(' | '));
      await page.close();
    });
  }
  // --- stopped part way: by Escape, then by Cancel -----------------------------------------
  await part('stopped exports', async () => {
    const stops = [
      ['Escape', (stopping) => stopping.keyboard.press('Escape')],
      ['Cancel', (stopping) => stopping.click('#video-cancel')],
    ];
    for (const [how, stop] of stops) {
      const stopping = await openPage(browser, linkTo(server.url, wholeLife));
      await startExport(stopping);
      const under = await follow(stopping, (state) => ended(state) || state.progress >= kStopFromPercent);
      const at = under.state ? under.state.progress : null;
      await stop(stopping);
      const said = await follow(stopping, (state) => /stopped/i.test(state.notice || state.panel), kStopLimitMs);
      await displayFrames(stopping, kAfterStopFrames);
      const after = await exportState(stopping) || {};
      check(`${how} at ${at} % stops the export, the page says so, and nothing is offered`,
            at >= kStopFromPercent && !!said.state && /stopped/i.test(said.state.notice || said.state.panel) &&
            !said.state.file && !after.file && after.blobDownloads === 0,
            `"${said.state ? said.state.notice || said.state.panel : ''}"; ${after.blobDownloads} blob downloads` +
            thrownIn(stopping));
      await stopping.close();
    }
    check('no export downloaded anything unasked', fs.readdirSync(downloads).length === 0,
          fs.readdirSync(downloads).join(', '));
  });
  // --- a life that goes out of step in its video -------------------------------------------
  await part('a life out of step', async () => {
    // Out of step only at its end, where its score is not the one recorded: the whole
    // video is made before the refusal, as the desktop's is.
    const outOfStep = await openPage(browser, linkTo(server.url, fs.readFileSync(path.join(root, kOutOfStep))));
    await startExport(outOfStep);
    const refused = await follow(outOfStep, ended);
    const refusal = refused.state || {};
    check('a life that goes out of step is refused with the desktop\'s line, and no video offered',
          new RegExp(`^${kFacts.programName}: ${kLinkedName} went out of step at \\d\\d:\\d\\d\\.\\d{3} \\(frame \\d+\\)`)
            .test(refusal.notice || '') && !refusal.file && refusal.blobDownloads === 0,
          `"${refusal.notice || refusal.panel}"${thrownIn(outOfStep)}`);
    await outOfStep.close();
  });
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(downloads, {recursive: true, force: true});
}
console.log(`video (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
