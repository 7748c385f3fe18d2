// The page's side of the mixer (web/platform/sdl/mixer.cpp): sounds decoded by the browser at
// the mixer's rate and played through Web Audio, a source a channel. A sound's end is
// queued for the mixer to read; nothing here calls into the wasm.

mergeInto(LibraryManager.library, {
  // The decoder (an OfflineAudioContext: cheap to open, its buffers play in any
  // context), the context that plays (opened at the first press) and whether a press is
  // listened for, the sounds by number, what each channel plays, the channels whose sound
  // ended, the decodes under way.
  $hollowSound: {decoder: null, context: null, listening: false, sounds: {}, next: 1, voices: [], ends: [],
                 decoding: 0, gains: []},

  // The context that plays opens at the first press: opening it was the costliest step
  // of the page's start-up (half a second on a browser's first page), for a context the
  // browser keeps silent until that press anyway. Both contexts run at the mixer's rate:
  // a decoded sound's length is then the desktop's, and it plays without resampling. A
  // sound started before the press starts at it. Caught by: the page test's birth sound, whose end moves the game on.
  hollow_sound_open__deps: ['$hollowSound', '$hollowSoundStart'],
  hollow_sound_open: function(frequency, channels) {
    if (!hollowSound.decoder) hollowSound.decoder = new OfflineAudioContext(channels, 1, frequency);
    if (hollowSound.listening) return;
    hollowSound.listening = true;
    var press = function() {
      var context = hollowSound.context;
      if (context) {
        // A browser may suspend it again (a page hidden, a device changed).
        if (context.state === 'suspended' && !hollowSound.held) context.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      try {
        context = new Context({sampleRate: frequency});
      } catch (e) {
        context = new Context();  // a browser that refuses the rate plays at its own
      }
      hollowSound.context = context;
      if (context.state === 'suspended') context.resume();
      hollowSound.voices.forEach(function(voice) { if (voice) hollowSoundStart(voice); });
    };
    ['keydown', 'mousedown', 'touchstart', 'pointerdown'].forEach(function(type) {
      document.addEventListener(type, press, true);
    });
  },

  // The sound's number; its length in bytes at the mixer's format goes to ALEN when
  // decoded (the decoder's rate is the mixer's).
  hollow_sound_decode__deps: ['$hollowSound', '$hollowSoundStart'],
  hollow_sound_decode: function(bytes, length, alen, bytesPerFrame) {
    var number = hollowSound.next++;
    var sound = hollowSound.sounds[number] = {buffer: null};
    hollowSound.decoding++;
    var decoded = function(buffer) {
      hollowSound.decoding--;
      if (hollowSound.sounds[number] !== sound) return;  // freed meanwhile
      sound.buffer = buffer;
      HEAPU32[alen >> 2] = buffer.length * bytesPerFrame;
      hollowSound.voices.forEach(function(voice) { if (voice && voice.sound === sound) hollowSoundStart(voice); });
    };
    var failed = function() {
      hollowSound.decoding--;
      err('a sound of ' + length + ' bytes could not be decoded');
    };
    hollowSound.decoder.decodeAudioData(HEAPU8.slice(bytes, bytes + length).buffer, decoded, failed);
    return number;
  },

  hollow_sound_free__deps: ['$hollowSound'],
  hollow_sound_free: function(number) {
    delete hollowSound.sounds[number];
  },

  // What played on CHANNEL stops, unreported (the mixer says it ended).
  hollow_sound_play__deps: ['$hollowSound', '$hollowSoundStart', 'hollow_sound_stop'],
  hollow_sound_play: function(channel, number, loop) {
    _hollow_sound_stop(channel);
    var voice = hollowSound.voices[channel] = {channel: channel, sound: hollowSound.sounds[number], loop: !!loop, source: null};
    hollowSoundStart(voice);
  },

  hollow_sound_stop__deps: ['$hollowSound'],
  hollow_sound_stop: function(channel) {
    var voice = hollowSound.voices[channel];
    if (!voice) return;
    hollowSound.voices[channel] = null;
    if (voice.source) {
      voice.source.onended = null;
      voice.source.stop();
    }
  },

  // The channel's gain from the mixer's volume, kept for the voices it plays next; a voice
  // at 0 plays on unheard and ends when it would.
  hollow_sound_volume__deps: ['$hollowSound'],
  hollow_sound_volume: function(channel, gain) {
    hollowSound.gains[channel] = gain;
    var voice = hollowSound.voices[channel];
    if (voice && voice.gain) voice.gain.gain.value = gain;
  },

  // While the game stands still its sounds stand still too: the context is suspended,
  // so no sound moves on or ends, and goes on where it was.
  hollow_sound_hold__deps: ['$hollowSound'],
  hollow_sound_hold: function(held) {
    hollowSound.held = !!held;
    var context = hollowSound.context;
    if (!context) return;
    if (held) context.suspend();
    else if (context.state === 'suspended') context.resume();
  },

  hollow_sound_next_end__deps: ['$hollowSound'],
  hollow_sound_next_end: function() {
    return hollowSound.ends.length ? hollowSound.ends.shift() : -1;
  },

  // Sounds waiting for the browser's decoder; the replay driver waits for none.
  hollow_sounds_decoding__deps: ['$hollowSound'],
  hollow_sounds_decoding: function() {
    return hollowSound.decoding;
  },

  // A voice starts once there is a context and its sound is decoded, whichever comes
  // last. Mono sounds reach both speakers whole, as SDL_mixer's conversion to stereo has
  // them. Each plays through its channel's gain (the player's volume). Only the voice
  // still on its channel reports its end.
  $hollowSoundStart__deps: ['$hollowSound'],
  $hollowSoundStart: function(voice) {
    var context = hollowSound.context;
    if (!context || !voice.sound || !voice.sound.buffer || voice.source) return;
    var source = voice.source = context.createBufferSource();
    source.buffer = voice.sound.buffer;
    source.loop = voice.loop;
    var gain = voice.gain = context.createGain();
    var kept = hollowSound.gains[voice.channel];
    gain.gain.value = kept === undefined ? 1 : kept;
    source.connect(gain);
    gain.connect(context.destination);
    source.onended = function() {
      if (hollowSound.voices[voice.channel] !== voice) return;
      hollowSound.voices[voice.channel] = null;
      hollowSound.ends.push(voice.channel);
    };
    source.start();
  },
});
