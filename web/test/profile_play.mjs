// Where the page's time goes: Chromium's sampling profiler over a load (navigation to
// "*** GAME BEGINS! ***") and over SECONDS of play, self time by function, the
// largest first. For docs/PERFORMANCE.md's browser section.
//
//   node profile_play.mjs SITE [SECONDS]
import path from 'node:path';
import {launch, serve, until} from './browser.mjs';

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 20);
const kShown = 15;
const kSampleUs = 200;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Self time by "function (file)" from a CPU profile.
function selfTimes(profile) {
  const byNode = new Map(profile.nodes.map((node) => [node.id, node]));
  const totals = new Map();
  for (let i = 0; i < profile.samples.length; i++) {
    const frame = byNode.get(profile.samples[i]).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${frame.url ? path.basename(frame.url) : ''}`.trim();
    totals.set(name, (totals.get(name) || 0) + (profile.timeDeltas[i] || 0));
  }
  const all = [...totals.values()].reduce((a, b) => a + b, 0);
  return {all, rows: [...totals.entries()].sort((a, b) => b[1] - a[1]).slice(0, kShown)};
}
function print(label, {all, rows}) {
  console.log(`${label}: ${(all / 1000).toFixed(0)} ms sampled`);
  for (const [name, us] of rows)
    console.log(`  ${(us / 1000).toFixed(0).padStart(6)} ms ${(100 * us / all).toFixed(1).padStart(5)} %  ${name}`);
}

const server = await serve(path.resolve(site));
const browser = await launch();
try {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', {interval: kSampleUs});
  await cdp.send('Profiler.start');
  await page.goto(server.url);
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), 20000);
  print('load to the game\'s start', selfTimes((await cdp.send('Profiler.stop')).profile));

  await pause(3000);  // the title card
  await page.keyboard.press('x');
  await cdp.send('Profiler.start');
  const start = Date.now();
  while (Date.now() - start < seconds * 1000) {
    await page.keyboard.down('x');
    await pause(60);
    await page.keyboard.up('x');
    await pause(440);
  }
  print(`${seconds} s of play`, selfTimes((await cdp.send('Profiler.stop')).profile));
} finally {
  await browser.close();
  await server.close();
}
