// Keeps the game's files for offline play: every file of the page is cached at install, and a
// request is answered from the network when it can be (so a new build arrives at the next load),
// else from the cache.
'use strict';
const CACHE = 'sightline-v1';
const FILES = ['./', 'index.html', 'sightline-page.js', 'sightline.js', 'sightline.wasm',
               'sightline.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, {ignoreSearch: true}).then((cached) =>
    cached || Promise.reject(new Error('offline and not cached: ' + event.request.url)))));
});
