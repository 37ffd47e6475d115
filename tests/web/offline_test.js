// The site kept by its service worker, in Debian's Chromium (headless):
// after one visit the page runs with the server gone, a repeat visit costs
// next to nothing, and a changed build reaches the page on the next visit
// with only its changed files downloaded. The pictures are compared with
// the native headless runner's, as in browser_test.js. Also the server's
// side: compressed copies and 304s.
//
// The site is served from a copy in a temporary folder, which the last
// test changes and finishes again as the build does.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./serve.js');
const {
  SITE, START_UP, launchBrowser, newPage, headlessPicture, waitFor, waitForTitle, typeKeys,
  canvasPicture, assertSamePicture, finishSite,
} = require('./support.js');

// A repeat visit of an unchanged site may cost at most this many bytes
// from the server (the worker's update check and its 304s).
const REPEAT_VISIT_BYTES = 10 * 1024;

let workDir;
let site;
let server;
let port;
let browser;
let page;

const siteUrl = () => 'http://127.0.0.1:' + port + '/';

// The build of the site's folder, as its service worker names it.
function buildOf(folder) {
  const first = fs.readFileSync(path.join(folder, 'vdome-sw.js'), 'utf8').split('\n')[0];
  return JSON.parse(first.replace(/^self\.VDOME_SITE = /, '').replace(/;$/, '')).build;
}

// Resolves once the page's worker of the site is active.
function workerActive() {
  return waitFor(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration && !!registration.active && registration.active.state === 'activated';
  }, 'the service worker to be active');
}

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-offline-'));
  site = path.join(workDir, 'site');
  fs.cpSync(SITE, site, { recursive: true });
  server = await serve(site, 0);
  port = server.address().port;
  browser = await launchBrowser(path.join(workDir, 'profile'));
  page = await newPage(browser);
  page.on('pageerror', (error) => console.error('page error:', error.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.shutDown();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// One GET of the server's: { status, headers, body } with the body as sent.
function get(name, headers) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: '/' + name, headers }, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('the server sends the compressed copy a browser takes, and 304 for what it has', async () => {
  const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };
  const cases = [
    { name: 'vdome.wasm', accept: 'gzip, deflate, br', encoding: 'br' },
    { name: 'vdome.wasm', accept: 'gzip', encoding: 'gzip' },
    { name: 'vdome.wasm', accept: 'br;q=0, gzip', encoding: 'gzip' },
    { name: 'vdome.wasm', accept: '', encoding: 'none' },
    { name: 'index.html', accept: 'br', encoding: 'br' },
    { name: 'icons/vdome-192.png', accept: 'gzip, br', encoding: 'none' },
  ];
  for (const c of cases) {
    const what = c.name + ' for "' + c.accept + '"';
    const sent = await get(c.name, { 'Accept-Encoding': c.accept });
    assert.strictEqual(sent.status, 200, what);
    assert.strictEqual(sent.headers['content-encoding'] || 'none', c.encoding, what);
    assert.ok(decoders[c.encoding](sent.body).equals(fs.readFileSync(path.join(site, c.name))), what + ': content');
    assert.strictEqual(sent.headers['cache-control'], 'no-cache', what);
    const again = await get(c.name, { 'Accept-Encoding': c.accept, 'If-None-Match': sent.headers.etag });
    assert.strictEqual(again.status, 304, what + ' with its ETag');
    assert.strictEqual(again.body.length, 0, what + ' with its ETag');
  }
  const other = await get('vdome.wasm', { 'Accept-Encoding': 'br' });
  const gzipped = await get('vdome.wasm', { 'Accept-Encoding': 'gzip', 'If-None-Match': other.headers.etag });
  assert.strictEqual(gzipped.status, 200, 'the brotli copy\'s tag does not stand for the gzip copy');
});

test('the page can be installed as an app: manifest with icons, a service worker', async () => {
  await page.goto(siteUrl());
  await waitForTitle(page);
  await workerActive();
  const client = await page.createCDPSession();
  const manifest = await client.send('Page.getAppManifest');
  assert.deepStrictEqual(manifest.errors, [], 'manifest errors');
  const parsed = JSON.parse(manifest.data);
  assert.strictEqual(parsed.display, 'standalone');
  const sizes = parsed.icons.map((icon) => icon.sizes);
  for (const wanted of ['192x192', '512x512']) assert.ok(sizes.includes(wanted), 'an icon of ' + wanted);
  const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, []);
  await client.detach();
});

