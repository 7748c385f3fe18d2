// The game's facts, as the build wrote them from the game's C++ (web/page/game_facts.cpp): the
// page's (the site's game_facts.js) and what the tests pin besides, such as the clock's
// marker corners (tests/support/clock_markers.h). The scripts run from the web build's
// node folder (tools/web.sh), beside which the build wrote them.
import fs from 'node:fs';

const kBuild = new URL('../', import.meta.url);
export const kFacts = JSON.parse(fs.readFileSync(new URL('test_facts.json', kBuild), 'utf8'));

// Where the clock's marker at POSITION is lit, its centre as [x, y].
export const markerCentre = (position) =>
  kFacts.markerCorners[position].map((corner) => corner + Math.floor(kFacts.markerSize / 2));
