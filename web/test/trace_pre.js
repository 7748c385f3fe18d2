// Test page only: plays the replay named in the address (?replay=NAME), or the demo
// (?demo=NAME), and keeps every printed line for the test to read (window.hollowTrace).
window.hollowTrace = {lines: [], exitCode: null};
(function() {
  var query = new URLSearchParams(location.search);
  Module['arguments'] = query.has('demo') ? ['--demo', '/demos/' + query.get('demo') + '.demo']
                                          : ['/replays/' + query.get('replay') + '.replay'];
})();
Module['print'] = function(line) { window.hollowTrace.lines.push(line); };
Module['printErr'] = function(line) { console.warn(line); };
Module['onExit'] = function(code) { window.hollowTrace.exitCode = code; };
