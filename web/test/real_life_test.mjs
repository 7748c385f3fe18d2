// A life lived in the shipped page on its real-time clock, with real key presses and
// Web Audio, kept by the page, downloaded, and held by the desktop's --check: every
// checkpoint, and the score the page showed.
//
//   node real_life_test.mjs SITE ROOT DESKTOP_GAME
//
// A life lasts its five minutes of game clock however it is played, so this takes about
// six minutes of real time, mostly waiting: tools/test.d/40-web.sh runs it beside the
// tests on virtual time. Every step waits on the game's own pictures and the page's
// panel, never on the wall clock, so a loaded machine only makes it slower: the title
// card typed whole, the clock's hand on LIFE, then a press every little while (what
// each press does is the game's business: the demo keeps it) until the page offers
// the life.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, until} from './browser.mjs';
import {bornFromLoad, pause, tap} from './game_pictures.mjs';

const [site, root, desktopGame] = scriptArgs();
// Guards only, which only a page that froze reaches: from the load to born is a few turns
// of the clock, a download a moment, a life about six minutes.
const kLoadLimitMs = 180000;
const kLifeLimitMs = 15 * 60 * 1000;
const kPressEveryMs = 250;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};
const panelText = (page) => page.evaluate(() => document.getElementById('life-text').textContent);

const server = await serve(path.resolve(site));
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-real-life-'));
const browser = await launch({downloads});
try {
  const page = await browser.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(server.url);
  await bornFromLoad(page, lines, kLoadLimitMs);
  const started = Date.now();
  let offered = null;
  let presses = 0;
  while (!offered && Date.now() - started < kLifeLimitMs) {
    await tap(page);
    presses++;
    await pause(kPressEveryMs);
    offered = /^Your last life: highest score (-?\d+)\.$/.exec(await panelText(page));
  }
  const minutes = ((Date.now() - started) / 60000).toFixed(1);
  check('a life lived in real time is offered when its ending has gone', !!offered,
        `${presses} presses in ${minutes} minutes; ${await panelText(page)}`);
  await page.click('#download-life');
  const file = path.join(downloads, 'life.demo');
  await until('the download', () => fs.existsSync(file) && fs.statSync(file).size > 0, kLoadLimitMs).catch(() => false);
  const score = offered ? offered[1] : 'none';
  const checked = spawnSync(desktopGame, ['--check', file], {
    cwd: root, encoding: 'utf8', env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}});
  check('the desktop\'s --check holds every checkpoint of the real-time life, with the page\'s score',
        checked.status === 0 && new RegExp(`: final score -?\\d+, highest ${score}; all \\d+ checkpoints held$`).test(checked.stdout.trim()),
        `${checked.stdout.trim()}${checked.stderr.trim()}; page: ${score}`);
  check('no console errors', errors.length === 0, errors.join(' | '));
} finally {
  await browser.close();
  await server.close();
  fs.rmSync(downloads, {recursive: true, force: true});
}
console.log(`real life (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
