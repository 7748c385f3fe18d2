// Test page only: plays the replay named in the address (?replay=NAME) and keeps
// every printed line for the test to read (window.hollowTrace).
window.hollowTrace = {lines: [], exitCode: null};
Module['arguments'] = ['/replays/' + new URLSearchParams(location.search).get('replay') + '.replay'];
Module['print'] = function(line) { window.hollowTrace.lines.push(line); };
Module['printErr'] = function(line) { console.warn(line); };
Module['onExit'] = function(code) { window.hollowTrace.exitCode = code; };
