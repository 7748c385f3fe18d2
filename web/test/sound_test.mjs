// The player's sound in the shipped page, as a player meets it: the keys M, - and = and
// the control beside the picture turn the game's mixer and never reach the game (the title
// card, typed, waits for the button, and is still there once the game has run frames past
// them); what they set is kept in the page's storage, and the page loaded again starts from
// it, its mixer's gains with it; a kept text that is not the game's is refused in one line
// on the console, and the sound plays at its defaults.
//
//   node sound_test.mjs SITE
import path from 'node:path';
import {kBrowserName, launch, scriptArgs, serve, until} from './browser.mjs';
import {kFacts} from './game_facts.mjs';
import {onClock, tap, titleTyped} from './game_pictures.mjs';
import {watchSleeps} from './page_watches.mjs';

const [site] = scriptArgs();
// Guards only, which only a page that froze reaches.
const kPictureLimitMs = 120000;
// The game's own frames after the keys: a key that reached the button would have moved the
// typed title on to the clock within one.
const kFramesPastTheKeys = 30;
const kChannels = 8;  // SDL_mixer's, which the page's mixer keeps
const kStorageKey = 'hollow-orchard.settings';
const kRefused = `${kFacts.programName}: the page's storage (${kStorageKey}) `;

let failed = 0;
const check = (what, ok, detail = '') => {
  console.log(`${ok ? 'PASS' : 'FAIL'} (${kBrowserName}): ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failed++;
};

// What the control shows, the mixer's gain on each channel, and what the page keeps.
const soundOf = (page) => page.evaluate((channels, key) => ({
  shown: !document.getElementById('sound').hidden,
  mute: document.getElementById('sound-mute').textContent,
  level: document.getElementById('sound-level').textContent,
  gains: Array.from({length: channels}, (_, i) => hollowSound.gains[i]),
  kept: localStorage.getItem(key),
}), kChannels, kStorageKey);
const kShownKept = 60;  // of what is kept, the most said
const shownKept = (kept) => kept === null ? 'nothing' :
  JSON.stringify(kept.slice(0, kShownKept)) + (kept.length > kShownKept ? `... (${kept.length})` : '');
const said = (sound) => `${sound.mute}, ${sound.level}, gains ${sound.gains.join(' ')}, kept ${shownKept(sound.kept)}`;
const everyGain = (sound, gain) => sound.gains.every((each) => each === gain);
const showing = (page, mute, level) => until(`the control to show ${mute}, ${level}`, async () => {
  const sound = await soundOf(page);
  return sound.shown && sound.mute === mute && sound.level === level && sound;
}, kPictureLimitMs).catch(() => soundOf(page));

// The page loaded (again), its console from then on in LINES.
async function load(page, lines, again) {
  lines.length = 0;
  if (again) await page.reload();
  else await page.goto(page.siteUrl);
  await until('the game to begin', () => lines.includes('*** GAME BEGINS! ***'), kPictureLimitMs);
}

const browser = await launch();
const server = await serve(path.resolve(site));
try {
  const page = await browser.newPage();
  page.siteUrl = server.url;
  const lines = [];
  const errors = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.evaluateOnNewDocument(watchSleeps);
  await load(page, lines, false);
  await until('the title card to be typed', () => titleTyped(page), kPictureLimitMs);
  const first = await showing(page, 'Sound on', `${kFacts.soundSteps}/${kFacts.soundSteps}`);
  check('the control shows the sound whole on a first visit, nothing kept',
        first.shown && everyGain(first, 1) && first.kept === null, said(first));

  // M and - from the keyboard, then the control's own step down.
  await tap(page, 'm');
  await tap(page, 'Minus');
  await page.click('#sound-down');
  const turned = await showing(page, 'Sound off', `3/${kFacts.soundSteps}`);
  check('M, - and the control\'s step down mute the mixer and keep it',
        everyGain(turned, 0) && turned.kept === 'volume 3\nmuted yes\n', said(turned));
  const sleeps = await page.evaluate(() => window.hollowSleeps.length);
  await until('the game\'s frames past the keys',
              () => page.evaluate((n) => window.hollowSleeps.length >= n, sleeps + kFramesPastTheKeys), kPictureLimitMs);
  check('the sound keys never reach the game: the typed title still waits for the button',
        await titleTyped(page) && !(await onClock(page)));
  await tap(page, 'x');
  check('X is still the button', await until('the clock', () => onClock(page), kPictureLimitMs).catch(() => false));

  // A restart: the page loaded again starts from what it kept.
  await load(page, lines, true);
  const kept = await showing(page, 'Sound off', `3/${kFacts.soundSteps}`);
  check('loaded again, the game starts muted at the kept step', kept.shown && everyGain(kept, 0), said(kept));
  await page.click('#sound-mute');
  await tap(page, 'Equal');
  const unmuted = await showing(page, 'Sound on', `4/${kFacts.soundSteps}`);
  check('unmuted and a step up, the mixer plays at half', everyGain(unmuted, 0.5) &&
        unmuted.kept === 'volume 4\nmuted no\n', said(unmuted));
  check('nothing said of settings the game kept itself', !lines.some((line) => line.startsWith(kRefused)),
        lines.filter((line) => line.startsWith(kRefused)).join(' | '));

  // Whatever else is kept there is refused in one line, and the defaults used.
  const hostile = [
    ['another program\'s text', '<script>volume=9</script>', 'is not a sound setting'],
    ['a volume past the loudest', 'volume 9\n', `is not a volume from 1 to ${kFacts.soundSteps}`],
    ['a megabyte', 'volume 3\n'.repeat(100000), 'is too long'],
  ];
  for (const [what, text, why] of hostile) {
    await page.evaluate((key, value) => localStorage.setItem(key, value), kStorageKey, text);
    await load(page, lines, true);
    const refused = await showing(page, 'Sound on', `${kFacts.soundSteps}/${kFacts.soundSteps}`);
    const refusals = lines.filter((line) => line.startsWith(kRefused));
    check(`${what} kept is refused in one line and the sound plays at its defaults`,
          everyGain(refused, 1) && refusals.length === 1 && refusals[0].includes(why) &&
          refusals[0].endsWith('; the sound plays at its defaults'), `${said(refused)}; ${refusals.join(' | ')}`);
  }
  check('no console errors', errors.length === 0, errors.join(' | '));
  await page.close();
} finally {
  await browser.close();
  await server.close();
}
console.log(`sound (${kBrowserName}): ${failed ? `${failed} FAILED` : 'all passed'}`);
process.exit(failed ? 1 : 0);
