// The page's pace, two sites side by side (for example the page before and after a
// change), loaded in turn in one browser so the machine's load falls on both alike.
//
//   node pace_ab.mjs SITE_A SITE_B
//
// For each, 6 loads: the title card typed, from its first character to its last, and the
// frame intervals over the 5 s after it (the game's frame ends are its sleeps), their mean
// and median. Compare the typing with the desktop's: frame_trace --title-pace.
import path from 'node:path';
import {launch, serve, until} from './browser.mjs';
import {kTitleFirstArea, kTitleLastArea} from './game_pictures.mjs';
import {watchSleeps, watchTitle} from './page_watches.mjs';

const roots = process.argv.slice(2);
const kLoads = 6;
const kIntervalsMs = 5000;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mean = (values) => values.reduce((sum, v) => sum + v, 0) / values.length;

const servers = await Promise.all(roots.map((root) => serve(path.resolve(root))));
const browser = await launch();
const out = roots.map(() => ({typed: [], means: [], medians: []}));
try {
  for (let i = 0; i < kLoads; i++) for (const [s, server] of servers.entries()) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchSleeps);
    await page.evaluateOnNewDocument(watchTitle, kTitleFirstArea, kTitleLastArea);
    await page.goto(server.url);
    const title = await until('the title card typed', () => page.evaluate(() =>
      window.hollowTitle.last !== undefined ? window.hollowTitle : null), 20000);
    await page.evaluate(() => { window.hollowSleeps = []; });
    await new Promise((resolve) => setTimeout(resolve, kIntervalsMs));
    const sleeps = await page.evaluate(() => window.hollowSleeps);
    await page.close();
    const intervals = sleeps.slice(1).map((t, k) => t - sleeps[k]);
    out[s].typed.push(title.last - title.first);
    out[s].means.push(mean(intervals));
    out[s].medians.push(median(intervals));
  }
} finally {
  await browser.close();
  for (const server of servers) await server.close();
}
for (const [s, root] of roots.entries()) {
  const {typed, means, medians} = out[s];
  const list = (values, digits) => values.map((v) => v.toFixed(digits)).join(' ');
  console.log(`${root}: title typed in ${list(typed, 0)} ms (median ${median(typed).toFixed(0)}); ` +
              `frame interval mean ${list(means, 2)} ms, median ${list(medians, 2)} ms`);
}
