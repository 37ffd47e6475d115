// What the browser tests share: Debian's Chromium started headless with
// puppeteer-core, the native programs' pictures for the same keys, and the
// page's keys and waits.
'use strict';
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { readPng, writePng } = require('./png.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.VDOME_WEB_SITE || path.join(ROOT, 'build-web/site');
const NATIVE_BIN = process.env.VDOME_NATIVE_BIN || path.join(ROOT, 'build/bin');
const DATA = path.join(ROOT, 'data');
const DEFAULT_ANSWERS = fs.readFileSync(path.join(ROOT, 'scripts/default-setup-answers'), 'utf8');
// Every wait for the page or a native program is bounded; a stuck page
// fails the test. The bound is for a machine ten times slower than a
// developer's: there the longest single wait (a changed build reaching
// the page: its worker installs, the page reloads and runs to its title)
// takes under 3.5 s, some 35 s ten times slower, and a long bound costs
// nothing when the event comes early.
const WAIT_MS = 300000;
// Each protocol call to the browser must outlast a wait, for a wait's
// answer comes back as one call (puppeteer's own bound is 180 s).
const PROTOCOL_MS = 2 * WAIT_MS;

// A key sequence both as the headless runner's script and as key presses.
// Each item is a string of characters typed as they are, or a named key.
const NAMED = { Enter: '{Enter}', Escape: '{Esc}', F1: '{F1}', ArrowRight: '{Right}' };
function scriptOf(keys) {
  return keys.map((k) => (k in NAMED ? NAMED[k] : k)).join('');
}

// The keys from the title to the first sky.
const START_UP = ['x', '1', '1', '3', '1989', 'Enter', '12', 'Enter', '1', 'Enter', '20.00', 'Enter'];

function chromiumPath() {
  if (process.env.VDOME_CHROMIUM) return process.env.VDOME_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  const where = found.stdout.trim();
  if (!where) throw new Error('no chromium on PATH (set VDOME_CHROMIUM)');
  return where;
}

// Chromium headless with its own profile in `profileDir`, contacting
// nothing of its own accord.
function launchBrowser(profileDir) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(),
    args,
    userDataDir: profileDir,
    defaultViewport: { width: 1024, height: 900 },
    // Chromium's start, and every call to it, get the waits' bounds in
    // place of puppeteer's own (30 s to start, 180 s a call).
    timeout: WAIT_MS,
    protocolTimeout: PROTOCOL_MS,
  });
}

// A new page of `owner` (a browser or a browser context) whose
// navigations and waits are bounded as the tests' own waits are, in place
// of puppeteer's 30 s.
async function newPage(owner) {
  const page = await owner.newPage();
  page.setDefaultTimeout(WAIT_MS);
  return page;
}

// Only the site at `origin` may be fetched by `page`, and its errors are
// written out: a test's page reaches nothing beyond the test's server.
async function onlySite(page, origin) {
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith(origin)) request.continue();
    else request.abort();
  });
  page.on('pageerror', (error) => console.error('page error:', error.message));
}

// A run folder for the native programs in `workDir`: the data files and
// the record the native setup program writes for `answers`.
function nativeRunFolder(workDir, name, answers) {
  const folder = path.join(workDir, name);
  fs.mkdirSync(folder, { recursive: true });
  for (const file of fs.readdirSync(DATA)) {
    const from = path.join(DATA, file);
    if (file !== 'README' && fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(folder, file));
  }
  execFileSync(path.join(NATIVE_BIN, 'vdomecfg'), [], {
    cwd: folder, input: answers, stdio: ['pipe', 'ignore', 'inherit'], timeout: WAIT_MS,
  });
  return folder;
}

// Runs the native headless runner on the key script `script` in the run
// folder `folder`, its pictures in `folder`/out; gives the final picture
// as RGBA. A runner that does not end within the waits' bound is stopped
// and fails the test (the tests' process waits for it, and nothing else
// would end the wait).
function runHeadless(folder, script) {
  const out = path.join(folder, 'out');
  fs.mkdirSync(out);
  fs.writeFileSync(path.join(folder, 'keys'), script);
  const run = spawnSync(path.join(NATIVE_BIN, 'vdome-headless'), ['keys', out], {
    cwd: folder, stdio: 'ignore', timeout: WAIT_MS,
  });
  if (run.error) throw new Error('vdome-headless in ' + folder + ': ' + run.error.message);
  return readPng(path.join(out, 'final.png'));
}

