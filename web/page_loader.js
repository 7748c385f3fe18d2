// Before the game starts: its assets, one file each as listed in assets.txt, into
// the in-memory file system under assets/ (the game reads them from there as from
// its folder on the desktop). A file that does not come is left out: the game then
// fails with its own ERROR line, which the page shows. Also the page's button:
// touch, mouse and gamepad press the same button as X does.
// Fetched at once, while the browser compiles the wasm; written out before main.
var hollowAssets = fetch('assets.txt').then(function(response) {
  if (!response.ok) throw new Error('assets.txt: ' + response.status);
  return response.text();
}).then(function(list) {
  var names = list.split('\n').filter(function(name) { return name.length > 0; });
  return Promise.all(names.map(function(name) {
    var url = 'assets/' + name.split('/').map(encodeURIComponent).join('/');
    return fetch(url).then(function(response) {
      if (!response.ok) {
        console.warn('missing asset ' + name + ' (' + response.status + ')');
        return null;
      }
      return response.arrayBuffer().then(function(bytes) { return [name, bytes]; });
    });
  }));
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('hollow-assets');
  hollowAssets.then(function(files) {
    files.forEach(function(file) {
      if (!file) return;
      var path = '/assets/' + file[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(file[1]));
    });
    removeRunDependency('hollow-assets');
  }, function(error) {
    Module['hollowNotice']('The game could not load its files: ' + error.message + '.', false);
  });
});

Module['postRun'] = Module['postRun'] || [];
(function() {
  var kButtonKey = 88;  // X
  var kQuitKey = 27;    // Escape
  var kPadButton = 0;
  var kPadQuit = 6;
  var press = function(key, down) { if (Module['hollowKey']) Module['hollowKey'](key, down); };

  // A touch anywhere: touching presses, lifting the last finger releases.
  document.addEventListener('touchstart', function(event) {
    if (event.target.tagName === 'BUTTON') return;
    event.preventDefault();
    if (event.touches.length === event.changedTouches.length) press(kButtonKey, true);
  }, {passive: false});
  var lift = function(event) {
    if (event.target.tagName === 'BUTTON') return;
    event.preventDefault();
    if (event.touches.length === 0) press(kButtonKey, false);
  };
  document.addEventListener('touchend', lift, {passive: false});
  document.addEventListener('touchcancel', lift, {passive: false});

  // The mouse's main button over the picture.
  var mouseHeld = false;
  Module['canvas'].addEventListener('mousedown', function(event) {
    if (event.button !== 0) return;
    mouseHeld = true;
    press(kButtonKey, true);
  });
  window.addEventListener('mouseup', function(event) {
    if (event.button !== 0 || !mouseHeld) return;
    mouseHeld = false;
    press(kButtonKey, false);
  });

  // A gamepad's buttons 0 and 6, as on the desktop, read every display frame.
  var held = {};
  var poll = function() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; i < pads.length; i++) if (pads[i]) { pad = pads[i]; break; }
    [[kPadButton, kButtonKey], [kPadQuit, kQuitKey]].forEach(function(map) {
      var down = !!(pad && pad.buttons[map[0]] && pad.buttons[map[0]].pressed);
      if (down !== !!held[map[0]]) {
        held[map[0]] = down;
        press(map[1], down);
      }
    });
    requestAnimationFrame(poll);
  };
  window.addEventListener('gamepadconnected', function() { requestAnimationFrame(poll); }, {once: true});
})();
