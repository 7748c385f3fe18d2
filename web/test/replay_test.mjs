// The same game: every committed replay, played by the web build on the virtual
// clock, gives the desktop build's outcome (its .expected) and the desktop's pixels
// in every frame; so does every demo the desktop recorded (tests/recordings/demos), played
// through its seams.
//
//   node replay_test.mjs WEB_BUILD DESKTOP_TRACES REPLAYS [NAME...]
//
// WEB_BUILD holds frame_trace.html and its files; DESKTOP_TRACES holds NAME.txt,
// the desktop frame_trace's output for each replay, and demo-NAME.txt for each demo
// to play (named demo:NAME).
import fs from 'node:fs';
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, until} from './browser.mjs';

const [webBuild, desktopTraces, replays, ...only] = scriptArgs();
const kDemo = 'demo:';
const names = only.length ? only : fs.readdirSync(desktopTraces)
  .filter((file) => /^demo-.*\.txt$/.test(file)).map((file) => kDemo + file.slice(5, -4))
  .concat(fs.readdirSync(replays)
    .filter((file) => file.endsWith('.replay')).map((file) => file.slice(0, -7)))
  // The longest in virtual time first, so the two pages finish close together.
  .sort((a, b) => virtualLength(b) - virtualLength(a));
function virtualLength(name) {
  if (name.startsWith(kDemo)) return Infinity;  // a whole life played for real
  const end = /^end (\d+)/m.exec(fs.readFileSync(path.join(replays, `${name}.replay`), 'utf8'));
  return end ? Number(end[1]) : 0;
}
const kTraceLine = /^(frame|frames|screen|final|log) /;
// A guard only: the page plays on, giving the browser a turn every second of game, for as
// long as the machine needs (the longest took 459 s at a load average of 10 on 2 cores).
const kReplayLimitMs = 15 * 60 * 1000;

const server = await serve(path.resolve(webBuild));
// Two pages at once, each in a browser of its own: each replay is a game process of its
// own, and a page is never a tab behind another (Firefox runs a hidden tab's timers a
// second apart, and may give two pages of one site one process).
const kPages = 2;
const browsers = await Promise.all(Array.from({length: kPages}, () => launch()));
let failed = 0;
async function play(browser, name) {
  {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
    const started = Date.now();
    const demo = name.startsWith(kDemo);
    const query = demo ? `demo=${encodeURIComponent(name.slice(kDemo.length))}` : `replay=${encodeURIComponent(name)}`;
    await page.goto(`${server.url}frame_trace.html?${query}`);
    let trace;
    try {
      trace = await until(`${name} to finish`, () => page.evaluate(() =>
        window.hollowTrace && window.hollowTrace.exitCode !== null ? window.hollowTrace : null),
      kReplayLimitMs);
    } catch (error) {
      console.log(`FAIL (${kBrowserName}): ${name}: ${error.message}`);
      failed++;
      await page.close();
      return;
    }
    await page.close();
    const web = trace.lines.filter((line) => kTraceLine.test(line));
    const traceName = demo ? `demo-${name.slice(kDemo.length)}` : name;
    const desktop = fs.readFileSync(path.join(desktopTraces, `${traceName}.txt`), 'utf8')
      .split('\n').filter((line) => kTraceLine.test(line));
    // A demo's outcome is its pixels: its checkpoints and score are --check's.
    const expected = demo ? [] : fs.readFileSync(path.join(replays, `${name}.expected`), 'utf8')
      .split('\n').filter((line) => line.length);
    const outcome = web.filter((line) => !line.startsWith('frame'));
    const problems = [];
    if (trace.exitCode !== 0) problems.push(`exit code ${trace.exitCode}`);
    const firstDifference = (want, got) => {
      for (let i = 0; i < Math.max(want.length, got.length); i++)
        if (want[i] !== got[i]) return `expected: ${want[i] ?? '(nothing)'}\n     got: ${got[i] ?? '(nothing)'}`;
      return '';
    };
    const outcomeDifference = firstDifference(expected, outcome.filter((l) => !l.startsWith('frames ')));
    if (outcomeDifference) problems.push(`outcome differs from ${name}.expected:\n${outcomeDifference}`);
    const frameDifference = firstDifference(desktop, web);
    if (frameDifference) problems.push(`differs from the desktop:\n${frameDifference}`);
    const frames = web.filter((line) => line.startsWith('frame ')).length;
    const seconds = ((Date.now() - started) / 1000).toFixed(1);
    if (problems.length) {
      failed++;
      console.log(`FAIL (${kBrowserName}): ${name} (${frames} frames, ${seconds} s): ${problems.join('\n')}`);
    } else {
      console.log(`PASS (${kBrowserName}): ${name}: outcome and ${frames} frames equal the desktop's (${seconds} s)`);
    }
  }
}
try {
  const queue = [...names];
  await Promise.all(browsers.map(async (browser) => {
    while (queue.length) await play(browser, queue.shift());
  }));
} finally {
  await Promise.all(browsers.map((browser) => browser.close()));
  await server.close();
}
process.exit(failed ? 1 : 0);
