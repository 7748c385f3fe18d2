// Sizes the picture to the largest that fits, whole-number scales when one fits, and
// shows the game's end or a failure to start instead of a dead canvas.
(function() {
  var kWidth = 768, kHeight = 480;
  var kHintRoom = 32;  // px below the picture that the hint needs
  var kPanelRoom = 72;  // px below the picture that the lives panel needs, when shown
  var canvas = document.getElementById('game');
  var root = document.documentElement;
  function fit() {
    var panel = document.body.classList.contains('offering') ? kPanelRoom : 0;
    root.style.setProperty('--panel-room', panel + 'px');
    var width = root.clientWidth, height = root.clientHeight - panel;
    var scale = Math.min(width / kWidth, height / kHeight);
    if (scale >= 1) scale = Math.floor(scale);
    var shown = Math.floor(kHeight * scale);
    root.style.setProperty('--game-width', Math.floor(kWidth * scale) + 'px');
    root.style.setProperty('--game-height', shown + 'px');
    // A phone held upright shows the picture the whole width, and asks to be turned.
    document.body.classList.toggle('upright', height > width && scale < 1);
    document.body.classList.toggle('cramped', (height - shown) / 2 < kHintRoom);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  document.addEventListener('fullscreenchange', fit);
  window.hollowFit = fit;
  fit();
  canvas.focus();  // keys reach the game without a click where the browser allows it
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

  // Fullscreen, where the browser has it, turned sideways where it lets a page ask.
  var button = document.getElementById('fullscreen');
  if (root.requestFullscreen && document.fullscreenEnabled !== false) {
    button.hidden = false;
    button.addEventListener('click', function() {
      canvas.focus();
      if (document.fullscreenElement) return void document.exitFullscreen().catch(function() {});
      root.requestFullscreen({navigationUI: 'hide'}).then(function() {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function() {});
    });
  }

  // Offline after one visit, and on a home screen (web/page/site/service_worker.js). A host
  // that allows no worker (a portal's frame, a file) plays the same without.
  // Registered a while after the page has loaded: its fetches and hashing then take no
  // time from the game's start or the title card's typing.
  var kWorkerDelayMs = 4000;
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      setTimeout(function() { navigator.serviceWorker.register('sw.js').catch(function() {}); },
                 kWorkerDelayMs);
    });
  }

  function notice(text, offerAgain) {
    document.getElementById('notice-text').textContent = text;
    document.getElementById('again').hidden = !offerAgain;
    document.getElementById('notice').style.display = 'block';
    document.getElementById('hint').style.display = 'none';
    if (offerAgain) document.getElementById('again').focus();
  }
  // A new game: the page's own address, without a life to play.
  document.getElementById('again').addEventListener('click', function() { location.href = location.href.split('#')[0]; });

  var errors = [];
  window.Module = {
    canvas: canvas,
    print: function(line) {
      console.log(line);
      if (/^ERROR:/.test(line)) errors.push(line);
    },
    printErr: function(line) { console.warn(line); },
    hollowNotice: notice,
    onExit: function(code) {
      if (code === 0) notice('The game has ended.', true);
      else notice('The game could not start. ' + (errors[0] || ('Exit code ' + code + '.')), true);
    },
    onAbort: function(what) {
      notice('The game stopped: ' + what + '. ' + (errors[0] || ''), true);
    }
  };
  // A file of the page itself that did not come (the script or the wasm).
  window.addEventListener('error', function(event) {
    var url = event.target && (event.target.src || event.target.href);
    if (url) notice('The game could not load ' + url + '.', false);
  }, true);
  if (typeof WebAssembly !== 'object') {
    notice('This browser cannot run the game: it has no WebAssembly.', false);
  }
})();
