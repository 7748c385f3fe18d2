// The page's keys, for SDL's event queue (web/platform/sdl/events.cpp): heard on the document
// from SDL_Init on, as Emscripten's SDL heard them, and queued until the game polls.

mergeInto(LibraryManager.library, {
  // DOM key codes, negative for a release; the keys held, by code.
  $hollowKeys: {queue: [], held: {}},

  $hollowKeyHeard__deps: ['$hollowKeys'],
  $hollowKeyHeard: function(keyCode, down) {
    var kQueueLimit = 10000;  // a page that stopped polling keeps no more
    if (!keyCode || hollowKeys.queue.length >= kQueueLimit) return;
    if (down) hollowKeys.held[keyCode] = true;
    else delete hollowKeys.held[keyCode];
    hollowKeys.queue.push(down ? keyCode : -keyCode);
  },

  hollow_listen_for_keys__deps: ['$hollowKeyHeard', '$hollowKeys'],
  hollow_listen_for_keys: function() {
    // The page's other buttons (touch, mouse, gamepad) arrive as the keys they stand for.
    Module['hollowKey'] = hollowKeyHeard;
    // Every key is the game's: none does what the browser would do with it (Backspace,
    // Tab, Space and the arrows move nothing on the page).
    // The sound keys' - and = (or +) by what they type: browsers and layouts number them
    // apart (Firefox's - is 173, Chromium's mute key's code).
    var kMinus = 189, kEquals = 187;
    var codeOf = function(event) {
      if (event.key === '-') return kMinus;
      if (event.key === '=' || event.key === '+') return kEquals;
      return event.keyCode;
    };
    var heard = function(event) {
      event.preventDefault();
      if (event.type !== 'keypress') hollowKeyHeard(codeOf(event), event.type === 'keydown');
    };
    ['keydown', 'keyup', 'keypress'].forEach(function(type) { document.addEventListener(type, heard); });
    // A key let go while the page had no focus, or was hidden, is never heard: every
    // key held is let go when the page loses focus or is hidden or shown.
    var letGoAll = function() {
      Object.keys(hollowKeys.held).forEach(function(code) { hollowKeyHeard(Number(code), false); });
    };
    window.addEventListener('blur', letGoAll);
    document.addEventListener('visibilitychange', letGoAll);
    // The page left or hidden, and back: SDL 1.2's active events (events.cpp), queued with
    // the keys in the order they came, for the game to stand still while the player is away.
    var kPresenceBase = 0x10000, kInputFocus = 0x02, kShown = 0x04;
    var presence = function(state, gain) {
      if (hollowKeys.queue.length < 10000) hollowKeys.queue.push(gain ? kPresenceBase + state : -(kPresenceBase + state));
    };
    window.addEventListener('blur', function() { presence(kInputFocus, false); });
    window.addEventListener('focus', function() { presence(kInputFocus, true); });
    document.addEventListener('visibilitychange', function() { presence(kShown, !document.hidden); });
  },

  hollow_next_key__deps: ['$hollowKeys'],
  hollow_next_key: function() {
    return hollowKeys.queue.length ? hollowKeys.queue.shift() : 0;
  },
});
