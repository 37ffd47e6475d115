// The web build in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core (which uses the installed browser and downloads none).
//
//   node --test tests/web/        (after ./web.sh has built build-web/site)
//
// What the canvas shows is compared pixel for pixel with what the native
// headless runner shows for the same keys; the configuration must survive
// a reload; the setup dialogue on the page must write the record byte for
// byte as the native setup program does; a tone must reach the page's
// oscillator. Nothing but 127.0.0.1 is contacted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');
const { readPng } = require('./png.js');

const ROOT = path.resolve(__dirname, '../..');
const SITE = process.env.VDOME_WEB_SITE || path.join(ROOT, 'build-web/site');
const NATIVE_BIN = process.env.VDOME_NATIVE_BIN || path.join(ROOT, 'build/bin');
const DATA = path.join(ROOT, 'data');
const DEFAULT_ANSWERS = fs.readFileSync(path.join(ROOT, 'scripts/default-setup-answers'), 'utf8');
// Every wait for the page is bounded; a stuck page fails the test.
const WAIT_MS = 30000;

// A key sequence both as the headless runner's script and as key presses.
// Each item is a string of characters typed as they are, or a named key.
const NAMED = { Enter: '{Enter}', Escape: '{Esc}', F1: '{F1}', ArrowRight: '{Right}' };
function scriptOf(keys) {
  return keys.map((k) => (k in NAMED ? NAMED[k] : k)).join('');
}

const START_UP = ['x', '1', '1', '3', '1989', 'Enter', '12', 'Enter', '1', 'Enter', '20.00', 'Enter'];

let server;
let browser;
let page;
let workDir;

function chromiumPath() {
  if (process.env.VDOME_CHROMIUM) return process.env.VDOME_CHROMIUM;
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  const where = found.stdout.trim();
  if (!where) throw new Error('no chromium on PATH (set VDOME_CHROMIUM)');
  return where;
}

// A run folder for the native programs: the data files and the record the
// native setup program writes for `answers`.
function nativeRunFolder(name, answers) {
  const folder = path.join(workDir, name);
  fs.mkdirSync(folder, { recursive: true });
  for (const file of fs.readdirSync(DATA)) {
    const from = path.join(DATA, file);
    if (file !== 'README' && fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(folder, file));
  }
  execFileSync(path.join(NATIVE_BIN, 'vdomecfg'), [], { cwd: folder, input: answers, stdio: ['pipe', 'ignore', 'inherit'] });
  return folder;
}

// What the native headless runner shows after `keys`, as RGBA.
function headlessPicture(keys) {
  const folder = nativeRunFolder('headless-' + Math.random().toString(36).slice(2), DEFAULT_ANSWERS);
  const out = path.join(folder, 'out');
  fs.mkdirSync(out);
  fs.writeFileSync(path.join(folder, 'keys'), scriptOf(keys));
  spawnSync(path.join(NATIVE_BIN, 'vdome-headless'), ['keys', out], { cwd: folder, stdio: 'ignore' });
  return readPng(path.join(out, 'final.png'));
}

async function waitFor(fn, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: WAIT_MS, polling: 20 }, ...args);
  } catch (e) {
    throw new Error('timed out waiting for ' + what);
  }
}

// Types `keys` into the canvas and waits until the program has used them
// all and waits for the next key.
async function typeKeys(keys) {
  const before = await page.evaluate(() => window.vdomePage.keyStats.waits);
  await page.focus('#display');
  for (const k of keys) {
    if (k in NAMED) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
  await waitFor(
    (n) => window.vdomePage.keys.length === 0 && window.vdomePage.keyStats.idle && window.vdomePage.keyStats.waits > n,
    'the program to wait for a key',
    before);
}

async function canvasPicture() {
  return page.evaluate(() => window.vdomePage.pagePixels());
}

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
  const at = first < 0 ? '' : ' (first at x ' + ((first >> 2) % expected.width) + ', y ' + Math.floor((first >> 2) / expected.width) + ')';
  assert.strictEqual(differing, 0, what + ': ' + differing + ' colour values differ' + at);
}

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-web-'));
  server = await serve(SITE, 0);
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root inside its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    args,
    userDataDir: path.join(workDir, 'profile'),
    defaultViewport: { width: 1024, height: 900 },
  });
  page = await browser.newPage();
  // Only the site itself may be fetched.
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith('http://127.0.0.1:' + server.address().port + '/')) request.continue();
    else request.abort();
  });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto('http://127.0.0.1:' + server.address().port + '/');
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

test('the title waits for a key and shows what the headless runner shows', async () => {
  await waitFor(() => window.vdomePage.keyStats.waits >= 1, 'the title\'s key wait');
  assert.strictEqual(await page.title(), 'Vesper Dome');
  assertSamePicture(await canvasPicture(), headlessPicture([]), 'title');
});

test('the start-up typed on the page ends on the same sky, with the done tone in the audio graph', async () => {
  await typeKeys(START_UP);
  assertSamePicture(await canvasPicture(), headlessPicture(START_UP), 'first sky');
  const tones = await page.evaluate(() => window.vdomePage.speaker.tones.filter((t) => t.hertz > 0).length);
  assert.ok(tones > 0, 'no tone reached the oscillator');
});

test('menu keys and screens on the page give the headless pictures', async () => {
  // Each step's keys, typed after all the steps before it.
  const steps = [
    ['1'], ['Escape'],            // the bar hidden and shown again
    ['3'], ['Escape'],            // the time and position table
    ['5'], ['x'], ['x'], ['Escape'],  // the planet finder, body by body, left
    ['6'], ['ArrowRight'], ['Escape'],  // the sky turned by a key without a character
  ];
  let typed = [...START_UP];
  for (const keys of steps) {
    await typeKeys(keys);
    typed = [...typed, ...keys];
    assertSamePicture(await canvasPicture(), headlessPicture(typed), 'after ' + scriptOf(typed));
  }
});

test('"9" ends the program with exit code 0 and offers a new start', async () => {
  await page.focus('#display');
  await page.keyboard.type('9');
  await waitFor(() => window.vdomePage.exitCode !== null, 'the program to end');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.exitCode), 0);
  assert.strictEqual(await page.$eval('#restart', (b) => b.hidden), false);
});

test('the setup dialogue on the page writes the record the native setup program writes', async () => {
  const answers = ['2', 'Home', '34.05', '8', 'n'];
  await page.click('#setup');
  for (const answer of answers) {
    await page.type('#console-input', answer);
    await page.keyboard.press('Enter');
  }
  await waitFor(() => window.vdomePage.setupExitCode !== undefined, 'the setup program to end');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.setupExitCode), 0);
  const written = Buffer.from(await page.evaluate(() => window.vdomePage.record()));
  const native = fs.readFileSync(path.join(nativeRunFolder('native-setup', answers.join('\n') + '\n'), 'vdome86.clr'));
  assert.deepStrictEqual(written, native);
});

test('the configuration survives a reload', async () => {
  const stored = await page.evaluate(() => window.vdomePage.record());
  await page.reload();
  await waitFor(() => window.vdomePage && window.vdomePage.keyStats.waits >= 1, 'the title after the reload');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.wroteDefaults), false);
  assert.deepStrictEqual(await page.evaluate(() => window.vdomePage.record()), stored);
});
