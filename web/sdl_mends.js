// Mends to Emscripten's SDL 1.2 emulation (library_sdl.js), linked after it so each
// definition here replaces the emulation's. Every mend names the fault it fixes and
// the test that would catch its return: the web tests (tools/test.d/40-web.sh,
// web/test/) compare every frame of the committed replays with the desktop build's
// pixels, play the page in real time, and load a site with an asset missing.

mergeInto(LibraryManager.library, {
  // Installed once at start-up (the mends the game calls first depend on it).
  $hollowMends__deps: ['$SDL', '$hollowRequire', '$Asyncify', '$Browser'],
  $hollowMends__postset: 'hollowMends();',
  $hollowMends: function() {
    // What the mends below take from the emulation, checked before any is used: in
    // another Emscripten a renamed field would otherwise fail late or silently.
    ['allocateChannels', 'openAudioContext', 'playWebAudio', 'pauseWebAudio',
     'receiveEvent'].forEach(function(name) {
      hollowRequire('SDL.' + name, typeof SDL[name] === 'function');
    });
    [['events', 'object'], ['rwops', 'object'], ['audios', 'object'],
     ['fonts', 'object'], ['channelMinimumNumber', 'number']].forEach(function(field) {
      hollowRequire('SDL.' + field[0], typeof SDL[field[0]] === field[1] && SDL[field[0]] !== null);
    });
    // A sound is handed to the emulation's player as an object the mends make
    // (hollowPlayIndex, Mix_LoadWAV_RW): the player must still read it by these names.
    var player = String(SDL.playWebAudio);
    ['audio.resource.webAudio', 'decodedBuffer', 'onDecodeComplete', 'onended', 'audio.loop',
     'audio.volume', 'audio.currentPosition', 'SDL.audioContext'].forEach(function(name) {
      hollowRequire('SDL.playWebAudio reading ' + name, player.indexOf(name) >= 0);
    });
    hollowRequire('Asyncify.handleSleep', typeof Asyncify.handleSleep === 'function');
    ['getMimetype', 'setCanvasSize', 'createContext'].forEach(function(name) {
      hollowRequire('Browser.' + name, typeof Browser[name] === 'function');
    });

    // The page's other buttons (touch, mouse, gamepad) arrive as the keys they stand for.
    Module['hollowKey'] = function(keyCode, down) {
      SDL.events.push({type: down ? 'keydown' : 'keyup', keyCode: keyCode});
    };
  },

  // Stops the page, saying why, when the emulation lacks WHAT a mend relies on.
  $hollowRequire: function(what, present) {
    if (present) return;
    abort('this page was built with Emscripten {{{ EMSCRIPTEN_VERSION }}}, whose SDL emulation has no ' +
          what + ', which the page\'s mends need (web/web.cmake names the Emscripten they are made for)');
  },

  // Fault: a sleep woke a fraction of a millisecond late every time (timers do), so
  // frames lasted about 16.5 ms, not the desktop's 16.1. Aiming early by that lateness
  // then made them 15.7 ms: the browser's timers wait whole milliseconds and dropped
  // the fraction aimed off. Each sleep now asks the timer for the whole milliseconds
  // that, with the lateness the last ones showed, end nearest the time asked, and
  // carries what it missed by (a millisecond at most, never a stall) into the next.
  // Caught by: web/test/sleep_test.mjs; the frame intervals in docs/PERFORMANCE.md.
  SDL_Delay__deps: ['$safeSetTimeout', '$hollowMends'],
  SDL_Delay: function(ms) {
    var owedLimitMs = 1;
    Asyncify.handleSleep(function(wakeUp) {
      var start = performance.now();
      var target = ms + (SDL.sleepOwed || 0);
      var lateness = SDL.sleepLateness || 0;
      var delay = Math.max(0, Math.round(target - lateness));
      safeSetTimeout(function() {
        var slept = performance.now() - start;
        SDL.sleepLateness = Math.min(ms, Math.max(0, 0.9 * lateness + 0.1 * (slept - delay)));
        SDL.sleepOwed = Math.max(-owedLimitMs, Math.min(owedLimitMs, target - slept));
        wakeUp();
      }, delay);
    });
  },

  // Fault: freeing the last stream also dropped the list's placeholder for the null
  // stream, so the next SDL_RWFromFile returned 0, read as NULL: the game then failed
  // with its TIME sound ERROR line. Caught by: any replay booting at all.
  SDL_FreeRW: function(rwopsID) {
    SDL.rwops[rwopsID] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null) SDL.rwops.pop();
  },

  // Fault: SDL_RWFromFile returned a stream for a file that does not exist, so a
  // missing asset failed later with "unknown SDL-emscripten error". As SDL does, it
  // now returns NULL and SDL_GetError says "Couldn't open PATH": the game's ERROR
  // line is the desktop's. Caught by: the web tests' site with an asset removed.
  SDL_RWFromFile__deps: ['$PATH_FS', '$Browser', '$hollowMends'],
  SDL_RWFromFile: function(_name, mode) {
    var name = UTF8ToString(_name);
    if (!FS.analyzePath(PATH_FS.resolve(name)).exists) {
      if (SDL.errorMessage) _free(SDL.errorMessage);
      SDL.errorMessage = allocateUTF8('Couldn\'t open ' + name);
      return 0;
    }
    var id = SDL.rwops.length;
    SDL.rwops.push({filename: name, mimetype: Browser.getMimetype(name)});
    return id;
  },

  // Fault: SDL_CreateThread threw (the page has no threads), which killed the game at
  // start-up, where it decodes its files on a second thread. As SDL does when a thread
  // cannot start, it now returns NULL, and the game loads every file itself. Caught
  // by: every web test (the game never began).
  SDL_CreateThread: function(fn, data) {
    if (SDL.errorMessage) _free(SDL.errorMessage);
    SDL.errorMessage = allocateUTF8('Threads are not supported');
    return 0;
  },

  // Fault: the audio context ran at the device's rate, so decoded sounds were
  // resampled and their lengths drifted from the desktop's; the mixer is opened at
  // the game's own rate instead. Caught by: the replays' sound-timed screen changes.
  Mix_OpenAudio__deps: ['$hollowOpenAudioAtPress', '$hollowRequire', '$hollowMends'],
  Mix_OpenAudio: function(frequency, format, channels, chunksize) {
    if (!SDL.hollowDecoder) SDL.hollowDecoder = new OfflineAudioContext(channels, 1, frequency);
    if (!SDL.audioContext) hollowOpenAudioAtPress(frequency);
    SDL.allocateChannels(32);
    hollowRequire('SDL.channels', Array.isArray(SDL.channels) && SDL.channels.length === 32 && SDL.numChannels === 32);
    SDL.mixerFrequency = frequency;
    SDL.mixerFormat = format;
    SDL.mixerNumChannels = channels;
    SDL.mixerChunkSize = chunksize;
    SDL.mixerOpen = true;
    return 0;
  },

  // Fault: opening the audio context was the costliest step of the page's start-up
  // (half a second on a browser's first page), for a context the browser keeps silent
  // until the player's first press anyway. Sounds are decoded by an offline context at
  // the mixer's rate (cheap to open; its buffers play in any context) and the context
  // that plays opens at the first press; a sound started before it starts then, as a
  // context resumed at the press would start it. Caught by: the page test's birth
  // sound, whose end moves the game on; the replays' sound-timed screens (the lengths).
  $hollowOpenAudioAtPress__deps: ['$autoResumeAudioContext'],
  $hollowOpenAudioAtPress: function(frequency) {
    var presses = ['keydown', 'mousedown', 'touchstart', 'pointerdown'];
    var open = function() {
      presses.forEach(function(press) { document.removeEventListener(press, open, true); });
      if (SDL.audioContext) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      try { SDL.audioContext = new Context({sampleRate: frequency}); } catch (e) { SDL.openAudioContext(); }
      autoResumeAudioContext(SDL.audioContext);
      if (SDL.audioContext.state === 'suspended') SDL.audioContext.resume();
      SDL.channels.forEach(function(channel) {
        if (channel.audio && !channel.audio.paused && !channel.audio.webAudioNode) SDL.playWebAudio(channel.audio);
      });
    };
    presses.forEach(function(press) { document.addEventListener(press, open, true); });
  },

  // The finished-channel callback and the error text are read by the mends here
  // (hollowPlayIndex, SDL_RWFromFile), so they are set and read here too, not by the
  // emulation under a name that another Emscripten may change.
  Mix_ChannelFinished: function(func) {
    SDL.channelFinished = func;
  },
  SDL_GetError: function() {
    if (!SDL.errorMessage) SDL.errorMessage = allocateUTF8('unknown SDL-emscripten error');
    return SDL.errorMessage;
  },

  // Fault: Mix_QuerySpec threw instead of reporting the opened mixer.
  // Caught by: the replays (the virtual mixer asks it for every sound's length).
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!SDL.mixerOpen) return 0;
    if (frequency) {{{ makeSetValue('frequency', '0', 'SDL.mixerFrequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', '0', 'SDL.mixerFormat', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', '0', 'SDL.mixerNumChannels', 'i32') }}};
    return 1;
  },

  // Fault: a chunk was only an index, so reading its length (alen) read whatever
  // lay at that address. A chunk is now a real Mix_Chunk holding the index in
  // `allocated`, its alen filled in once the browser has decoded the sound (the
  // length at the mixer's format). Caught by: the replays' sound-timed screens.
  $hollowChunks: {pending: 0},
  Mix_LoadWAV_RW__deps: ['$hollowChunks', '$PATH_FS', 'SDL_FreeRW'],
  Mix_LoadWAV_RW: function(rwopsID, freesrc) {
    var rwops = SDL.rwops[rwopsID];
    if (freesrc) _SDL_FreeRW(rwopsID);
    if (!rwops || rwops.filename === undefined) return 0;
    var bytes = FS.readFile(PATH_FS.resolve(rwops.filename));
    var chunk = _malloc(16 /* sizeof(Mix_Chunk) */);
    HEAPU8.fill(0, chunk, chunk + 16);
    var webAudio = {onDecodeComplete: []};
    var id = SDL.audios.length;
    SDL.audios.push({source: rwops.filename, audio: undefined, webAudio: webAudio});
    HEAP32[chunk >> 2] = id;
    HEAP8[chunk + 12] = 128;  // volume
    hollowChunks.pending++;
    var done = function(buffer) {
      hollowChunks.pending--;
      webAudio.decodedBuffer = buffer;
      var bytesPerFrame = ((SDL.mixerFormat & 0xff) >> 3) * SDL.mixerNumChannels;
      var frames = Math.round(buffer.length * SDL.mixerFrequency / buffer.sampleRate);
      HEAPU32[(chunk + 8) >> 2] = frames * bytesPerFrame;
      webAudio.onDecodeComplete.forEach(function(handler) { handler(); });
      webAudio.onDecodeComplete = undefined;
    };
    var failed = function() {
      hollowChunks.pending--;
      err('could not decode ' + rwops.filename);
    };
    SDL.hollowDecoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), done, failed);
    return chunk;
  },

  // The chunk functions take the index the mended chunk holds.
  Mix_PlayChannel__deps: ['$hollowPlayIndex'],
  Mix_PlayChannel: function(channel, chunk, loops) {
    return hollowPlayIndex(channel, chunk ? HEAP32[chunk >> 2] : -1, loops);
  },
  Mix_PlayChannelTimed__deps: ['Mix_PlayChannel'],
  Mix_PlayChannelTimed: function(channel, chunk, loops, ticks) {
    return _Mix_PlayChannel(channel, chunk, loops);
  },
  Mix_FreeChunk: function(chunk) {
    if (!chunk) return;
    SDL.audios[HEAP32[chunk >> 2]] = null;
    _free(chunk);
  },

  // The emulation's own Mix_PlayChannel, given the chunk's index.
  $hollowPlayIndex: function(channel, id, loops) {
    var info = SDL.audios[id];
    if (!info || (!info.audio && !info.webAudio)) return -1;
    if (channel == -1) {
      for (var i = SDL.channelMinimumNumber; i < SDL.numChannels; i++) {
        if (!SDL.channels[i].audio) {
          channel = i;
          break;
        }
      }
      if (channel == -1) return -1;
    }
    var channelInfo = SDL.channels[channel];
    var audio = {resource: info, paused: false, currentPosition: 0};
    audio.play = function() { SDL.playWebAudio(this); };
    audio.pause = function() { SDL.pauseWebAudio(this); };
    // Fault: a halted sound's source also reported its end later, a second notice
    // that could end the next sound on that channel early; only a sound still
    // playing on its channel reports (a halt reports at once, as SDL_mixer does).
    // Caught by: no test of its own; the static, halted as it ends, is the only
    // sound the game halts, and the page test plays through one static.
    audio['onended'] = function() {
      if (channelInfo.audio != this) return;
      channelInfo.audio.paused = true;
      channelInfo.audio = null;
      if (SDL.channelFinished) {{{ makeDynCall('vi', 'SDL.channelFinished') }}}(channel);
    };
    channelInfo.audio = audio;
    audio.loop = loops != 0;
    audio.volume = channelInfo.volume;
    audio.play();
    return channel;
  },

  // Fault: text was drawn in a CSS font looked up by the file's name (a serif
  // fallback, antialiased, the wrong size). The game's own TTF is registered as a
  // FontFace from its bytes, measured with SDL_ttf 2.0's metrics (ascent and descent
  // rounded up from the font's hhea table, height = ascent - descent + 1, width the
  // sum of the rounded-up advances) and drawn solid: no partly covered pixels.
  // Caught by: every replay frame with text.
  $hollowFonts: {faces: {}, count: 0},
  TTF_OpenFont__deps: ['$hollowFonts', '$PATH_FS', '$hollowMends'],
  TTF_OpenFont: function(filename, size) {
    var path = PATH_FS.resolve(UTF8ToString(filename));
    var face = hollowFonts.faces[path];
    if (!face) {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        return 0;
      }
      var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.length);
      var tables = {};
      for (var i = 0, n = view.getUint16(4); i < n; i++) {
        var record = 12 + 16 * i;
        var tag = String.fromCharCode(bytes[record], bytes[record + 1], bytes[record + 2], bytes[record + 3]);
        tables[tag] = view.getUint32(record + 8);
      }
      if (tables.head === undefined || tables.hhea === undefined) return 0;
      face = {
        family: 'hollow-font-' + (hollowFonts.count++),
        unitsPerEm: view.getUint16(tables.head + 18),
        ascender: view.getInt16(tables.hhea + 4),
        descender: view.getInt16(tables.hhea + 6)
      };
      var fontFace = new FontFace(face.family, bytes.slice().buffer);
      document.fonts.add(fontFace);
      fontFace.load();
      hollowFonts.faces[path] = face;
    }
    var scale = size / face.unitsPerEm;
    var ascent = Math.ceil(face.ascender * scale);
    var descent = Math.ceil(face.descender * scale);
    var id = SDL.fonts.length;
    SDL.fonts.push({
      name: path,
      size: size,
      css: size + 'px "' + face.family + '"',
      ascent: ascent,
      descent: descent,
      height: ascent - descent + 1
    });
    return id;
  },

  $hollowTextWidth__deps: ['$hollowFonts'],
  $hollowTextWidth: function(font, text) {
    var ctx = hollowFonts.measure = hollowFonts.measure || document.createElement('canvas').getContext('2d');
    ctx.font = font.css;
    var width = 0;
    for (var i = 0; i < text.length; i++) width += Math.ceil(ctx.measureText(text[i]).width);
    return width;
  },

  TTF_SizeText__deps: ['$hollowTextWidth'],
  TTF_SizeText: function(font, text, w, h) {
    var data = SDL.fonts[font];
    if (!data) return -1;
    if (w) {{{ makeSetValue('w', '0', 'hollowTextWidth(data, UTF8ToString(text))', 'i32') }}};
    if (h) {{{ makeSetValue('h', '0', 'data.height', 'i32') }}};
    return 0;
  },
  TTF_SizeUTF8: 'TTF_SizeText',
  TTF_FontHeight: function(font) { return SDL.fonts[font].height; },
  TTF_FontAscent: function(font) { return SDL.fonts[font].ascent; },
  TTF_FontDescent: function(font) { return SDL.fonts[font].descent; },

  // Sounds waiting for the browser's decoder; the replay driver waits for none.
  hollow_sounds_decoding: function() {
    return hollowChunks.pending;
  },
});
