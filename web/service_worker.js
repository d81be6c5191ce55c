// Keeps the whole site, so the page opens with no network. The build puts
// its files and their hash in (web/service_worker.cmake): a new build is a
// new worker, which the browser takes on the next visit, once every page of
// the old one has closed.
'use strict';

const kVersion = '@SITE_VERSION@';
const kCache = `qrb-site-${kVersion}`;
const kFiles = [@SITE_FILES@];

// Each file is fetched from the server itself, past the browser's HTTP
// cache, which may still hold the files of the build before: kept under
// this build's version, they would never be fetched again.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(
    kFiles.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('qrb-site-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The site's own files come from the cache; anything else goes to the
// network as it would without the worker.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});

// The page asks which build it runs, to say once that a new one came.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.source) event.source.postMessage({ version: kVersion });
});
