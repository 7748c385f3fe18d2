// Mends to Emscripten's SDL 1.2 emulation (library_sdl.js), linked after it so each
// definition here replaces the emulation's. Every mend names the fault it fixes and
// the test that would catch its return: the web tests (tools/test.d/40-web.sh,
// web/test/) compare every frame of the committed replays with the desktop build's
// pixels, play the page in real time, and load a site with an asset missing.

mergeInto(LibraryManager.library, {
  // Installed once at start-up (the first mend any game call reaches depends on it).
  $hollowMends__deps: ['$SDL', '$hollowBlit', '$hollowKeepPixels', '$hollowRequire', '$Asyncify', '$Browser'],
  $hollowMends__postset: 'hollowMends();',
  $hollowMends: function() {
    // What the mends below take from the emulation, checked before any is used: in
    // another Emscripten a renamed field would otherwise fail late or silently.
    ['makeSurface', 'loadRect', 'intersectionOfRects', 'updateRect', 'checkPixelFormat',
     'allocateChannels', 'openAudioContext', 'playWebAudio', 'pauseWebAudio'].forEach(function(name) {
      hollowRequire('SDL.' + name, typeof SDL[name] === 'function');
    });
    [['surfaces', 'object'], ['events', 'object'], ['rwops', 'object'], ['audios', 'object'],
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
    hollowRequire('Browser.getMimetype', typeof Browser.getMimetype === 'function');

    // The page's other buttons (touch, mouse, gamepad) arrive as the keys they stand for.
    Module['hollowKey'] = function(keyCode, down) {
      SDL.events.push({type: down ? 'keydown' : 'keyup', keyCode: keyCode});
    };

    // Fault: a surface's pixel format has its masks but never its shifts and losses,
    // so colours the game computes from them came out red instead of white.
    // Caught by: every replay frame (the first white text differs).
    SDL.blitSurface = hollowBlit;

    var makeSurface = SDL.makeSurface;
    var surfaceChecked = false;
    SDL.makeSurface = function() {
      var surf = makeSurface.apply(SDL, arguments);
      if (!surfaceChecked) {  // the first surface, the window's, at start-up
        surfaceChecked = true;
        var made = SDL.surfaces[surf] || {};
        ['ctx', 'canvas', 'width', 'height', 'alpha', 'flags', 'locked'].forEach(function(field) {
          hollowRequire('a surface\'s ' + field, made[field] !== undefined);
        });
      }
      var format = {{{ makeGetValue('surf', C_STRUCTS.SDL_Surface.format, 'void*') }}};
      var fields = [
        [{{{ C_STRUCTS.SDL_PixelFormat.Rmask }}}, {{{ C_STRUCTS.SDL_PixelFormat.Rshift }}}, {{{ C_STRUCTS.SDL_PixelFormat.Rloss }}}],
        [{{{ C_STRUCTS.SDL_PixelFormat.Gmask }}}, {{{ C_STRUCTS.SDL_PixelFormat.Gshift }}}, {{{ C_STRUCTS.SDL_PixelFormat.Gloss }}}],
        [{{{ C_STRUCTS.SDL_PixelFormat.Bmask }}}, {{{ C_STRUCTS.SDL_PixelFormat.Bshift }}}, {{{ C_STRUCTS.SDL_PixelFormat.Bloss }}}],
        [{{{ C_STRUCTS.SDL_PixelFormat.Amask }}}, {{{ C_STRUCTS.SDL_PixelFormat.Ashift }}}, {{{ C_STRUCTS.SDL_PixelFormat.Aloss }}}]];
      fields.forEach(function(field) {
        var mask = HEAPU32[(format + field[0]) >> 2];
        var shift = 0, bits = 0;
        while (mask && !(mask & 1)) { mask >>>= 1; shift++; }
        while (mask & 1) { mask >>>= 1; bits++; }
        HEAPU8[format + field[1]] = shift;
        HEAPU8[format + field[2]] = 8 - bits;
      });
      if (!arguments[3] /* usePageCanvas */) hollowKeepPixels(SDL.surfaces[surf].ctx);
      return surf;
    };
  },

  // Stops the page, saying why, when the emulation lacks WHAT a mend relies on.
  $hollowRequire: function(what, present) {
    if (present) return;
    abort('this page was built with Emscripten {{{ EMSCRIPTEN_VERSION }}}, whose SDL emulation has no ' +
          what + ', which the page\'s mends need (web/web.cmake names the Emscripten they are made for)');
  },

  // Fault: every lock of an off-screen surface read its whole canvas back
  // (getImageData), also right after the surface's last unlock or load had written
  // those very pixels, and start-up locks each picture, hand and static frame several
  // times: about 80 ms of start-up. A surface's context now keeps the
  // pixels it was last given whole (putImageData at 0,0, a copy of a kept surface, or
  // a fresh canvas's zeros) and answers a whole read with a copy of them until
  // anything else draws on it. Kept only where a read gives back exactly what was
  // put: no pixel partly transparent (those the canvas stores premultiplied); a fully
  // transparent one reads as zeros. Caught by: every replay frame (a stale or wrong
  // read shows in the pixels).
  $hollowKeepPixels: function(ctx) {
    if (!ctx.hollowKept) {
      var draws = ['drawImage', 'fillRect', 'clearRect', 'fillText', 'strokeText', 'strokeRect',
                   'fill', 'stroke'];
      draws.forEach(function(name) {
        var draw = ctx[name];
        ctx[name] = function() {
          ctx.hollowKept.pixels = null;
          return draw.apply(ctx, arguments);
        };
      });
      var put = ctx.putImageData, read = ctx.getImageData;
      var whole = function(x, y, w, h) {
        return x === 0 && y === 0 && w === ctx.canvas.width && h === ctx.canvas.height;
      };
      // The pixels kept are the caller's own, not a copy: the emulation never changes
      // an image it has put before it puts it again.
      ctx.putImageData = function(image, x, y) {
        put.apply(ctx, arguments);
        var keep = arguments.length === 3 && whole(x, y, image.width, image.height) &&
                   hollowKeepPixels.readsBack(image.data);
        ctx.hollowKept.pixels = keep ? image.data : null;
      };
      ctx.getImageData = function(x, y, w, h) {
        var kept = ctx.hollowKept.pixels;
        if (!kept || !whole(x, y, w, h)) return read.apply(ctx, arguments);
        var image = ctx.createImageData(w, h);
        if (kept !== hollowKeepPixels.blank) image.data.set(kept);
        return image;
      };
      ctx.hollowKept = {};
    }
    // A surface's canvas is new or was just sized, which clears it.
    ctx.hollowKept.pixels = hollowKeepPixels.blank;
  },
  $hollowKeepPixels__postset: 'hollowKeepPixels.blank = new Uint8ClampedArray(0);' +
    'hollowKeepPixels.readsBack = hollowReadsBack;',
  $hollowKeepPixels__deps: ['$hollowReadsBack'],
  // Whether a read gives back these pixels as put, once fully transparent ones are
  // zeroed here (as the read gives them). One function for every surface, so the
  // browser optimises its loop once.
  $hollowReadsBack: function(data) {
    var words = new Uint32Array(data.buffer, data.byteOffset, data.length >> 2);
    for (var i = 0, n = words.length; i < n; i++) {
      var alpha = words[i] >>> 24;  // little-endian RGBA: alpha is the top byte
      if (alpha === 255) continue;
      if (alpha !== 0) return false;
      words[i] = 0;
    }
    return true;
  },

  // Fault: a converted copy (SDL_DisplayFormat) was read back from its canvas at its
  // first lock or colour key, though it holds its source's pixels exactly (a whole
  // same-size copy). It keeps what its source keeps. Caught by: the clock's frames.
  SDL_ConvertSurface__deps: ['$hollowMends'],
  SDL_ConvertSurface: function(surf, format, flags) {
    if (format) SDL.checkPixelFormat(format);
    var oldData = SDL.surfaces[surf];
    var ret = SDL.makeSurface(oldData.width, oldData.height, oldData.flags, false, 'copy:' + oldData.source);
    var newData = SDL.surfaces[ret];
    newData.ctx.globalCompositeOperation = 'copy';
    newData.ctx.drawImage(oldData.canvas, 0, 0);
    newData.ctx.globalCompositeOperation = oldData.ctx.globalCompositeOperation;
    var kept = oldData.ctx.hollowKept && oldData.ctx.hollowKept.pixels;
    if (kept) newData.ctx.hollowKept.pixels = kept === hollowKeepPixels.blank ? kept : new Uint8ClampedArray(kept);
    return ret;
  },

  // Fault: a loaded picture went through the canvas three times (a read of the new
  // canvas, a put, a read back for the lock) and its RGB pixels were widened to RGBA
  // byte by byte in JavaScript, 368,640 pixels a clock hand: about 100 ms of start-up.
  // stb_image now widens them in the wasm (4 channels asked for, alpha 255 where the
  // file has none: the same pixels), and the lock reads the kept copy. A file that
  // cannot be opened now fails as NULL (it threw) with SDL's error for it.
  // Caught by: the clock's frames in every replay.
  IMG_Load_RW__deps: ['$hollowMends', '$PATH_FS', 'SDL_LockSurface', 'SDL_FreeRW', 'malloc', 'free',
                      'stbi_load', 'stbi_load_from_memory', 'stbi_image_free'],
  IMG_Load_RW: function(rwopsID, freeSrc) {
    var rwops = SDL.rwops[rwopsID];
    if (rwops && freeSrc) _SDL_FreeRW(rwopsID);
    if (!rwops) return 0;
    var kChannels = 4;
    var sizes = _malloc(12);
    var pixels;
    if (rwops.filename === undefined) {
      pixels = _stbi_load_from_memory(rwops.bytes, rwops.count, sizes, sizes + 4, sizes + 8, kChannels);
    } else {
      var name = allocateUTF8(PATH_FS.resolve(rwops.filename));
      pixels = _stbi_load(name, sizes, sizes + 4, sizes + 8, kChannels);
      _free(name);
    }
    var width = HEAP32[sizes >> 2], height = HEAP32[(sizes + 4) >> 2];
    _free(sizes);
    if (!pixels) return 0;
    var surf = SDL.makeSurface(width, height, 0, false, 'load:' + rwops.filename);
    var surfData = SDL.surfaces[surf];
    var image = surfData.ctx.createImageData(width, height);
    image.data.set(HEAPU8.subarray(pixels, pixels + width * height * kChannels));
    _stbi_image_free(pixels);
    surfData.ctx.putImageData(image, 0, 0);
    // Loaded pictures come with their pixels, as the emulation's own loader gives them.
    _SDL_LockSurface(surf);
    surfData.locked--;
    return surf;
  },

  // Fault: every blit onto a surface other than the window read the whole target back
  // into memory (a getImageData of up to 768x480) in case the game reads its pixels
  // without locking; this game always locks first (every surface reports
  // SDL_MUSTLOCK), and the copy made a frame take longer than the game's 16 ms.
  // Caught by: the page test's typing pace, and the replays' pixels if a read went stale.
  $hollowBlit__deps: ['$SDL'],
  $hollowBlit: function(src, srcrect, dst, dstrect, scale) {
    var srcData = SDL.surfaces[src];
    var dstData = SDL.surfaces[dst];
    var sr = srcrect ? SDL.loadRect(srcrect) : {x: 0, y: 0, w: srcData.width, h: srcData.height};
    var dr = dstrect ? SDL.loadRect(dstrect) : {x: 0, y: 0, w: srcData.width, h: srcData.height};
    if (dstData.clipRect) {
      var widthScale = (!scale || sr.w === 0) ? 1 : sr.w / dr.w;
      var heightScale = (!scale || sr.h === 0) ? 1 : sr.h / dr.h;
      dr = SDL.intersectionOfRects(dstData.clipRect, dr);
      sr.w = dr.w * widthScale;
      sr.h = dr.h * heightScale;
      if (dstrect) SDL.updateRect(dstrect, dr);
    }
    var blitw = scale ? dr.w : sr.w, blith = scale ? dr.h : sr.h;
    if (sr.w === 0 || sr.h === 0 || blitw === 0 || blith === 0) return 0;
    var oldAlpha = dstData.ctx.globalAlpha;
    dstData.ctx.globalAlpha = srcData.alpha / 255;
    dstData.ctx.drawImage(srcData.canvas, sr.x, sr.y, sr.w, sr.h, dr.x, dr.y, blitw, blith);
    dstData.ctx.globalAlpha = oldAlpha;
    return 0;
  },

  // Fault: a sleep woke a fraction of a millisecond late every time (timers do), so
  // frames lasted about 16.5 ms, not the desktop's 16.1, and what the game times by
  // whole frames (the title card's typing) ran at another pace. Each sleep now aims
  // early by the lateness the last ones showed. Caught by: the page test's typing
  // pace against the desktop's; the frame intervals in docs/PERFORMANCE.md.
  SDL_Delay__deps: ['$safeSetTimeout'],
  SDL_Delay: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var start = performance.now();
      var lateness = SDL.sleepLateness || 0;
      var aim = Math.max(0, ms - lateness);
      safeSetTimeout(function() {
        var late = performance.now() - start - aim;
        SDL.sleepLateness = Math.min(ms, Math.max(0, 0.9 * lateness + 0.1 * late));
        wakeUp();
      }, aim);
    });
  },

  // Fault: there is no SDL_DisplayFormat (the game would not link). Every surface
  // of the emulation already has the window's layout, so a copy is the conversion.
  // Caught by: the build itself, and the clock's frames in the replays.
  SDL_DisplayFormat__deps: ['SDL_ConvertSurface', '$hollowMends'],
  SDL_DisplayFormat: function(surf) {
    return _SDL_ConvertSurface(surf, 0, 0);
  },

  // Fault: SDL_SetColorKey does nothing, so the red box around a clock hand was
  // drawn over the clock. Blits are canvas draws that honour alpha, so the key's
  // pixels are made transparent once, which is what the key means to a blit.
  // Caught by: the clock's frames in every replay.
  SDL_SetColorKey__deps: ['$hollowMends'],
  SDL_SetColorKey: function(surf, flag, key) {
    var data = SDL.surfaces[surf];
    if (!data || !(flag & 0x00020000 /* SDL_SRCCOLORKEY */)) return 0;
    var flags = {{{ makeGetValue('surf', C_STRUCTS.SDL_Surface.flags, 'i32') }}};
    {{{ makeSetValue('surf', C_STRUCTS.SDL_Surface.flags, 'flags | 0x00020000', 'i32') }}};
    data.flags = flags | 0x00020000;
    var image = data.ctx.getImageData(0, 0, data.width, data.height);
    var words = new Uint32Array(image.data.buffer);
    var rgb = key & 0xffffff;  // little-endian RGBA: red is the low byte, alpha the top
    for (var i = 0, n = words.length; i < n; i++) {
      if ((words[i] & 0xffffff) === rgb) words[i] = rgb;
    }
    data.ctx.putImageData(image, 0, 0);
    return 0;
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
  SDL_RWFromFile__deps: ['$PATH_FS', '$Browser'],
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
  Mix_OpenAudio__deps: ['$autoResumeAudioContext', '$hollowRequire'],
  Mix_OpenAudio: function(frequency, format, channels, chunksize) {
    if (!SDL.audioContext) {
      var Context = window.AudioContext || window.webkitAudioContext;
      try { SDL.audioContext = new Context({sampleRate: frequency}); } catch (e) { SDL.openAudioContext(); }
    }
    autoResumeAudioContext(SDL.audioContext);
    SDL.allocateChannels(32);
    hollowRequire('SDL.channels', Array.isArray(SDL.channels) && SDL.channels.length === 32 && SDL.numChannels === 32);
    SDL.mixerFrequency = frequency;
    SDL.mixerFormat = format;
    SDL.mixerNumChannels = channels;
    SDL.mixerChunkSize = chunksize;
    SDL.mixerOpen = true;
    return 0;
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
  Mix_LoadWAV_RW__deps: ['$hollowChunks', '$PATH_FS'],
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
    SDL.audioContext.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), done, failed);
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
  TTF_OpenFont__deps: ['$hollowFonts', '$PATH_FS'],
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

  // Solid text on a clear surface; with `background`, on that colour (Shaded, which
  // the emulation drew without its background).
  $hollowRenderText__deps: ['$hollowTextWidth', '$hollowMends'],
  $hollowRenderText: function(font, text, colour, background) {
    var data = SDL.fonts[font];
    if (!data) return 0;
    text = UTF8ToString(text);
    var width = Math.max(hollowTextWidth(data, text), 1);
    var surf = SDL.makeSurface(width, data.height, 0, false, 'text:' + text);
    var surface = SDL.surfaces[surf];
    var ctx = surface.ctx;
    ctx.save();
    ctx.font = data.css;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#fff';
    ctx.fillText(text, 0, data.ascent);
    ctx.restore();
    var image = ctx.getImageData(0, 0, width, data.height);
    var pixels = image.data;
    var fg = [HEAPU8[colour], HEAPU8[colour + 1], HEAPU8[colour + 2]];
    var bg = background ? [HEAPU8[background], HEAPU8[background + 1], HEAPU8[background + 2]] : null;
    for (var i = 0; i < pixels.length; i += 4) {
      var ink = pixels[i + 3] >= 128;
      var rgb = ink ? fg : bg;
      pixels[i] = rgb ? rgb[0] : 0;
      pixels[i + 1] = rgb ? rgb[1] : 0;
      pixels[i + 2] = rgb ? rgb[2] : 0;
      pixels[i + 3] = rgb ? 255 : 0;
    }
    ctx.putImageData(image, 0, 0);
    return surf;
  },
  TTF_RenderText_Solid__deps: ['$hollowRenderText'],
  TTF_RenderText_Solid: function(font, text, colour) {
    return hollowRenderText(font, text, colour, 0);
  },
  TTF_RenderText_Blended: 'TTF_RenderText_Solid',
  TTF_RenderUTF8_Solid: 'TTF_RenderText_Solid',
  TTF_RenderText_Shaded__deps: ['$hollowRenderText'],
  TTF_RenderText_Shaded: function(font, text, colour, background) {
    return hollowRenderText(font, text, colour, background);
  },

  // The game's blits, with the mends installed before the first (hollowBlit above).
  SDL_BlitSurface__deps: ['$hollowMends'],
  SDL_BlitSurface: function(src, srcrect, dst, dstrect) {
    return SDL.blitSurface(src, srcrect, dst, dstrect, false);
  },
  SDL_UpperBlit__deps: ['$hollowMends'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    return SDL.blitSurface(src, srcrect, dst, dstrect, false);
  },

  // Sounds waiting for the browser's decoder; the replay driver waits for none.
  hollow_sounds_decoding: function() {
    return hollowChunks.pending;
  },
});
