// CRC-32 as zlib computes it (web/page/pack_assets.py writes it with Python's zlib): the page's
// one, which checks its pack, and the web tests' (web/test/pack.mjs loads this file).
function hollowCrc32(bytes) {
  var table = hollowCrc32.table;
  if (!table) {
    table = hollowCrc32.table = new Int32Array(256);
    for (var n = 0; n < 256; n++) {
      var c = n;
      for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
  }
  var crc = -1;
  for (var i = 0; i < bytes.length; i++) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
}
if (typeof module === 'object' && module.exports) module.exports = hollowCrc32;
