// Figures for docs/PERFORMANCE.md: the time from opening the page to its first picture,
// plain and with a #life= link, and a picture of the page offering a life just lived.
//
//   node lives_figures.mjs SITE DEMO RUNS [PICTURE.png]
//
// The first picture is the first display frame whose canvas has a lit pixel, looked
// for on every display frame from the page's first script; the time is from the
// navigation's start. Runs alternate between the two, in fresh pages.
import fs from 'node:fs';
import path from 'node:path';
import {launch, serve, until} from './browser.mjs';
import {bornFromLoad, tap, titleTyped} from './game_pictures.mjs';

const [site, demoFile, runsText, picture] = process.argv.slice(2);
const runs = Number(runsText || 5);
const kLimitMs = 60000;
const kLifeLimitMs = 420000;  // a whole life on virtual time, loaded

function watchFirstPicture() {
  const look = () => {
    const canvas = document.getElementById('game');
    if (canvas) {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4 * 17)
        if (data[i] > 64 || data[i + 1] > 64 || data[i + 2] > 64) {
          window.hollowFirstPicture = performance.now();
          return;
        }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const demo = fs.readFileSync(demoFile);
const server = await serve(path.resolve(site));
const browser = await launch();
try {
  const times = {plain: [], link: []};
  for (let run = 0; run < runs; run++) {
    for (const [kind, url] of [['plain', server.url], ['link', `${server.url}#life=${demo.toString('base64url')}`]]) {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(watchFirstPicture);
      await page.goto(url);
      times[kind].push(await until('the first picture', () => page.evaluate(() => window.hollowFirstPicture), kLimitMs));
      await page.close();
    }
  }
  for (const [kind, values] of Object.entries(times))
    console.log(`${kind}: first picture median ${median(values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`link: ${server.url.length + '#life='.length + demo.toString('base64url').length} characters ` +
              `(${demo.length} bytes of demo, ${demo.toString('base64url').length} of base64url)`);

  if (picture) {
    // The page as a player meets it after a life of their own: pressed through LIFE and on
    // every little while, on virtual time (five minutes of life in seconds), the game back
    // at its title card when the ending has gone, the offer below.
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 640});
    const lines = [];
    page.on('console', (message) => lines.push(message.text()));
    await page.goto(server.url);
    await bornFromLoad(page, lines, kLimitMs);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'advance'});
    const offered = () => page.evaluate(() => document.body.classList.contains('offering'));
    await until('the offer', async () => (await offered()) || (await tap(page), false), kLifeLimitMs);
    await until('the title card typed again', () => titleTyped(page), kLimitMs);
    await page.screenshot({path: picture});
    console.log(`picture: ${picture} (${await page.evaluate(() => document.getElementById('life-text').textContent)})`);
  }
} finally {
  await browser.close();
  await server.close();
}
