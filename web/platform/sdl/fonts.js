// The page's side of the fonts (web/platform/sdl/fonts.cpp, web/platform/surfaces/text.cpp): the game's
// own TTF made a FontFace of the page's from its bytes (a CSS font looked up by the
// file's name was a serif fallback, antialiased, at the wrong size), its texts measured
// as SDL_ttf 2.0 measures them and drawn solid. Caught by: every replay frame with text.

mergeInto(LibraryManager.library, {
  // One context measures, one canvas draws.
  $hollowFonts: {faces: 0, measure: null, canvas: null},

  $hollowFontCss: function(face, size) {
    return size + 'px "hollow-font-' + face + '"';
  },

  hollow_font_face__deps: ['$hollowFonts'],
  hollow_font_face: function(bytes, length) {
    var face = hollowFonts.faces++;
    var fontFace = new FontFace('hollow-font-' + face, HEAPU8.slice(bytes, bytes + length).buffer);
    document.fonts.add(fontFace);
    fontFace.load();
    return face;
  },

  // The sum of the glyphs' advances, each rounded up, as SDL_ttf 2.0 adds them.
  hollow_text_width__deps: ['$hollowFonts', '$hollowFontCss'],
  hollow_text_width: function(face, size, text) {
    var context = hollowFonts.measure = hollowFonts.measure || document.createElement('canvas').getContext('2d');
    context.font = hollowFontCss(face, size);
    var glyphs = UTF8ToString(text);
    var width = 0;
    for (var i = 0; i < glyphs.length; i++) width += Math.ceil(context.measureText(glyphs[i]).width);
    return width;
  },

  // The glyphs drawn solid into PIXELS (WIDTH x HEIGHT, 32 bits a pixel), from white on a
  // clear canvas of the text's size: `ink` where the browser covered at least half a
  // pixel, `paper` elsewhere. No partly covered pixels, as the desktop's solid text has none.
  hollow_draw_text__deps: ['$hollowFonts', '$hollowFontCss'],
  hollow_draw_text: function(face, size, ascent, text, pixels, width, height, ink, paper) {
    var canvas = hollowFonts.canvas = hollowFonts.canvas || document.createElement('canvas');
    // Grown, never shrunk: a canvas sized again for every text costs a new one each time.
    if (canvas.width < width) canvas.width = width;
    if (canvas.height < height) canvas.height = height;
    // Read back after every text: kept in the page's memory, not the graphics card's.
    var context = canvas.getContext('2d', {willReadFrequently: true});
    context.clearRect(0, 0, width, height);
    context.font = hollowFontCss(face, size);
    context.textBaseline = 'alphabetic';
    context.fillStyle = '#fff';
    context.fillText(UTF8ToString(text), 0, ascent);
    var covered = context.getImageData(0, 0, width, height).data;
    var out = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
    var kHalf = 128;
    for (var i = 0, n = out.length; i < n; i++) out[i] = covered[4 * i + 3] >= kHalf ? ink : paper;
  },
});
