// Pause when away: the page's setting, kept in its storage, which the game reads each time
// it would stand still (Module.hollowPauseWhenAway), and the line that says it stands still.
(function() {
  var kSetting = 'hollow-pause-when-away';
  var box = document.getElementById('pause-away');
  var line = document.getElementById('paused');
  var kept = null;
  try { kept = localStorage.getItem(kSetting); } catch (e) {}  // storage refused: the default
  box.checked = kept !== 'off';
  Module['hollowPauseWhenAway'] = box.checked;
  box.addEventListener('change', function() {
    Module['hollowPauseWhenAway'] = box.checked;
    try { localStorage.setItem(kSetting, box.checked ? 'on' : 'off'); } catch (e) {}
    document.getElementById('game').focus();
  });
  Module['hollowStandingStill'] = function(still) { line.hidden = !still; };
  // A touch on the setting is the setting's, not the game's button (page_loader.js hears
  // touches on the whole document).
  ['touchstart', 'touchend', 'touchcancel'].forEach(function(type) {
    document.getElementById('away').addEventListener(type, function(event) { event.stopPropagation(); });
  });
})();
