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
const fs = require('fs');
const os = require('os');
const path = require('path');
const { readGif } = require('./gif.js');
const { serve } = require('./serve.js');
const {
  SITE, DEFAULT_ANSWERS, START_UP, scriptOf, launchBrowser, newPage, onlySite, nativeRunFolder,
  headlessPicture: headlessPictureIn, waitFor: waitForOn, typeKeys: typeKeysOn,
  canvasPicture: canvasPictureOf, assertSamePicture,
} = require('./support.js');

let server;
let browser;
let page;
let workDir;
// The keys typed since the start, as the menu's test leaves them.
let typedSoFar = [];

const headlessPicture = (keys) => headlessPictureIn(workDir, keys);
const waitFor = (fn, what, ...args) => waitForOn(page, fn, what, ...args);
const typeKeys = (keys) => typeKeysOn(page, keys);
const canvasPicture = () => canvasPictureOf(page);

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-web-'));
  server = await serve(SITE, 0);
  browser = await launchBrowser(path.join(workDir, 'profile'));
  page = await newPage(browser);
  // Only the site itself may be fetched.
  await onlySite(page, 'http://127.0.0.1:' + server.address().port + '/');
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

test('the Screenshot button\'s picture is 4:3 and, at each page pixel\'s block centre, the page', async () => {
  const shown = await canvasPicture();
  const shot = await page.evaluate(() => window.vdomePage.screenshotPixels());
  assert.deepStrictEqual([shot.width, shot.height], [1280, 960]);
  let differing = 0;
  for (let row = 0; row < shown.height; ++row) {
    const y = Math.floor(((row + 0.5) * shot.height) / shown.height);
    for (let column = 0; column < shown.width; ++column) {
      const x = Math.floor(((column + 0.5) * shot.width) / shown.width);
      for (let c = 0; c < 3; ++c) {
        if (shot.rgba[(y * shot.width + x) * 4 + c] !== shown.rgba[(row * shown.width + column) * 4 + c]) ++differing;
      }
    }
  }
  assert.strictEqual(differing, 0, 'channels differing from the page at block centres');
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
  typedSoFar = typed;
});

// A picture stands as a person would let it: longer than the shortest
// frame a recording keeps (20 ms).
const letStand = () => page.evaluate(() => new Promise((done) => setTimeout(done, 100)));

test('Record and Ctrl+F6 record the pictures shown, in order, each for the time it stood', async () => {
  // Pressed and timed in the page, so that the session's length is the
  // page's own.
  const startedMs = await page.evaluate(() => {
    document.getElementById('record').click();
    return performance.now();
  });
  assert.strictEqual(await page.$eval('#record', (b) => b.getAttribute('aria-pressed')), 'true');
  await letStand();
  await typeKeys(['3']);
  await letStand();
  await typeKeys(['Escape']);
  await letStand();
  const endedMs = await page.evaluate(() => {
    const before = performance.now();
    document.getElementById('display').dispatchEvent(
      new KeyboardEvent('keydown', { key: 'F6', ctrlKey: true, bubbles: true, cancelable: true }));
    return before;
  });
  assert.strictEqual(await page.$eval('#record', (b) => b.getAttribute('aria-pressed')), 'false');
  const bytes = await page.evaluate(() => window.vdomePage.recordingBytes());
  assert.ok(bytes, 'no recording');
  const gif = readGif(Uint8Array.from(bytes));
  assert.deepStrictEqual([gif.width, gif.height], [1280, 960]);
  assert.ok(gif.loops, 'the animation does not loop');
  // Each picture the runner shows for the same keys is a frame, in order,
  // sampled at each page pixel's block centre.
  const sky = headlessPicture(typedSoFar);
  const table = headlessPicture([...typedSoFar, '3']);
  let at = 0;
  for (const [name, picture] of [['sky', sky], ['table', table], ['sky again', sky]]) {
    const sampled = (frame) => {
      for (let row = 0; row < picture.height; ++row) {
        const y = Math.floor(((row + 0.5) * gif.height) / picture.height);
        for (let column = 0; column < picture.width; ++column) {
          const x = Math.floor(((column + 0.5) * gif.width) / picture.width);
          for (let c = 0; c < 3; ++c) {
            if (frame.rgba[(y * gif.width + x) * 4 + c] !== picture.rgba[(row * picture.width + column) * 4 + c]) return false;
          }
        }
      }
      return true;
    };
    while (at < gif.frames.length && !sampled(gif.frames[at])) ++at;
    assert.ok(at < gif.frames.length, name + ' is not among the ' + gif.frames.length + ' frames after the one before');
  }
  // The delays add up to the time from the press to the key, within 10 %.
  const totalMs = gif.frames.reduce((sum, f) => sum + f.delayCs * 10, 0);
  const lengthMs = endedMs - startedMs;
  assert.ok(Math.abs(totalMs - lengthMs) <= 0.1 * lengthMs,
    'frames of ' + totalMs + ' ms in a recording of ' + lengthMs + ' ms');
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
  const native = fs.readFileSync(path.join(nativeRunFolder(workDir, 'native-setup', answers.join('\n') + '\n'), 'vdome86.clr'));
  assert.deepStrictEqual(written, native);
});

test('the configuration survives a reload', async () => {
  const stored = await page.evaluate(() => window.vdomePage.record());
  await page.reload();
  await waitFor(() => window.vdomePage && window.vdomePage.keyStats.waits >= 1, 'the title after the reload');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.wroteDefaults), false);
  assert.deepStrictEqual(await page.evaluate(() => window.vdomePage.record()), stored);
});
