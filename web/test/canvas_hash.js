// FNV-1a (32 bits) over a canvas's pixels (getImageData's RGBA) as 0xRRGGBB words, row by
// row: the desktop's windowHash (src/demo/frame_checksum.h), for the page's pictures. Read
// by the replays' test page (a --pre-js of frame_trace) and put into the lives test's pages.
globalThis.hollowCanvasHash = function(data) {
  var hash = 2166136261;
  for (var i = 0; i < data.length; i += 4)
    hash = Math.imul(hash ^ ((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]), 16777619);
  return hash >>> 0;
};
