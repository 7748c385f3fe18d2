// The site offline after one visit: every file of this build, fetched and checked
// against the content hash the build listed, in a cache named after the worker's scope
// and that list. A new build lists other hashes, so its worker fills a cache of its own
// and drops the old one; another site on the same origin (another scope) keeps its own.
// web/page/site_files.py writes the list in place of the lines below.
const kFiles = /* the build's files */ [];
const kVersion = /* the list's own hash */ '';
const kCachePrefix = `hollow-orchard ${self.registration.scope} `;
const kCache = kCachePrefix + kVersion;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// A file that is not this build's (altered on its way, or a build half replaced on the
// server) fails the install: the site keeps the cache it has, and this one is dropped.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => Promise.all(kFiles.map(async ([name, sha256]) => {
    const response = await fetch(name, {cache: 'no-store'});
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const bytes = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== sha256) throw new Error(`${name} is not this build's`);
    await cache.put(new URL(name, self.registration.scope).href, response);
  }))).then(() => self.skipWaiting(), (error) => caches.delete(kCache).then(() => { throw error; })));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(kCachePrefix) && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The build's files from the cache, the page itself for the site's folder; the
// network for anything else, and for all of it while the cache is still filling.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  url.search = '';
  if (url.href === self.registration.scope) url.href += 'index.html';
  event.respondWith(caches.open(kCache).then((cache) => cache.match(url.href))
    .then((cached) => cached || fetch(event.request)));
});
