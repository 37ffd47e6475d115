// The planetarium's two builds on the page, in Debian's Chromium
// (headless): a browser with WebAssembly SIMD runs vdome-simd.js and
// vdome-simd.wasm, one without runs vdome.js and vdome.wasm; each fetches
// and keeps (its service worker's cache) only its own build, runs it with
// the server gone, and both show the native headless runner's pictures,
// so the same pictures as each other.
//
// A browser without SIMD is the same Chromium whose WebAssembly.validate
// refuses every module with a SIMD instruction (the prefix byte 0xFD), in
// the page (before its scripts run) and in its service worker (a copy of
// the site whose wasm-variant.js, which the worker imports, does so first).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.js');
const {
  SITE, START_UP, launchBrowser, newPage, headlessPicture, finishSite, waitFor, waitForTitle, typeKeys,
  canvasPicture, assertSamePicture,
} = require('./support.js');

const BUILDS = {
  simd: { script: 'vdome-simd.js', module: 'vdome-simd.wasm' },
  plain: { script: 'vdome.js', module: 'vdome.wasm' },
};
// The keys after the start-up: the sky turned by scrolling, a picture at
// each step.
const STEPS = [['6'], ['ArrowRight'], ['ArrowRight'], ['Escape']];

const SIMD_PREFIX = 0xfd;
const WITHOUT_SIMD = 'const validateAll = WebAssembly.validate;\n' +
  'WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(' + SIMD_PREFIX + ') && validateAll(bytes);\n';

let workDir;
// The pictures of each run, by build, in the order shown.
const shown = {};

before(() => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-builds-'));
});

after(() => {
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// The site as served to a browser with SIMD, or a copy whose browser has
// none.
function siteFor(build) {
  if (build === 'simd') return SITE;
  const copy = path.join(workDir, 'site-without-simd');
  fs.cpSync(SITE, copy, { recursive: true });
  const variant = path.join(copy, 'wasm-variant.js');
  fs.writeFileSync(variant, WITHOUT_SIMD + fs.readFileSync(variant, 'utf8'));
  finishSite(copy);
  return copy;
}

// One browser's visit: the title, the first sky and the scroll steps, each
// picture the headless runner's; then, once its service worker is active,
// what the worker keeps, what the server sent, and the title again with
// the server gone.
async function visit(build) {
  const site = siteFor(build);
  let server = await serve(site, 0);
  const port = server.address().port;
  const browser = await launchBrowser(path.join(workDir, 'profile-' + build));
  try {
    const page = await newPage(browser);
    if (build === 'plain') await page.evaluateOnNewDocument(WITHOUT_SIMD);
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto('http://127.0.0.1:' + port + '/');
    await waitForTitle(page);
    assert.deepStrictEqual(await page.evaluate(() => [window.VDOME_WASM.script, window.VDOME_WASM.module]),
      [BUILDS[build].script, BUILDS[build].module], 'the build the page chose');
    const pictures = [];
    let typed = [...START_UP];
    await typeKeys(page, START_UP);
    pictures.push(await canvasPicture(page));
    assertSamePicture(pictures[0], headlessPicture(workDir, typed), build + ' first sky');
    for (const keys of STEPS) {
      await typeKeys(page, keys);
      typed = [...typed, ...keys];
      pictures.push(await canvasPicture(page));
      assertSamePicture(pictures[pictures.length - 1], headlessPicture(workDir, typed), build + ' after ' + keys);
    }
    shown[build] = pictures;

    await waitFor(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration && !!registration.active && registration.active.state === 'activated';
    }, 'the service worker to be active');
    const kept = await page.evaluate(async () => {
      const names = [];
      for (const key of await caches.keys()) {
        for (const request of await (await caches.open(key)).keys()) names.push(new URL(request.url).pathname.slice(1));
      }
      return names;
    });
    const sent = server.answersSince(0).filter((a) => a.status === 200).map((a) => a.path.slice(1));
    const other = build === 'simd' ? BUILDS.plain : BUILDS.simd;
    for (const file of [BUILDS[build].script, BUILDS[build].module]) {
      assert.ok(kept.includes(file), 'the worker keeps ' + file);
      assert.ok(sent.includes(file), 'the server sent ' + file);
    }
    for (const file of [other.script, other.module]) {
      assert.ok(!kept.includes(file), 'the worker keeps ' + file + ', of the other build');
      assert.ok(!sent.includes(file), 'the server sent ' + file + ', of the other build');
    }

    await server.shutDown();
    server = null;
    await page.setOfflineMode(true);
    await page.reload();
    await waitForTitle(page, 'the title without the network');
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, []), build + ' title offline');
  } finally {
    await browser.close();
    if (server) await server.shutDown();
  }
}

test('a browser with WebAssembly SIMD fetches, keeps and runs the SIMD build alone', async () => {
  await visit('simd');
});

test('a browser without it fetches, keeps and runs the plain build alone', async () => {
  await visit('plain');
});

test('both builds show the same pictures', () => {
  assert.ok(shown.simd && shown.plain, 'both builds ran');
  assert.strictEqual(shown.plain.length, shown.simd.length);
  shown.plain.forEach((picture, i) => assertSamePicture(picture, shown.simd[i], 'plain against SIMD, picture ' + i));
});
