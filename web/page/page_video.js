// A life as a video, on the page: "Save as video" beside a kept or watched life, with the
// video's size to choose; the page reloads to make it (the game plays the life unseen at
// full speed as --video, web/platform/game/video_encoders.js encodes it), shows how far
// it has come with a way to stop it (Cancel or Escape), and offers the file as life.webm.
// Where the browser has no WebCodecs, nothing of this is shown.
var hollowVideoPage = (function() {
  var kMostScale = 4;  // larger videos than 3072x1920 are more than a page should hold
  var kFileName = 'life.webm';
  var kMegabyte = 1024 * 1024;
  var $ = function(id) { return document.getElementById(id); };
  var available = typeof VideoEncoder === 'function' && typeof AudioEncoder === 'function' &&
                  typeof OfflineAudioContext === 'function' && typeof WebMMuxer === 'object';

  var scales = $('video-scale');
  for (var scale = 1; scale <= kMostScale; scale++) {
    var choice = document.createElement('option');
    choice.value = String(scale);
    choice.textContent = hollowFacts.windowWidth * scale + 'x' + hollowFacts.windowHeight * scale;
    choice.selected = scale === hollowFacts.videoScale;
    scales.appendChild(choice);
  }

  // "Save as video" shown, calling SAVE with the scale chosen; or hidden.
  function offer(save) {
    $('video-offer').hidden = !available || !save;
    $('video-save').onclick = save ? function() { save(Number(scales.value)); } : null;
  }

  // The game's --video arguments for the demo at PATH at SCALE.
  function gameArguments(path, scale) {
    var asked = Math.floor(Number(scale));
    var chosen = asked >= 1 && asked <= kMostScale ? asked : hollowFacts.videoScale;
    return ['--video', path, kFileName, '--video-scale', String(chosen)];
  }

  function secondsText(ms) {
    var seconds = Math.round(ms / 1000);
    return Math.floor(seconds / 60) + ':' + String(seconds % 60).padStart(2, '0');
  }

  // While the video is made: its progress in TEXT's place, and CANCEL, which stops it
  // as Escape does. The file, once made, is offered; READY(text) says so.
  function follow(say, cancel, ready) {
    var made = null;
    document.body.classList.add('making-video');
    $('video-progress').hidden = false;
    $('video-cancel').hidden = false;
    $('video-cancel').onclick = cancel;
    say('Making the video: 0 %');
    var stages = {sounds: 'mixing its sounds', file: 'writing the file'};
    Module['hollowVideoProgress'] = function(percent, stage) {
      $('video-progress').value = percent;
      say(stages[stage] ? 'Making the video: ' + stages[stage] : 'Making the video: ' + percent + ' %');
    };
    Module['hollowVideoMade'] = function(file, name, lengthMs) {
      made = {file: file, name: name, lengthMs: lengthMs};
    };
    return {
      // The game has ended: the file offered, or false when none was made.
      end: function() {
        $('video-progress').hidden = true;
        $('video-cancel').hidden = true;
        document.body.classList.remove('making-video');
        if (!made) return false;
        var link = $('video-file');
        link.href = URL.createObjectURL(made.file);
        link.download = made.name;
        link.textContent = 'Save ' + made.name;
        link.hidden = false;
        ready('The video is ready: ' + made.name + ', ' + scales.options[scales.selectedIndex].text + ', ' +
              secondsText(made.lengthMs) + ', ' + (made.file.size / kMegabyte).toFixed(1) + ' MB.');
        link.focus();
        return true;
      }
    };
  }

  return {available: available, offer: offer, gameArguments: gameArguments, follow: follow,
          choose: function(scale) { scales.value = String(scale); }};
})();
