// Figures for docs/PERFORMANCE.md on what strangers' demos cost the page:
//
//   node hostile_figures.mjs SITE DEMO FAR_DEMO [SECONDS]
//
// - the tab's peak memory while it refuses a 4 MiB file of deflated zeros (DEMO's header
//   around it), against refusing a file of a few bytes (the reload and the game's start
//   cost the same): the most resident memory any of the browser's processes ever held
//   (VmHWM, from /proc), each in a fresh browser;
// - while a demo whose LIFE card is far in (FAR_DEMO, by link) catches up, the longest
//   time between two runs of a 10 ms timer over SECONDS (default 20), and the time from
//   Escape to the page saying the playback stopped.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launch, serve, until} from './browser.mjs';
import {kFileLimit, kPayloadLimit, packedOf, reframed, watchTurns, zeroBomb} from './hostile_demos.mjs';

const [site, demoFile, farFile, secondsText] = process.argv.slice(2);
const kWatchMs = Number(secondsText || 20) * 1000;
const kLimitMs = 60000;
const kGapTickMs = 10;
const kKiB = 1024;

const noticeText = (page) => page.evaluate(() => {
  const notice = document.getElementById('notice');
  return notice.style.display === 'block' ? notice.textContent : '';
}).catch(() => '');

// The most any process of BROWSER has held resident, in MiB.
function peakMiB(browser) {
  const pids = [];
  const queue = [browser.process().pid];
  while (queue.length) {
    const pid = queue.shift();
    pids.push(pid);
    try {
      queue.push(...execFileSync('pgrep', ['-P', String(pid)], {encoding: 'utf8'}).split('\n').filter(Boolean).map(Number));
    } catch (error) {}  // no children
  }
  let most = 0;
  for (const pid of pids) {
    try {
      const hwm = /VmHWM:\s+(\d+) kB/.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (hwm) most = Math.max(most, Number(hwm[1]));
    } catch (error) {}  // gone
  }
  return most / kKiB;
}

const server = await serve(path.resolve(site));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-hostile-'));
try {
  // Each file chosen with the file button in a fresh browser, once the game has begun.
  const demo = fs.readFileSync(demoFile);
  const bomb = reframed(demo, await zeroBomb(kFileLimit - demo.length + packedOf(demo).length), kPayloadLimit);
  for (const [name, bytes] of [['junk.demo', Buffer.from('not a demo\n')], ['zeros.demo', bomb]]) {
    const file = path.join(work, name);
    fs.writeFileSync(file, bytes);
    const browser = await launch();
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(server.url);
    await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), kLimitMs);
    const plain = peakMiB(browser);
    const chosen = Date.now();
    await (await page.$('#life-file')).uploadFile(file);
    const shown = await until('a refusal', () => noticeText(page), kLimitMs);
    const took = Date.now() - chosen;
    const after = peakMiB(browser);
    console.log(`${name} (${bytes.length} bytes): "${shown}" after ${took} ms; peak ${after.toFixed(1)} MiB, ` +
                `${plain.toFixed(1)} MiB once the game had begun (+${(after - plain).toFixed(1)} MiB)`);
    await browser.close();
  }

  // The far LIFE card by link, on the real clock.
  {
    const far = fs.readFileSync(farFile);
    const browser = await launch();
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchTurns, kGapTickMs);
    await page.goto(`${server.url}#life=${far.toString('base64url')}`);
    const said = await until('the catch-up said', () => page.evaluate(() =>
      /^Finding the LIFE card/.test(document.getElementById('life-text').textContent) &&
      document.getElementById('life-text').textContent), kLimitMs);
    await page.evaluate(() => { window.hollowLongestGap = 0; });
    await new Promise((resolve) => setTimeout(resolve, kWatchMs));
    const gap = await page.evaluate(() => window.hollowLongestGap);
    const now = await page.evaluate(() => document.getElementById('life-text').textContent);
    const escaped = Date.now();
    await page.keyboard.press('Escape');
    const ended = await until('the playback to stop', () => noticeText(page), kLimitMs);
    console.log(`far LIFE card (${far.length} bytes, link ${far.toString('base64url').length} characters): ` +
                `"${said}" ... "${now}"; longest gap between ${kGapTickMs} ms timers over ` +
                `${kWatchMs / 1000} s: ${gap.toFixed(1)} ms; Escape to "${ended}": ${Date.now() - escaped} ms`);
    await browser.close();
  }
} finally {
  await server.close();
  fs.rmSync(work, {recursive: true, force: true});
}
