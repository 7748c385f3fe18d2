// The screen kept awake while a life plays, or a kept life is watched: a life's
// stretches without a touch, and a watched life, which has none, are long enough for a
// phone to dim and lock. A life's begun and ended come from the game (Module.hollowLifeBegun and
// Module.hollowLifeEnded, web/platform/game/page_recorded_game.cpp); a watched life is
// the whole of its run. The browser gives the lock back while the page is hidden: it is
// asked for again when the page comes back, and given back when the life or the game
// ends. A browser without it, or one that refuses it (a saver of battery), plays the same.
(function() {
  var wakeLock = navigator.wakeLock;
  var wanted = false;
  var held = null;  // the lock the browser gave, until it is given back
  var asking = false;
  var ended = false;  // the game's run is over: nothing keeps the screen awake again

  function ask() {
    if (!wakeLock || !wanted || held || asking || document.visibilityState !== 'visible') return;
    asking = true;
    wakeLock.request('screen').then(function(lock) {
      asking = false;
      if (!wanted) return void lock.release().catch(function() {});
      held = lock;
      lock.addEventListener('release', function() { if (held === lock) held = null; });
    }, function() { asking = false; });
  }
  function keepAwake(on) {
    wanted = on && !ended;
    if (on) return ask();
    var lock = held;
    held = null;
    if (lock) lock.release().catch(function() {});
  }
  document.addEventListener('visibilitychange', ask);

  Module['hollowLifeBegun'] = function() { keepAwake(true); };
  Module['hollowLifeEnded'] = function() { keepAwake(false); };
  // A watched life from the moment its run has started (after main's first turn, which
  // may already have ended it: a demo refused).
  var watching = (Module['arguments'] || [])[0] === '--play';
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function() { if (watching) keepAwake(true); });
  // Whatever ends the game ends the life with it.
  ['onExit', 'onAbort'].forEach(function(name) {
    var plain = Module[name];
    Module[name] = function(what) {
      ended = true;
      keepAwake(false);
      if (plain) plain(what);
    };
  });
})();
