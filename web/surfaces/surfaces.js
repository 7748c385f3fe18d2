// The page's side of the browser's surfaces (web/surfaces/*.cpp): the canvas the
// window is shown on, the glyphs the browser draws, SDL_GetError's text. Linked with
// the game only; the surfaces themselves never leave the wasm's memory.

mergeInto(LibraryManager.library, {
  $hollowCanvas: {context: null, picture: null, text: null, stale: false},

  // What the emulation's SDL_SetVideoMode does for the page canvas, without its surface:
  // the same listeners, the same size, the page's context made as it makes it, but
  // opaque (the window has no alpha): the browser then neither blends nor keeps alpha.
  // (hollowMends checks that the emulation still has what this takes from it.)
  hollow_open_canvas__deps: ['$hollowCanvas', '$hollowMends', '$SDL', '$Browser'],
  hollow_open_canvas: function(width, height) {
    var canvas = Module['canvas'];
    ['touchstart', 'touchend', 'touchmove', 'mousedown', 'mouseup', 'mousemove', 'DOMMouseScroll',
     'mousewheel', 'wheel', 'mouseout'].forEach(function(event) {
      canvas.addEventListener(event, SDL.receiveEvent, true);
    });
    SDL.settingVideoMode = true;  // no resize event for the game's own mode
    Browser.setCanvasSize(width, height);
    SDL.settingVideoMode = false;
    canvas.getContext('2d', {alpha: false});
    hollowCanvas.context = Browser.createContext(canvas, false, true);
    hollowCanvas.picture = null;
    // A browser may drop a canvas's pixels (a hidden page short of memory): the next
    // frame is put again even if it did not change.
    canvas.addEventListener('contextrestored', function() { hollowCanvas.stale = true; });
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

  // The font's glyphs drawn solid, in white on a clear canvas of the text's size: a
  // pixel is ink where the browser covered at least half of it. No partly covered
  // pixels, as the desktop's solid text has none.
  hollow_draw_text__deps: ['$hollowCanvas', '$SDL'],
  hollow_draw_text: function(font, text, pixels, width, height, ink, paper) {
    var data = SDL.fonts[font];
    var canvas = hollowCanvas.text = hollowCanvas.text || document.createElement('canvas');
    // Grown, never shrunk: a canvas sized again for every text costs a new one each time.
    if (canvas.width < width) canvas.width = width;
    if (canvas.height < height) canvas.height = height;
    // Read back after every text: kept in the page's memory, not the graphics card's.
    var ctx = canvas.getContext('2d', {willReadFrequently: true});
    ctx.clearRect(0, 0, width, height);
    ctx.font = data.css;
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = '#fff';
    ctx.fillText(UTF8ToString(text), 0, data.ascent);
    var covered = ctx.getImageData(0, 0, width, height).data;
    var out = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var kHalf = 128;
    for (var i = 0, n = out.length; i < n; i++) out[i] = covered[4 * i + 3] >= kHalf ? ink : paper;
  },

  hollow_set_error: function(message) {
    if (SDL.errorMessage) _free(SDL.errorMessage);
    SDL.errorMessage = allocateUTF8(UTF8ToString(message));
  },
});
