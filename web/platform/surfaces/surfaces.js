// The page's side of the browser's surfaces (web/platform/surfaces/*.cpp): the canvas the window
// is shown on. The surfaces themselves never leave the wasm's memory.

mergeInto(LibraryManager.library, {
  $hollowCanvas: {context: null, picture: null, stale: false},

  // The page's canvas at the window's size, with an opaque context (the window has no
  // alpha: the browser then neither blends nor keeps it). Presses, moves and wheels over
  // the picture do nothing of the browser's own (no focus moved, no scrolling, no text
  // picked), as over Emscripten's SDL window; the page reads them itself (page_loader.js).
  hollow_open_canvas__deps: ['$hollowCanvas'],
  hollow_open_canvas: function(width, height) {
    var canvas = Module['canvas'];
    if (!hollowCanvas.context) {
      var none = function(event) { event.preventDefault(); };
      ['touchstart', 'touchend', 'touchmove', 'mousedown', 'mouseup', 'mousemove', 'wheel', 'mouseout']
        .forEach(function(type) { canvas.addEventListener(type, none, true); });
      // A browser may drop a canvas's pixels (a hidden page short of memory): the next
      // frame is put again even if it did not change.
      canvas.addEventListener('contextrestored', function() { hollowCanvas.stale = true; });
    }
    canvas.width = width;
    canvas.height = height;
    hollowCanvas.context = canvas.getContext('2d', {alpha: false});
    hollowCanvas.picture = null;
  },

  // One frame onto the canvas: the window's memory itself, seen as the picture (made
  // again only when the memory has grown or the window moved). A frame the canvas
  // already shows is not put again.
  hollow_present__deps: ['$hollowCanvas'],
  hollow_present: function(pixels, width, height, changed) {
    if (!changed && !hollowCanvas.stale) return;
    hollowCanvas.stale = false;
    var picture = hollowCanvas.picture;
    if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== pixels ||
        picture.width !== width || picture.height !== height) {
      var data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
      picture = hollowCanvas.picture = new ImageData(data, width, height);
    }
    hollowCanvas.context.putImageData(picture, 0, 0);
  },
});
