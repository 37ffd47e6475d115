// The site's service worker: after one visit the page opens and runs with
// no network, and a later visit downloads only the files that changed.
//
// The build writes the line above this file's text: self.VDOME_SITE names
// every file of the site with the hash of its content (SHA-256, its first
// 16 hex digits) and the build (the hash of that list). Each build keeps
// its files in a cache of its own, "vdome-BUILD", filled whole before the
// worker installs: a page is served from one build's cache, never from a
// mix of two. Installing copies the files whose hash is unchanged from the
// cache of the build before and downloads the others; a download whose
// content does not have the listed hash (the server was between two
// builds) fails the install, which the browser tries again on a later
// visit.
//
// Of the planetarium's two builds (its WebAssembly with SIMD and without)
// the worker keeps the one its browser runs, as the page chooses it
// (wasm-variant.js).
//
// A new build's worker waits while a page of the old build is open; the
// page tells it to take over ("take-over") when it may reload, and when no
// page of the old build is left the browser activates it by itself.
'use strict';

importScripts('wasm-variant.js');

const SITE = self.VDOME_SITE;
// The site's files this browser uses: of the planetarium's two builds only
// the one it runs (wasm-variant.js), so that a visit downloads the other
// neither for the page nor for the worker.
const RUN = self.VDOME_WASM;
const KEPT = Object.entries(SITE.files).filter(
  ([name]) => name === RUN.script || name === RUN.module || !RUN.files.includes(name));
const CACHE_PREFIX = 'vdome-';
const CACHE = CACHE_PREFIX + SITE.build;
// The response header that keeps a cached file's hash, for the next build.
const HASH_HEADER = 'X-Vdome-Hash';
const HASH_DIGITS = 16;
const SCOPE = new URL(self.registration.scope);

function urlOf(name) {
  return new URL(name, SCOPE).href;
}

// The site's file a request asks for, or null: the scope's folder is the
// page (index.html), and a query (?keys=…) does not change the file.
function siteFileOf(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  let name = decodeURIComponent(url.pathname.slice(SCOPE.pathname.length));
  if (name === '') name = 'index.html';
  return Object.prototype.hasOwnProperty.call(SITE.files, name) ? name : null;
}

async function hashOf(body) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  let hex = '';
  for (const byte of digest) hex += byte.toString(16).padStart(2, '0');
  return hex.slice(0, HASH_DIGITS);
}

// The file `name` of the builds before, when its content is unchanged.
async function unchangedCopy(name, hash) {
  for (const key of await caches.keys()) {
    if (!key.startsWith(CACHE_PREFIX) || key === CACHE) continue;
    const found = await (await caches.open(key)).match(urlOf(name));
    if (found && found.headers.get(HASH_HEADER) === hash) return found;
  }
  return null;
}

// The file from the server, checked against its hash. "no-cache" lets the
// browser's HTTP cache answer only after the server confirmed it (304).
async function download(name, hash) {
  const response = await fetch(urlOf(name), { cache: 'no-cache' });
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const body = await response.arrayBuffer();
  const got = await hashOf(body);
  if (got !== hash) throw new Error(name + ': content ' + got + ', not the build\'s ' + hash);
  const headers = new Headers();
  headers.set('Content-Type', response.headers.get('Content-Type') || 'application/octet-stream');
  headers.set(HASH_HEADER, hash);
  return new Response(body, { status: 200, headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(KEPT.map(async ([name, hash]) => {
      const cached = await cache.match(urlOf(name));
      if (cached && cached.headers.get(HASH_HEADER) === hash) return;
      await cache.put(urlOf(name), (await unchangedCopy(name, hash)) || (await download(name, hash)));
    }));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// The builds before are of no more use once this one serves the pages.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(CACHE_PREFIX) && key !== CACHE) await caches.delete(key);
    }
  })());
});

// The build's cache, opened once for all the requests of a worker's life.
let buildCache = null;

self.addEventListener('fetch', (event) => {
  const name = siteFileOf(event.request);
  if (name === null) return;
  event.respondWith((async () => {
    buildCache = buildCache || caches.open(CACHE);
    const cached = await (await buildCache).match(urlOf(name));
    return cached || fetch(event.request);
  })());
});
