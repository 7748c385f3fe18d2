// A stand-in for the browser's screen wake lock, put into a page before its own scripts
// (page.evaluateOnNewDocument(standInWakeLock)), and what it saw. It gives a lock to each
// request while the page is shown and refuses it while hidden, loses every lock when the
// page is hidden, as browsers do, and keeps on window.hollowWake every lock taken, given
// back or lost with the count of the game's pictures drawn on the canvas by then (the
// canvas's putImageData calls): so a test tells which pictures a lock was held over. The
// page is hidden and shown again by window.hollowShowPage(false / true).
export function standInWakeLock() {
  const wake = window.hollowWake = {events: [], pictures: 0, held: 0};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function(...args) {
    put.apply(this, args);
    if (this.canvas.id === 'game') wake.pictures++;
  };
  let hidden = false;
  Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (hidden ? 'hidden' : 'visible')});
  Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
  const note = (what) => wake.events.push({what, pictures: wake.pictures});
  const locks = new Set();
  const end = (lock, how) => {
    if (!locks.delete(lock)) return;
    lock.released = true;
    wake.held = locks.size;
    note(how);
    lock.dispatchEvent(new Event('release'));
  };
  class Lock extends EventTarget {
    constructor() {
      super();
      this.type = 'screen';
      this.released = false;
    }
    release() {
      end(this, 'given back');
      return Promise.resolve();
    }
  }
  Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {request: (type) => {
    if (type !== 'screen' || hidden) {
      note('refused');
      return Promise.reject(new DOMException('The page is not visible.', 'NotAllowedError'));
    }
    const lock = new Lock();
    locks.add(lock);
    wake.held = locks.size;
    note('taken');
    return Promise.resolve(lock);
  }}});
  window.hollowShowPage = (shown) => {
    hidden = !shown;
    if (hidden) for (const lock of [...locks]) end(lock, 'lost');
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

// What the stand-in saw: {events: [{what, pictures}], pictures, held}.
export const wakeLockSeen = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.hollowWake)));
// The events' names in order, for a check's detail.
export const wakeLockSaid = (seen) =>
  `${seen.events.map(({what, pictures}) => `${what} at picture ${pictures}`).join(', ') || 'nothing'}; ` +
  `${seen.pictures} pictures, ${seen.held} held`;
