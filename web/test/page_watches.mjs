// What the figures watch in the page while the game plays, installed before the page's
// own scripts (page.evaluateOnNewDocument): each keeps its times on window.

// The game's frames end in its sleep: the time between two sleeps is a frame.
export function watchSleeps() {
  window.hollowSleeps = [];
  const setTimeoutBefore = window.setTimeout;
  window.setTimeout = function(callback, ms, ...args) {
    if (ms > 0 && ms <= 16) window.hollowSleeps.push(performance.now());
    return setTimeoutBefore.call(window, callback, ms, ...args);
  };
}

// When the title card's first character appears and its last (FIRST and LAST, the areas
// where game_pictures.mjs looks for them), looked for once per display frame in those two
// areas only, to leave the game its time. Install with evaluateOnNewDocument(watchTitle,
// kTitleFirstArea, kTitleLastArea).
export function watchTitle(first, last) {
  let context = null;
  const areas = {first, last};
  window.hollowTitle = {};
  const lit = ([x, y, w, h]) => context.getImageData(x, y, w, h).data.some((v, i) => i % 4 !== 3 && v > 128);
  const look = () => {
    const canvas = document.getElementById('game');
    if (!canvas) return requestAnimationFrame(look);
    context = context || canvas.getContext('2d');
    for (const [name, area] of Object.entries(areas))
      if (window.hollowTitle[name] === undefined && lit(area)) window.hollowTitle[name] = performance.now();
    if (window.hollowTitle.last === undefined) requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}
