// SDL_Delay in the browser: the game's sleeps yield to the page through Asyncify.
//
// A sleep on the browser's timers wakes a fraction of a millisecond late every time, so
// frames lasted about 16.5 ms, not the desktop's 16.1; aiming early by that lateness
// then made them 15.7 ms, as the timers wait whole milliseconds and dropped the fraction
// aimed off. Each sleep asks the timer for the whole milliseconds that, with the lateness
// the last ones showed, end nearest the time asked, and carries what it missed by (a
// millisecond at most, never a stall) into the next. A timer held back far longer (a
// hidden page's) teaches nothing. Caught by: web/test/sleep_test.mjs;
// the frame intervals in docs/PERFORMANCE.md.

mergeInto(LibraryManager.library, {
  $hollowSleep: {owed: 0, lateness: 0},

  SDL_Delay__deps: ['$safeSetTimeout', '$Asyncify', '$hollowSleep'],
  SDL_Delay__async: true,
  SDL_Delay: function(ms) {
    var owedLimitMs = 1;
    Asyncify.handleSleep(function(wakeUp) {
      var start = performance.now();
      var target = ms + hollowSleep.owed;
      var lateness = hollowSleep.lateness;
      var delay = Math.max(0, Math.round(target - lateness));
      safeSetTimeout(function() {
        var slept = performance.now() - start;
        // A timer the browser held back (a hidden page's wake once a second, as the game
        // stands still there) tells nothing of how late its timers wake, and learnt it
        // would cut short the frames after the page is back.
        var heldBackMs = 100;
        if (slept - delay < heldBackMs)
          hollowSleep.lateness = Math.min(ms, Math.max(0, 0.9 * lateness + 0.1 * (slept - delay)));
        hollowSleep.owed = Math.max(-owedLimitMs, Math.min(owedLimitMs, target - slept));
        wakeUp();
      }, delay);
    });
  },
});
