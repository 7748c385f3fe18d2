// The page's side of --video (web/platform/game/page_video.cpp): the browser's WebCodecs
// encode the pictures (VP9, or VP8 where VP9 is missing) at their times on the demo's
// clock; the sounds the game asked for are mixed offline at theirs (an
// OfflineAudioContext, from the same decoded sounds the page plays) and encoded as Opus;
// webm-muxer (the site's webm-muxer.js, from npm) writes the file in memory. The page
// hears how far it has come (Module.hollowVideoProgress) and gets the file
// (Module.hollowVideoMade).

mergeInto(LibraryManager.library, {
  // The encoder, the muxer, the last picture's planes, what waits to be muxed in the
  // pictures' order (a frame shown again waits for the frame before it) and what of it
  // the encoder has still to give, the bytes muxed, the sounds noted, the pictures
  // encoded, the demo's frames, and what went wrong.
  $hollowVideo: {encoder: null, muxer: null, target: null, config: null, planes: null, waiting: [], encoding: [],
                 bytes: 0, sounds: [], encoded: 0, frames: 0, percent: -1, problem: null},

  // VP9 first, then VP8; a quantizer per frame where the browser takes one, else a bit
  // rate ample for the blocks' sharp edges. Resolves with the config the browser takes.
  $hollowVideoConfig: function(width, height) {
    var kVp9Level4 = 'vp09.00.41.08', kVp9Level5 = 'vp09.00.50.08';
    var kLevel4MostPixels = 2228224;
    var kFallbackBitsPerPixel = 2;  // a second's bits for each pixel of the frame
    var vp9 = width * height <= kLevel4MostPixels ? kVp9Level4 : kVp9Level5;
    var tries = [];
    [[vp9, 'V_VP9'], ['vp8', 'V_VP8']].forEach(function(codec) {
      var base = {codec: codec[0], width: width, height: height, framerate: 1000 / 16,
                  latencyMode: 'realtime', hardwareAcceleration: 'prefer-software'};
      tries.push([Object.assign({bitrateMode: 'quantizer'}, base), codec[1]]);
      tries.push([Object.assign({bitrateMode: 'variable', bitrate: width * height * kFallbackBitsPerPixel}, base),
                  codec[1]]);
    });
    var next = function(at) {
      if (at >= tries.length) return Promise.resolve(null);
      return VideoEncoder.isConfigSupported(tries[at][0]).then(function(answer) {
        return answer.supported ? {encoder: tries[at][0], muxed: tries[at][1]} : next(at + 1);
      }, function() { return next(at + 1); });
    };
    return next(0);
  },

  // What waits in order goes to the muxer, up to the first frame still encoding.
  $hollowVideoMux__deps: ['$hollowVideo'],
  $hollowVideoMux: function() {
    var video = hollowVideo;
    while (video.waiting.length && video.waiting[0].data) {
      var entry = video.waiting.shift();
      video.muxer.addVideoChunkRaw(entry.data, entry.type, entry.timestamp, entry.meta);
      video.bytes += entry.data.byteLength;
    }
  },

  $hollowVideoFail__deps: ['$hollowVideo'],
  $hollowVideoFail: function(problem) {
    if (!hollowVideo.problem) hollowVideo.problem = String(problem && problem.message || problem);
  },

  $hollowVideoProgress__deps: ['$hollowVideo'],
  $hollowVideoProgress: function(percent, stage) {
    if (percent === hollowVideo.percent && !stage) return;
    hollowVideo.percent = percent;
    if (Module['hollowVideoProgress']) Module['hollowVideoProgress'](percent, stage || 'pictures');
  },

  hollow_video_begin__deps: ['$hollowVideo', '$hollowVideoConfig', '$hollowVideoMux', '$hollowVideoFail',
                             '$callUserCallback'],
  hollow_video_begin__async: true,
  hollow_video_begin: function(width, height, frames) {
    if (typeof VideoEncoder !== 'function' || typeof AudioEncoder !== 'function' ||
        typeof OfflineAudioContext !== 'function' || typeof WebMMuxer !== 'object') return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      var video = hollowVideo;
      var kRate = 48000, kChannels = 2;
      // The game resumes outside the promises, as from any of the page's callbacks: what it
      // throws (its exit, at the end) is its own, not a refusal here.
      Promise.all([hollowVideoConfig(width, height),
                   AudioEncoder.isConfigSupported({codec: 'opus', sampleRate: kRate, numberOfChannels: kChannels})])
        .then(function(answers) {
          var config = answers[0];
          if (!config || !answers[1].supported) return 0;
          video.config = config;
          video.frames = frames;
          video.target = new WebMMuxer.ArrayBufferTarget();
          video.muxer = new WebMMuxer.Muxer({
            target: video.target,
            video: {codec: config.muxed, width: width, height: height},
            audio: {codec: 'A_OPUS', sampleRate: kRate, numberOfChannels: kChannels},
            // The first picture is at the demo's first frame, a frame or so in.
            firstTimestampBehavior: 'permissive'
          });
          video.encoder = new VideoEncoder({
            output: function(chunk, meta) {
              var entry = video.encoding.shift();
              if (!entry) return hollowVideoFail('the encoder gave a frame not asked for');
              var data = new Uint8Array(chunk.byteLength);
              chunk.copyTo(data);
              entry.meta = meta;
              entry.type = chunk.type;
              entry.data = data;
              hollowVideoMux();
            },
            error: hollowVideoFail
          });
          video.encoder.configure(config.encoder);
          return 1;
        }).catch(function(error) {
          hollowVideoFail(error);
          return 0;
        }).then(function(begun) { callUserCallback(function() { wakeUp(begun); }); });
    });
  },

  hollow_video_picture__deps: ['$hollowVideo', '$hollowVideoFail', '$hollowVideoProgress', '$callUserCallback'],
  hollow_video_picture__async: true,
  hollow_video_picture: function(y, u, v, atMs, frame) {
    // Quality held: flat colours and sharp edges cost little (libvpx's 0-63 scale).
    var kQuantizer = 20;
    // A key frame at least this often, so a player can seek.
    var kKeyEveryFrames = 300;
    // Frames the encoder may hold before the game waits for it: the pictures are copied
    // as they come, so a slow encoder would otherwise hold the whole life.
    var kMostQueued = 4;
    var kLookAgainMs = 10;  // where an encoder says nothing as it takes a frame
    // Called again as the game resumes from a wait below: the wait's answer, nothing encoded twice.
    if (Asyncify.state === Asyncify.State.Rewinding) return Asyncify.handleSleep(function() {});
    var video = hollowVideo;
    var encoder = video.encoder;
    if (video.problem || encoder.state !== 'configured') return -1;
    var width = video.config.encoder.width, height = video.config.encoder.height;
    var lumaBytes = width * height, chromaBytes = lumaBytes / 4;
    video.planes = [y, u, v];  // the last picture's, unchanged until the next
    var from = Math.min(y, u, v);
    var to = Math.max(y + lumaBytes, u + chromaBytes, v + chromaBytes);
    var options = {keyFrame: video.encoded % kKeyEveryFrames === 0};
    if (video.config.encoder.bitrateMode === 'quantizer')
      options[video.config.muxed === 'V_VP9' ? 'vp9' : 'vp8'] = {quantizer: kQuantizer};
    try {
      var picture = new VideoFrame(HEAPU8.subarray(from, to), {
        format: 'I420', codedWidth: width, codedHeight: height, timestamp: atMs * 1000,
        layout: [{offset: y - from, stride: width}, {offset: u - from, stride: width / 2},
                 {offset: v - from, stride: width / 2}],
        // The planes are studio-range BT.601, as page_video's PicturePlanes makes them.
        colorSpace: {primaries: 'smpte170m', transfer: 'smpte170m', matrix: 'smpte170m', fullRange: false}
      });
      var entry = {timestamp: atMs * 1000, data: null};
      video.waiting.push(entry);
      video.encoding.push(entry);
      encoder.encode(picture, options);
      picture.close();
    } catch (error) {
      hollowVideoFail(error);
      return -1;
    }
    video.encoded++;
    hollowVideoProgress(Math.floor(100 * frame / Math.max(1, video.frames)));
    if (encoder.encodeQueueSize <= kMostQueued) return video.bytes;
    // Woken by the encoder taking a frame, or by a timer where it says nothing.
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = 0;
      var check = function() {
        if (!timer) return;  // woken already
        clearTimeout(timer);
        var failed = video.problem || encoder.state !== 'configured';
        if (!failed && encoder.encodeQueueSize > kMostQueued) {
          timer = setTimeout(check, kLookAgainMs);
          return;
        }
        timer = 0;
        encoder.removeEventListener('dequeue', check);
        callUserCallback(function() { wakeUp(failed ? -1 : video.bytes); });
      };
      encoder.addEventListener('dequeue', check);
      timer = setTimeout(check, kLookAgainMs);
    });
  },

  // The frame before, shown again: VP9's one-byte frame header "show the frame in
  // reference slot 0" (profile 0, show_existing_frame, slot 0), which the real-time
  // encoder refreshes with every frame it codes, as the desktop's video does. VP8 has
  // no such frame: its last picture, still in the planes, is encoded again, at little cost.
  hollow_video_repeat__deps: ['$hollowVideo', '$hollowVideoMux', '$hollowVideoProgress', 'hollow_video_picture'],
  hollow_video_repeat__async: true,
  hollow_video_repeat: function(atMs, frame) {
    var kShowLastFrame = 0x88;
    var video = hollowVideo;
    if (video.config.muxed !== 'V_VP9' || Asyncify.state === Asyncify.State.Rewinding)
      return _hollow_video_picture(video.planes[0], video.planes[1], video.planes[2], atMs, frame);
    if (video.problem) return -1;
    video.waiting.push({timestamp: atMs * 1000, type: 'delta', data: new Uint8Array([kShowLastFrame])});
    hollowVideoMux();
    hollowVideoProgress(Math.floor(100 * frame / Math.max(1, video.frames)));
    return video.bytes;
  },

  hollow_video_sound__deps: ['$hollowVideo', '$hollowSound'],
  hollow_video_sound: function(startMs, stopMs, sound, looping, volume) {
    var kPlaysOn = 0xFFFFFFFF;
    var decoded = hollowSound.sounds[sound];
    if (!decoded || !decoded.buffer) return;
    hollowVideo.sounds.push({startMs: startMs, stopMs: (stopMs >>> 0) === kPlaysOn ? null : stopMs >>> 0,
                             buffer: decoded.buffer, looping: !!looping, volume: volume});
  },

  // The sounds mixed in an OfflineAudioContext a stretch at a time: each stretch's
  // sounds join the mix as it pauses before it, and those that have ended leave it, so
  // the mix renders only what sounds (a life's thousand sounds in one graph took Chromium
  // half a minute). Resolves with the mix, an AudioBuffer.
  $hollowVideoMix__deps: ['$hollowVideo'],
  $hollowVideoMix: function(frames, rate, channels) {
    var kStretchSeconds = 2;
    var kEarlySeconds = 0.1;  // a stretch's sounds join a little before it, never late
    var kMixMaxVolume = 128;  // SDL_mixer's full volume
    var mix = new OfflineAudioContext(channels, frames, rate);
    var lengthSeconds = frames / rate;
    var notes = hollowVideo.sounds.slice().sort(function(a, b) { return a.startMs - b.startMs; });
    hollowVideo.sounds = [];
    var next = 0;
    var playing = [];  // [node, end in seconds or Infinity]
    var join = function(untilSeconds) {
      for (; next < notes.length && notes[next].startMs / 1000 < untilSeconds; next++) {
        var note = notes[next];
        var source = mix.createBufferSource();
        source.buffer = note.buffer;
        source.loop = note.looping;
        var out = source;
        if (note.volume !== kMixMaxVolume) {
          out = mix.createGain();
          out.gain.value = note.volume / kMixMaxVolume;
          source.connect(out);
        }
        out.connect(mix.destination);
        var startSeconds = note.startMs / 1000;
        source.start(startSeconds);
        var endSeconds = note.looping ? Infinity : startSeconds + note.buffer.duration;
        if (note.stopMs !== null) {
          source.stop(note.stopMs / 1000);
          endSeconds = Math.min(endSeconds, note.stopMs / 1000);
        }
        playing.push([out, endSeconds]);
      }
    };
    var leave = function(nowSeconds) {
      playing = playing.filter(function(each) {
        if (each[1] >= nowSeconds) return true;
        each[0].disconnect();
        return false;
      });
    };
    // A browser whose offline mix cannot pause (Firefox) has every sound in it at once.
    if (typeof mix.suspend !== 'function') {
      join(Infinity);
      return mix.startRendering();
    }
    join(kStretchSeconds);
    for (var stretch = 1; stretch * kStretchSeconds < lengthSeconds; stretch++) {
      (function(at) {
        mix.suspend(at - kEarlySeconds).then(function() {
          leave(mix.currentTime);
          join(at + kStretchSeconds);
          mix.resume();
        });
      })(stretch * kStretchSeconds);
    }
    return mix.startRendering();
  },

  hollow_video_finish__deps: ['$hollowVideo', '$hollowVideoMux', '$hollowVideoFail', '$hollowVideoProgress',
                              '$hollowVideoMix', '$hollowVideoDrop', '$callUserCallback'],
  hollow_video_finish__async: true,
  hollow_video_finish: function(lengthMs, name) {
    var kRate = 48000, kChannels = 2;
    var kAudioBitrate = 128000;
    var kPieceFrames = kRate / 10;  // the mix goes to the encoder a tenth of a second at a time
    var kYieldEveryPieces = 10;
    var video = hollowVideo;
    var named = UTF8ToString(name);
    return Asyncify.handleSleep(function(wakeUp) {
      var frames = Math.max(1, Math.round(lengthMs * kRate / 1000));
      var audio = null;
      video.encoder.flush().then(function() {
        video.encoder.close();
        hollowVideoMux();
        if (video.waiting.length) throw new Error('the encoder kept ' + video.waiting.length + ' frames');
        hollowVideoProgress(100, 'sounds');
        return hollowVideoMix(frames, kRate, kChannels);
      }).then(function(mixed) {
        hollowVideoProgress(100, 'file');
        audio = new AudioEncoder({
          output: function(chunk, meta) { video.muxer.addAudioChunk(chunk, meta); },
          error: hollowVideoFail
        });
        audio.configure({codec: 'opus', sampleRate: kRate, numberOfChannels: kChannels, bitrate: kAudioBitrate});
        var channels = [];
        for (var c = 0; c < kChannels; c++) channels.push(mixed.getChannelData(c));
        var encodePieces = function(from) {
          for (var pieces = 0; from < frames && pieces < kYieldEveryPieces; pieces++, from += kPieceFrames) {
            var length = Math.min(kPieceFrames, frames - from);
            var planes = new Float32Array(length * kChannels);
            for (var c = 0; c < kChannels; c++) planes.set(channels[c].subarray(from, from + length), c * length);
            var data = new AudioData({format: 'f32-planar', sampleRate: kRate, numberOfFrames: length,
                                      numberOfChannels: kChannels, timestamp: from * 1000000 / kRate, data: planes});
            audio.encode(data);
            data.close();
          }
          if (from >= frames) return audio.flush();
          // The page answers between pieces.
          return new Promise(function(resolve) { setTimeout(resolve, 0); }).then(function() { return encodePieces(from); });
        };
        return encodePieces(0);
      }).then(function() {
        audio.close();
        if (video.problem) throw new Error(video.problem);
        video.muxer.finalize();
        var file = new Blob([video.target.buffer], {type: 'video/webm'});
        hollowVideoDrop();
        if (Module['hollowVideoMade']) Module['hollowVideoMade'](file, named, lengthMs);
        return 1;
      }).catch(function(error) {
        if (audio && audio.state !== 'closed') audio.close();
        hollowVideoFail(error);
        hollowVideoDrop();
        return 0;
      }).then(function(made) { callUserCallback(function() { wakeUp(made); }); });
    });
  },

  // What went wrong, into the SIZE bytes at INTO as UTF-8, cut short to fit.
  hollow_video_problem__deps: ['$hollowVideo'],
  hollow_video_problem: function(into, size) {
    var bytes = new TextEncoder().encode(hollowVideo.problem || 'no reason given');
    var kept = bytes.subarray(0, Math.max(0, size - 1));
    HEAPU8.set(kept, into);
    HEAPU8[into + kept.length] = 0;
  },

  // The encoder closed and what it made let go.
  $hollowVideoDrop__deps: ['$hollowVideo'],
  $hollowVideoDrop: function() {
    var video = hollowVideo;
    if (video.encoder && video.encoder.state !== 'closed') video.encoder.close();
    video.encoder = video.muxer = video.target = video.planes = null;
    video.waiting = [];
    video.encoding = [];
    video.sounds = [];
  },

  hollow_video_drop__deps: ['$hollowVideoDrop'],
  hollow_video_drop: function() {
    hollowVideoDrop();
  },
});