// What the native headless runner shows after `keys`, as RGBA.
function headlessPicture(workDir, keys) {
  const folder = nativeRunFolder(workDir, 'headless-' + Math.random().toString(36).slice(2), DEFAULT_ANSWERS);
  return runHeadless(folder, scriptOf(keys));
}

// Finishes a copy of the site in `folder` again as the build does, after a
// test changed its files: new worker, new compressed copies.
function finishSite(folder) {
  execFileSync('cmake', [
    '-DSITE=' + folder,
    '-DWORKER=' + path.join(ROOT, 'web/vdome-sw.js'),
    '-DMANIFEST=' + path.join(ROOT, 'web/vdome.webmanifest.in'),
    '-P', path.join(ROOT, 'web/finish_site.cmake'),
  ], { stdio: ['ignore', 'ignore', 'inherit'] });
}

// Waits until `fn(...args)`, run in the page, is true. The page is asked
// again every 20 ms and, when it navigates, again in its new document, so
// a state that holds once reached cannot be missed.
async function waitFor(page, fn, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: WAIT_MS, polling: 20 }, ...args);
  } catch (e) {
    if (e instanceof puppeteer.TimeoutError) throw new Error('timed out waiting for ' + what);
    throw new Error('waiting for ' + what + ': ' + e.message + (e.cause ? ' (' + e.cause.message + ')' : ''));
  }
}

// Waits for the title's key wait of the page's current document.
function waitForTitle(page, what) {
  return waitFor(page, () => window.vdomePage && window.vdomePage.keyStats.waits >= 1, what || 'the title\'s key wait');
}

// Types `keys` into the canvas and waits until the program has used them
// all and waits for the next key.
async function typeKeys(page, keys) {
  const before = await page.evaluate(() => window.vdomePage.keyStats.waits);
  await page.focus('#display');
  for (const k of keys) {
    if (k in NAMED) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
  await waitFor(
    page,
    (n) => window.vdomePage.keys.length === 0 && window.vdomePage.keyStats.idle && window.vdomePage.keyStats.waits > n,
    'the program to wait for a key',
    before);
}

function canvasPicture(page) {
  return page.evaluate(() => window.vdomePage.pagePixels());
}

// Where a failed comparison leaves its two pictures, a folder for each.
const FAILURES = process.env.VDOME_WEB_FAILURES || path.join(ROOT, 'build-web/test-failures');

// Fails unless `shown` and `expected` are the same picture; then both are
// kept as shown.png and expected.png in a folder named after `what`.
function assertSamePicture(shown, expected, what) {
  assert.ok(shown, what + ': the page shows no picture');
  assert.strictEqual(shown.width, expected.width, what + ': width');
  assert.strictEqual(shown.height, expected.height, what + ': height');
  let differing = 0;
  let first = -1;
  for (let i = 0; i < expected.rgba.length; ++i) {
    if (shown.rgba[i] !== expected.rgba[i]) {
      if (first < 0) first = i;
      ++differing;
    }
  }
  if (differing === 0) return;
  const at = ' (first at x ' + ((first >> 2) % expected.width) + ', y ' + Math.floor((first >> 2) / expected.width) + ')';
  const kept = path.join(FAILURES, what.replace(/[^A-Za-z0-9]+/g, '-').replace(/^-|-$/g, ''));
  fs.mkdirSync(kept, { recursive: true });
  writePng(path.join(kept, 'shown.png'), shown);
  writePng(path.join(kept, 'expected.png'), expected);
  assert.fail(what + ': ' + differing + ' colour values differ' + at + '; the pictures are in ' + kept);
}

module.exports = {
  ROOT, SITE, NATIVE_BIN, DEFAULT_ANSWERS, WAIT_MS, NAMED, START_UP,
  scriptOf, chromiumPath, launchBrowser, newPage, onlySite, nativeRunFolder, runHeadless, headlessPicture,
  finishSite, waitFor, waitForTitle, typeKeys, canvasPicture, assertSamePicture,
};
