// The assets' one file (web/page/pack_assets.py says its layout), read and written back
// by the tests that take a file out of it or damage it.
import zlib from 'node:zlib';

const kMagic = 'HOLLOW ORCHARD ASSETS 1';

// CRC-32 as zlib computes it.
const kTable = Int32Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
export function crc32(bytes) {
  if (zlib.crc32) return zlib.crc32(bytes);
  let crc = -1;
  for (const byte of bytes) crc = kTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return (crc ^ -1) >>> 0;
}

// [[name, bytes], ...] from a pack, checked as the page checks it.
export function readPack(bytes) {
  const lines = [];
  let at = 0;
  for (;;) {
    const end = bytes.indexOf(10, at);
    if (end < 0) throw new Error('not a pack: its index has no end');
    if (end === at) break;
    lines.push(bytes.subarray(at, end).toString('utf8'));
    at = end + 1;
  }
  if (lines.shift() !== kMagic) throw new Error('not a pack: no magic line');
  let data = at + 1;
  const files = lines.map((line) => {
    const [, size, crc, name] = /^(\d+) ([0-9a-f]{8}) (.+)$/.exec(line);
    const blob = bytes.subarray(data, data += Number(size));
    if (crc32(blob) !== parseInt(crc, 16)) throw new Error(`${name} fails its checksum`);
    return [name, blob];
  });
  const end = `END ${files.length} ${files.reduce((sum, [, blob]) => sum + blob.length, 0)}\n`;
  if (bytes.subarray(data).toString('utf8') !== end) throw new Error('no end marker');
  return files;
}

export function writePack(files) {
  const index = [kMagic, ...files.map(([name, blob]) =>
    `${blob.length} ${crc32(blob).toString(16).padStart(8, '0')} ${name}`)].join('\n') + '\n\n';
  const size = files.reduce((sum, [, blob]) => sum + blob.length, 0);
  return Buffer.concat([Buffer.from(index), ...files.map(([, blob]) => blob),
                        Buffer.from(`END ${files.length} ${size}\n`)]);
}
