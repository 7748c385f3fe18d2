// The player's sound beside the picture: the mute and the volume's steps, the same keys
// the game reads (M, - and =, from game_facts.js) pressed for the player. What is in force
// the game tells (Module.hollowSoundShown) as it starts and at each change; it keeps it in
// the page's storage itself (web/platform/game/page_settings.cpp).
(function() {
  var keys = hollowFacts.soundKeys;
  var control = document.getElementById('sound');
  var mute = document.getElementById('sound-mute');
  var quieter = document.getElementById('sound-down');
  var louder = document.getElementById('sound-up');
  var level = document.getElementById('sound-level');
  var canvas = document.getElementById('game');
  var press = function(code) {
    return function() {
      if (!window.Module || !Module['hollowKey']) return;
      Module['hollowKey'](code, true);
      Module['hollowKey'](code, false);
      canvas.focus();  // the keys go on reaching the game
    };
  };
  mute.addEventListener('click', press(keys.mute));
  quieter.addEventListener('click', press(keys.quieter));
  louder.addEventListener('click', press(keys.louder));
  Module['hollowSoundShown'] = function(step, muted, steps) {
    control.hidden = false;
    mute.textContent = muted ? 'Sound off' : 'Sound on';
    mute.setAttribute('aria-pressed', muted ? 'true' : 'false');
    level.textContent = step + '/' + steps;
    quieter.disabled = step <= 1;
    louder.disabled = step >= steps;
  };
})();
