// Shared by the web tests and figures: a static file server on localhost and
// Debian's Chromium, headless, in a fresh profile that talks to nothing else.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
  '.ogg': 'audio/ogg', '.ttf': 'font/ttf', '.TTF': 'font/ttf', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 (on `port`, or any free one); resolves to {url, port,
// close}. Closing also cuts the connections kept alive: the network is gone.
export function serve(root, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                             'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  })));
}

export const kChromium = process.env.HOLLOW_CHROMIUM || '/usr/bin/chromium';
// A replay page plays its whole game without yielding: on a loaded machine the longest
// keeps the page busy for minutes (life: 459 s at a load average of 10 on 2 cores), and
// a question to the page waits that long for its answer.
const kProtocolTimeoutMs = 15 * 60 * 1000;

export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hollow-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run',
           `--user-data-dir=${profile}`, '--autoplay-policy=no-user-gesture-required',
           '--window-size=1024,640', ...extraArgs],
    defaultViewport: {width: 1024, height: 640},
    protocolTimeout: kProtocolTimeoutMs,
  });
  browser.profile = profile;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

export async function until(what, check, limitMs) {
  const start = Date.now();
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() - start > limitMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