test('after one visit the page runs with the server gone and shows the headless pictures', async () => {
  // The visit of the test before left the worker active with its cache.
  await server.shutDown();
  await page.setOfflineMode(true);
  try {
    await page.reload();
    await waitForTitle(page, 'the title without the network');
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, []), 'title offline');
    await typeKeys(page, START_UP);
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, START_UP), 'first sky offline');
  } finally {
    await page.setOfflineMode(false);
    server = await serve(site, port);
  }
});

test('a repeat visit of an unchanged site transfers under 10 KB', async () => {
  const answersBefore = server.answerCount();
  const sentBefore = server.bytesSent();
  await page.reload();
  await waitForTitle(page);
  // The browser's own update check after the navigation, and one more.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const sent = server.bytesSent() - sentBefore;
  const downloads = server.answersSince(answersBefore).filter((a) => a.status === 200).map((a) => a.path);
  assert.deepStrictEqual(downloads, [], 'files sent whole');
  assert.ok(sent < REPEAT_VISIT_BYTES, sent + ' bytes sent');
  console.log('# repeat visit: ' + sent + ' bytes from the server');
});

// Makes the site a new build whose page is marked `label`, and gives
// the build's name.
function changeBuild(label) {
  const oldBuild = buildOf(site);
  const indexFile = path.join(site, 'index.html');
  const page = fs.readFileSync(indexFile, 'utf8').replace(/<meta name="vdome-test-build"[^>]*>\n/, '');
  fs.writeFileSync(indexFile, page.replace('</head>', '<meta name="vdome-test-build" content="' + label + '">\n</head>'));
  finishSite(site);
  const newBuild = buildOf(site);
  assert.notStrictEqual(newBuild, oldBuild);
  return newBuild;
}

// Whether the page's document is of the build marked `label`.
const pageOfBuild = (label) => !!document.querySelector('meta[name="vdome-test-build"][content="' + label + '"]');

test('a changed build reaches the page on the next visit, downloading only what changed', async () => {
  const newBuild = changeBuild('second');

  const answersBefore = server.answerCount();
  await page.goto(siteUrl());
  // The visit starts with the old build, then reloads as the new one (the
  // wait asks each document in turn).
  await waitFor(page, pageOfBuild, 'the new build to reach the page', 'second');
  await waitForTitle(page, 'the new build\'s title');
  assertSamePicture(await canvasPicture(page), headlessPicture(workDir, []), 'the new build\'s title');
  // The new worker drops the old build's cache as it activates, which may
  // end after the page has reloaded.
  await workerActive();
  const cacheNames = await page.evaluate(() => caches.keys());
  assert.deepStrictEqual(cacheNames, ['vdome-' + newBuild]);
  const downloads = server.answersSince(answersBefore).filter((a) => a.status === 200).map((a) => a.path);
  assert.deepStrictEqual([...new Set(downloads)].sort(), ['/index.html', '/vdome-sw.js']);
});

test('a build that arrives after the first key waits for Start again, which reloads the page as it', async () => {
  await page.goto(siteUrl());
  await waitForTitle(page);
  await workerActive();
  await typeKeys(page, START_UP);
  const newBuild = changeBuild('third');
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await waitFor(page, async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!registration.waiting;
  }, 'the new build\'s worker to wait');
  // The page keeps its build while its planetarium has keys: "9" still
  // reaches the same run, which ends.
  await page.keyboard.type('9');
  await waitFor(page, () => window.vdomePage.exitCode !== null, 'the planetarium to end');
  assert.ok(await page.evaluate(pageOfBuild, 'second'), 'the page is still of the build before');
  await page.click('#restart');
  await waitFor(page, pageOfBuild, 'Start again to reload the page as the new build', 'third');
  await waitForTitle(page, 'the new build\'s title');
  await workerActive();
  assert.deepStrictEqual(await page.evaluate(() => caches.keys()), ['vdome-' + newBuild]);
});
