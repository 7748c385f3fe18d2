// Before the game starts: its assets, one file (assets.pack, laid out as
// web/pack_assets.py says), into the in-memory file system under assets/ (the game
// reads them from there as from its folder on the desktop). A file the pack lacks is
// left out: the game then fails with its own ERROR line, which the page shows. Also
// the page's button: touch, mouse and gamepad press the same button as X does.
// Fetched at once, while the browser compiles the wasm; written out before main.
var hollowAssets = fetch('assets.pack').then(function(response) {
  if (!response.ok) throw new Error('assets.pack: ' + response.status);
  return response.arrayBuffer();
}).then(function(buffer) {
  var bytes = new Uint8Array(buffer);
  var end = 0;
  while (end + 1 < bytes.length && !(bytes[end] === 10 && bytes[end + 1] === 10)) end++;
  var lines = new TextDecoder().decode(bytes.subarray(0, end)).split('\n');
  var at = end + 2;
  return lines.map(function(line) {
    var space = line.indexOf(' ');
    var size = Number(line.substring(0, space));
    var file = [line.substring(space + 1), bytes.subarray(at, at + size)];
    at += size;
    return file;
  });
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('hollow-assets');
  hollowAssets.then(function(files) {
    files.forEach(function(file) {
      var path = '/assets/' + file[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, file[1]);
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
