// The page's start-up, two sites side by side (for example the page before and after
// a change), loaded in turn in one browser so the machine's load falls on both alike.
//
//   node startup_ab.mjs SITE_A SITE_B
//
// For each, 12 loads: navigation to the log's first line (the game's main), from there
// to "*** GAME BEGINS! ***" (its start-up), and navigation to the first draw on the
// page's canvas, timed as figures.mjs times it; medians, and every load's first draw.
import {launch, serve} from './browser.mjs';
const roots = process.argv.slice(2);
const servers = await Promise.all(roots.map(r => serve(r)));
const browser = await launch();
const out = roots.map(() => ({draw: [], main: [], startup: []}));
const kLoads = 12;
for (let i = 0; i < kLoads; i++) for (let s = 0; s < roots.length; s++) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.T = {};
    const proto = CanvasRenderingContext2D.prototype;
    for (const name of ['fillRect', 'drawImage', 'putImageData']) { const f = proto[name];
      proto[name] = function(...a) { if (!window.T.draw && this.canvas.isConnected) window.T.draw = performance.now(); return f.apply(this, a); }; }
    const log = console.log;
    console.log = function(...a) { if (!window.T.main) window.T.main = performance.now(); if (String(a[0]).includes('BEGINS')) window.T.begins = performance.now(); return log.apply(this, a); };
  });
  await page.goto(servers[s].url);
  await new Promise(r => setTimeout(r, 2000));  // start-up is over well within this
  const T = await page.evaluate(() => window.T);
  out[s].draw.push(T.draw); out[s].main.push(T.main); out[s].startup.push(T.begins - T.main);
  await page.close();
}
const med = (v) => [...v].sort((a, b) => a - b)[v.length >> 1].toFixed(0);
roots.forEach((r, s) => console.log(r, 'first draw median', med(out[s].draw), 'main', med(out[s].main), 'start-up', med(out[s].startup), 'draws', out[s].draw.map(x => x.toFixed(0)).join(' ')));
await browser.close(); for (const x of servers) await x.close();
