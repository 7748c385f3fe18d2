// Before the game starts: its assets, one file (assets.pack, laid out as
// web/page/pack_assets.py says), into the in-memory file system under assets/ (the game
// reads them from there as from its folder on the desktop). The pack is checked
// whole first: a pack cut short, damaged or not this game's stops the page with a
// message naming what is wrong. A file the pack lacks is left out: the game then
// fails with its own ERROR line, which the page shows. Also the page's button:
// touch, mouse and gamepad press the same button as X does.
// Fetched at once, while the browser compiles the wasm; written out before main. It
// settles as {files} or {error}, never rejecting: the wasm may take longer than a bad
// pack, and a rejection nobody listens to yet is a page error of its own.
var hollowAssets = fetch('assets.pack').then(function(response) {
  if (!response.ok) throw new Error('assets.pack: ' + response.status);
  return response.arrayBuffer();
}).then(function(buffer) {
  return {files: hollowReadPack(new Uint8Array(buffer))};
}).catch(function(error) {
  return {error: error};
});

// The pack's files as [name, bytes], or an Error saying what is wrong with it.
function hollowReadPack(bytes) {
  var kMagic = hollowFacts.packFirstLine;
  var kNewline = 10;
  var text = function(from, to) { return new TextDecoder().decode(bytes.subarray(from, to)); };
  var lineEnd = function(from) { var at = bytes.indexOf(kNewline, from); return at < 0 ? bytes.length : at; };
  var fail = function(what) { throw new Error('assets.pack ' + what); };

  var at = lineEnd(0);
  if (text(0, at) !== kMagic) fail('is not this game\'s asset pack (it does not begin with "' + kMagic + '")');
  var index = [];
  var total = 0;
  for (;;) {
    var from = at + 1;
    if (from >= bytes.length) fail('is cut short: its index has no end');
    at = lineEnd(from);
    if (at === from) break;
    var line = text(from, at);
    var parts = /^(\d+) ([0-9a-f]{8}) (.+)$/.exec(line);
    if (!parts) fail('has a broken index line: "' + line + '"');
    var name = parts[3];
    if (/^\/|\\|(^|\/)\.\.?(\/|$)|\/$/.test(name) || index.some(function(file) { return file.name === name; }))
      fail('names a file it may not hold: "' + name + '"');
    index.push({name: name, size: Number(parts[1]), crc: parseInt(parts[2], 16)});
    total += Number(parts[1]);
  }
  // A name that is also another's folder could be written neither way round.
  var folders = {};
  index.forEach(function(file) {
    for (var slash = file.name.indexOf('/'); slash >= 0; slash = file.name.indexOf('/', slash + 1))
      folders[file.name.substring(0, slash)] = true;
  });
  index.forEach(function(file) {
    if (folders[file.name]) fail('names a file that is also a folder: "' + file.name + '"');
  });
  var data = at + 1;
  var end = 'END ' + index.length + ' ' + total + '\n';
  var whole = data + total + end.length;
  if (bytes.length < whole) fail('is cut short: ' + bytes.length + ' bytes of ' + whole);
  if (bytes.length > whole || text(data + total, whole) !== end) fail('does not end as its index says (damaged or mixed with another)');
  return index.map(function(file) {
    var blob = bytes.subarray(data, data + file.size);
    data += file.size;
    if (hollowCrc32(blob) !== file.crc) fail('is damaged: ' + file.name + ' fails its checksum');
    return [file.name, blob];
  });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('hollow-assets');
  hollowAssets.then(function(pack) {
    if (pack.error) {
      Module['hollowNotice']('The game could not load its files: ' + pack.error.message + '.', false);
      return;
    }
    pack.files.forEach(function(file) {
      var path = '/assets/' + file[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, file[1]);
    });
    removeRunDependency('hollow-assets');
  });
});

Module['postRun'] = Module['postRun'] || [];
(function() {
  // The game's key table's first of each, and its pad buttons (game_facts.js).
  var kButtonKey = hollowFacts.buttonKeys[0];
  var kQuitKey = hollowFacts.quitKeys[0];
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

  // A gamepad's buttons, as the desktop reads them, read every display frame: in the
  // browser's standard mapping the face buttons press and Back (Select) quits, so a
  // trigger never ends the game; a pad without it keeps its own numbering.
  var held = {};
  var poll = function() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = null;
    for (var i = 0; i < pads.length; i++) if (pads[i]) { pad = pads[i]; break; }
    var standard = !!pad && pad.mapping === 'standard';
    var buttons = standard ? hollowFacts.standardPadButtons : hollowFacts.padButtons;
    var quits = standard ? hollowFacts.standardPadQuitButtons : hollowFacts.padQuitButtons;
    var pressing = buttons.map(function(button) { return [button, kButtonKey]; });
    var quitting = quits.map(function(button) { return [button, kQuitKey]; });
    pressing.concat(quitting).forEach(function(map) {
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
