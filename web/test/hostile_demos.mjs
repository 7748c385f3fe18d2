// What the lives test and its figures need to try the page as a stranger would: demos
// whose compressed part is not what the game's writer makes, and what the page is
// watched with meanwhile. The rest of a demo (magic, version, payload, the limits) is
// the game's own, taken from a real demo: only the sizes and the closing CRC-32 are
// written here.
import zlib from 'node:zlib';
import {kFacts} from './game_facts.mjs';
import {crc32} from './pack.mjs';

const kMagicAndFormatBytes = 5;  // then the version's length, the version, the two sizes
const kWordBytes = 4;
export const kPayloadLimit = kFacts.demoPayloadBytes;  // a payload's inflated limit, docs/DEMO.md
export const kFileLimit = kFacts.demoFileBytes;        // a demo file's limit, docs/DEMO.md

const sizesAt = (demo) => kMagicAndFormatBytes + 1 + demo[kMagicAndFormatBytes];

// DEMO's compressed payload.
export function packedOf(demo) {
  const at = sizesAt(demo);
  return demo.subarray(at + 2 * kWordBytes, at + 2 * kWordBytes + demo.readUInt32LE(at + kWordBytes));
}

// DEMO's header with PACKED as its payload, said to inflate to PAYLOAD_SIZE, and its CRC.
export function reframed(demo, packed, payloadSize = demo.readUInt32LE(sizesAt(demo))) {
  const sizes = Buffer.alloc(2 * kWordBytes);
  sizes.writeUInt32LE(payloadSize, 0);
  sizes.writeUInt32LE(packed.length, kWordBytes);
  const body = Buffer.concat([demo.subarray(0, sizesAt(demo)), sizes, packed]);
  const crc = Buffer.alloc(kWordBytes);
  crc.writeUInt32LE(crc32(body), 0);
  return Buffer.concat([body, crc]);
}

// One zlib stream of zeros, at most BYTES long: about a thousand times that once
// inflated. Once the window is all zeros each flushed mebibyte deflates to the same
// bytes, so the stream is that block again and again, then an empty last block and the
// Adler-32 of all the zeros.
export async function zeroBomb(bytes) {
  const kBlock = 1 << 20;
  const kAdlerBase = 65521;
  const kLastEmptyBlock = Buffer.from([3, 0]);
  const deflate = zlib.createDeflate({level: 9});
  const out = [];
  deflate.on('data', (chunk) => out.push(chunk));
  const blocks = [];
  for (let i = 0; i < 2; i++) {
    deflate.write(Buffer.alloc(kBlock));
    await new Promise((done) => deflate.flush(zlib.constants.Z_SYNC_FLUSH, done));
    blocks.push(Buffer.concat(out.splice(0)));
  }
  deflate.close();
  const [first, again] = blocks;
  const repeats = Math.floor((bytes - first.length - kLastEmptyBlock.length - kWordBytes) / again.length);
  const zeros = (repeats + 1) * kBlock;
  const adler = Buffer.alloc(kWordBytes);
  adler.writeUInt32BE((((zeros % kAdlerBase) << 16) | 1) >>> 0, 0);
  return Buffer.concat([first, ...Array(repeats).fill(again), kLastEmptyBlock, adler]);
}

// Installed before the page's scripts: a DecompressionStream as the standard lets one
// be, inflating each written chunk whole before handing any of it on (Chromium's own
// hands it on as it is read). window.hollowMostHeld keeps the most it held at once;
// past GUARD bytes it fails the stream, to spare the machine.
export function inflateWholeChunks(guard) {
  const Native = window.DecompressionStream;
  window.hollowMostHeld = 0;
  window.DecompressionStream = class {
    constructor(format) {
      const inner = new Native(format);
      const writer = inner.writable.getWriter();
      const reader = inner.readable.getReader();
      let held = [];
      let size = 0;
      const reading = (async () => {
        for (;;) {
          const part = await reader.read();
          if (part.done) return;
          held.push(part.value);
          size += part.value.length;
          window.hollowMostHeld = Math.max(window.hollowMostHeld, size);
          if (size > guard) {
            reader.cancel().catch(() => {});
            throw new TypeError('held past the guard');
          }
        }
      })();
      reading.catch(() => {});
      const handOn = (controller) => {
        held.forEach((part) => controller.enqueue(part));
        held = [];
        size = 0;
      };
      const whole = new TransformStream({
        async transform(chunk, controller) {
          await Promise.race([writer.write(chunk), reading]);
          await new Promise((done) => setTimeout(done, 0));  // the chunk's last output read
          handOn(controller);
        },
        async flush(controller) {
          await Promise.race([writer.close(), reading]);
          await reading;
          handOn(controller);
        },
        cancel() { return writer.abort().catch(() => {}); },
      });
      this.readable = whole.readable;
      this.writable = whole.writable;
    }
  };
}

// Installed before the page's scripts: a timer every TICK ms, each run of which is a turn
// the page had, and what the game did between two of them, counted in its own progress (the
// video's progress bar, or how far the catch-up is to its LIFE card, in percent of the
// life's frames): window.hollowTurns, the turns the page had while the game said how far it
// was; window.hollowMostPerTurn, the most it went on between two; window.hollowProgress, the
// first and last it said. Also, as a figure only, window.hollowLongestGap: the longest
// time between two runs since it was last set to 0 (the page answers nothing for that long).
export function watchTurns(tick) {
  window.hollowLongestGap = 0;
  window.hollowTurns = 0;
  window.hollowMostPerTurn = 0;
  window.hollowProgress = null;
  const kFinding = /^Finding the LIFE card: (\d+) %$/;
  const progress = () => {
    const bar = document.getElementById('video-progress');
    if (bar && bar.getClientRects().length > 0) return Number(bar.value);
    const panel = document.getElementById('life-text');
    const finding = panel && kFinding.exec(panel.textContent);
    return finding ? Number(finding[1]) : null;
  };
  let last = performance.now();
  let before = null;
  setInterval(() => {
    const now = performance.now();
    window.hollowLongestGap = Math.max(window.hollowLongestGap, now - last);
    last = now;
    const at = progress();
    if (at !== null) {
      window.hollowTurns++;
      if (before !== null) window.hollowMostPerTurn = Math.max(window.hollowMostPerTurn, at - before);
      window.hollowProgress = {first: window.hollowProgress ? window.hollowProgress.first : at, last: at};
    }
    before = at;
  }, tick);
}
