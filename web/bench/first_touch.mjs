// What this machine charges for wasm memory touched for the first time (the kernel
// hands out zeroed pages one fault at a time), against touching it again: the floor
// under any start-up that builds its surfaces in fresh memory.
//
//   node web/bench/first_touch.mjs [MEGABYTES]
const megabytes = Number(process.argv[2] || 64);
const kPage = 4096;
const kWasmPage = 65536;
const kRounds = 3;

function touchEveryPage(bytes, value) {
  const start = performance.now();
  for (let i = 0; i < bytes.length; i += kPage) bytes[i] = value;
  return performance.now() - start;
}

for (let round = 0; round < kRounds; round++) {
  const memory = new WebAssembly.Memory({initial: (megabytes << 20) / kWasmPage});
  const bytes = new Uint8Array(memory.buffer);
  const first = touchEveryPage(bytes, 1);
  const again = touchEveryPage(bytes, 2);
  console.log(`${megabytes} MB of wasm memory: first touch ${first.toFixed(1)} ms ` +
              `(${(first / megabytes).toFixed(2)} ms a MB), again ${again.toFixed(1)} ms`);
}
