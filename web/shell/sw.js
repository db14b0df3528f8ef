// Keeps the game's bundle for play without a network. Each build names its own cache; a new
// version installs beside the one in use and takes over at the game's next start (the page
// asks for that before it loads the game), and the old cache goes then.
'use strict';

const VERSION = '@TILECROSS_BUNDLE_VERSION@';
const CACHE = 'tilecross-' + VERSION;
const FILES = [
  './', 'index.html', 'tilecross-page.js', 'tilecross.js', 'tilecross.wasm', 'tilecross.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('tilecross-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') {
    self.skipWaiting();
  }
});

// The bundle's files come from the cache; anything else (the weekly puzzle, attribution)
// goes to the network as it is. The page itself is one file whatever its address's query.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) {
    return;
  }
  const scope = new URL('./', self.location.href).pathname;
  const name = url.pathname.startsWith(scope) ? url.pathname.slice(scope.length) : null;
  const page = request.mode === 'navigate' || name === '' || name === 'index.html';
  if (!page && !FILES.includes(name)) {
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: true }).then((hit) =>
      hit || fetch(request))));
});
