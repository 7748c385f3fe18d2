// Figures for docs/PERFORMANCE.md: each demo made into a video by the page's "Save as
// video", in the browser --browser names, at 2x: the time from the click to the file
// offered, the file's size and frames, and the longest the page went without answering a
// 10 ms timer while it worked. Run under `taskset -c 0,1` for the two-core figure (the
// browser's processes keep the node's processors).
//
//   node video_figures.mjs --browser=B SITE DEMO...
import {execSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, until} from './browser.mjs';
import {watchTurns} from './hostile_demos.mjs';

const [site, ...demos] = scriptArgs();
const kLimitMs = 20 * 60 * 1000;
const kTickMs = 10;
const kMegabyte = 1e6;

const server = await serve(site, Number(process.env.HOLLOW_WEB_PORT || 0));
console.log(`${kBrowserName}, ${execSync('nproc').toString().trim()} processors to use`);
console.log('demo                             seconds      MB  frames  longest gap');
for (const demo of demos) {
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-video-figures-'));
  const browser = await launch({downloads});
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchTurns, kTickMs);
    await page.goto(server.url + '#life=' + fs.readFileSync(demo).toString('base64url'));
    await page.waitForSelector('#video-save', {visible: true, timeout: 60000});
    const clicked = Date.now();
    await page.click('#video-save');
    // The gaps are counted from the video's first picture on: the page's loading before it
    // is the page's start, measured elsewhere.
    let counting = false;
    await until('the video', async () => {
      try {
        if (!counting && await page.$eval('#video-progress', (progress) => progress.value > 0))
          counting = await page.evaluate(() => { window.hollowLongestGap = 0; return true; });
        return await page.$eval('#video-file', (link) => !link.hidden) ||
               await page.$eval('#notice', (notice) => notice.style.display === 'block');
      } catch {
        return false;  // the page reloading
      }
    }, kLimitMs);
    const seconds = (Date.now() - clicked) / 1000;
    const gap = await page.evaluate(() => window.hollowLongestGap);
    await page.click('#video-file');
    const file = path.join(downloads, 'life.webm');
    await until('the download', () => fs.existsSync(file) && !fs.existsSync(file + '.part'), 30000);
    const frames = execSync(
      `ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets -of csv=p=0 '${file}'`)
      .toString().trim();
    console.log(`${path.basename(demo).padEnd(32)} ${seconds.toFixed(1).padStart(7)} ` +
                `${(fs.statSync(file).size / kMegabyte).toFixed(1).padStart(7)} ${frames.padStart(7)} ` +
                `${gap.toFixed(0).padStart(9)} ms`);
  } finally {
    await browser.close();
    fs.rmSync(downloads, {recursive: true, force: true});
  }
}
await server.close();
console.log('goals: at most 120 s on two processors, at most 15 MB at 2x');
