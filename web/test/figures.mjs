// The web figures of docs/PERFORMANCE.md, beside the floor page (web/bench/floor.cpp).
//
//   node figures.mjs WEB_BUILD [SECONDS] [SCREENSHOT.png]
//
// Download sizes; navigation to the first drawn frame (page and floor, 12 loads each,
// interleaved, medians); the title card's typing, from its first character to its last (the
// desktop's: frame_trace --title-pace); frame intervals over SECONDS of play (the game's frame
// ends are its sleeps); CPU time of the renderer over SECONDS of play against the floor page's
// blit-and-flip loop. With SCREENSHOT, also a picture of the page for the README.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launch, serve, until} from './browser.mjs';
import {kTitleFirstArea, kTitleLastArea} from './game_pictures.mjs';
import {watchSleeps, watchTitle} from './page_watches.mjs';

const [webBuild, secondsArg, screenshot] = process.argv.slice(2);
const seconds = Number(secondsArg || 60);
const kLoads = 12;
const site = path.join(webBuild, 'site');

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- download sizes -----------------------------------------------------------------
function files(dir) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) => entry.isDirectory()
    ? files(path.join(dir, entry.name)) : [path.join(dir, entry.name)]);
}
let raw = 0;
let gzipped = 0;
for (const file of files(site).sort()) {
  const bytes = fs.readFileSync(file);
  const packed = zlib.gzipSync(bytes, {level: 9}).length;
  raw += bytes.length;
  gzipped += packed;
  console.log(`size ${path.relative(site, file)}: ${(bytes.length / 1024).toFixed(1)} KB, gzip ${(packed / 1024).toFixed(1)} KB`);
}
console.log(`size total: ${(raw / 1024).toFixed(1)} KB, gzip ${(gzipped / 1024).toFixed(1)} KB`);

// The first draw onto the page's own canvas, timed from navigation.
function watchFirstDraw() {
  window.hollowFirstDraw = null;
  const note = function(original) {
    return function(...args) {
      if (window.hollowFirstDraw === null && this.canvas && this.canvas.isConnected)
        window.hollowFirstDraw = performance.now();
      return original.apply(this, args);
    };
  };
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['fillRect', 'drawImage', 'putImageData']) proto[name] = note(proto[name]);
}

function rendererCpuMs(browser) {
  // Every renderer of this browser (its profile is on their command lines; one page is
  // open at a time): user + system time.
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat, cmdline;
    try {
      stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    if (!cmdline.includes('--type=renderer') || !cmdline.includes(browser.profile)) continue;
    total += (Number(fields[11]) + Number(fields[12])) * 10;  // clock ticks of 10 ms
  }
  return total;
}

const server = await serve(path.resolve(webBuild));
const browser = await launch();
try {
  // --- first drawn frame ----------------------------------------------------------
  // Interleaved, page then floor page, so the machine's load falls on both alike.
  const pages = [['page', 'site/index.html'], ['floor page', 'web_floor.html']];
  const times = pages.map(() => []);
  for (let i = 0; i < kLoads; i++) {
    for (const [which, [, url]] of pages.entries()) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(watchFirstDraw);
      await page.goto(server.url + url);
      times[which].push(await until('a first frame', () => page.evaluate(() => window.hollowFirstDraw), 20000));
      await page.close();
    }
  }
  for (const [which, [label]] of pages.entries())
    console.log(`first frame ${label}: median ${median(times[which]).toFixed(0)} ms of ${times[which].map((t) => t.toFixed(0)).join(', ')}`);
  console.log(`first frame ratio: ${(median(times[0]) / median(times[1])).toFixed(2)}x`);

  // --- a minute of play: frame intervals and the renderer's CPU ---------------------
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchSleeps);
  await page.evaluateOnNewDocument(watchTitle, kTitleFirstArea, kTitleLastArea);
  await page.goto(server.url + 'site/index.html');
  const title = await until('the title card typed', () => page.evaluate(() =>
    window.hollowTitle.last !== undefined ? window.hollowTitle : null), 20000);
  console.log(`title card typed in ${(title.last - title.first).toFixed(0)} ms, first character to last`);
  await pause(500);  // the prompt
  if (screenshot) await page.screenshot({path: screenshot});
  await page.keyboard.press('x');
  const cpuStart = rendererCpuMs(browser);
  const playStart = Date.now();
  await page.evaluate(() => { window.hollowSleeps = []; });
  while (Date.now() - playStart < seconds * 1000) {
    await page.keyboard.down('x');
    await pause(60);
    await page.keyboard.up('x');
    await pause(440);
  }
  const cpuGame = rendererCpuMs(browser) - cpuStart;
  const sleeps = await page.evaluate(() => window.hollowSleeps);
  await page.close();
  const intervals = sleeps.slice(1).map((t, i) => t - sleeps[i]);
  console.log(`frame intervals over ${seconds} s: ${intervals.length} frames, median ${median(intervals).toFixed(2)} ms, ` +
              `p99 ${percentile(intervals, 0.99).toFixed(2)} ms, max ${Math.max(...intervals).toFixed(2)} ms`);

  const floor = await browser.newPage();
  await floor.goto(server.url + 'web_floor.html?loop');
  await pause(1000);
  const floorStart = rendererCpuMs(browser);
  await pause(seconds * 1000);
  const cpuFloor = rendererCpuMs(browser) - floorStart;
  await floor.close();
  console.log(`renderer CPU over ${seconds} s: page ${(cpuGame / 1000).toFixed(2)} s, floor page ` +
              `${(cpuFloor / 1000).toFixed(2)} s, ${(cpuGame / cpuFloor).toFixed(2)}x`);
} finally {
  await browser.close();
  await server.close();
}
