// The page's keys in a real browser (Debian's Chromium, headless, through
// puppeteer-core): addresses that open a sky (?keys=, ?now, Share, also
// from one browser's settings and clock to another's), the key pad on a
// touch screen, Tab between the picture and the buttons, the Keys panel,
// Setup while the program runs and Cancel, and the setup on a phone.
//
//   node --test tests/web/page_keys_test.js   (after ./web.sh has built the site)
//
// Every picture is compared pixel for pixel with what the native headless
// runner shows for the same keys. Each test has a browser context of its
// own, so each is a first visit with the default settings (Greenwich,
// zone 0, EGA). Nothing but 127.0.0.1 is contacted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.js');
const {
  SITE, DEFAULT_ANSWERS, launchBrowser, newPage, onlySite, nativeRunFolder: nativeRunFolderIn, runHeadless,
  waitFor, canvasPicture: pagePicture, assertSamePicture,
} = require('./support.js');

// A phone held upright: its screen in CSS pixels, touch, no mouse.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1280, height: 800 };

// The start-up of the default place facing east, 1 December 1989, 20.00.
const START_UP = '{Enter}1131989{Enter}12{Enter}1{Enter}20.00{Enter}';

let server;
let browser;
let workDir;
let origin;

// A run folder for the native programs with the record vdomecfg writes
// for `answers`.
let nativeRuns = 0;
function nativeRunFolder(answers) {
  return nativeRunFolderIn(workDir, 'native-' + ++nativeRuns, answers);
}

// What the native headless runner shows at the end of `script`, as RGBA.
function headlessPicture(script, answers = DEFAULT_ANSWERS) {
  return runHeadless(nativeRunFolder(answers), script);
}

// Only the site itself may be fetched.
async function guard(page) {
  await onlySite(page, origin);
}

// A page of its own browser context (its own storage: a first visit),
// with `viewport`, fetching nothing but the site.
async function openPage(query = '', viewport = DESKTOP, prepare = async () => {}) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context);
  await page.setViewport(viewport);
  await guard(page);
  await prepare(page);
  await page.goto(origin + query);
  return page;
}

// Waits until the program has used every key given and waits for the
// next one, `after` waits for a key since the page started.
async function waitForKeyWait(page, after = 0) {
  await waitFor(
    page,
    (n) => window.vdomePage && window.vdomePage.keys.length === 0 && window.vdomePage.keyStats.idle &&
      window.vdomePage.keyStats.waits > n,
    'the program to wait for a key',
    after);
}

async function keyWaits(page) {
  return page.evaluate(() => window.vdomePage.keyStats.waits);
}

// Presses the keys one by one on the picture, each once the program waits again.
async function pressKeys(page, keys) {
  await page.focus('#display');
  for (const key of keys) {
    const waits = await keyWaits(page);
    await page.keyboard.press(key);
    await waitForKeyWait(page, waits);
  }
}

// The page's clock from `fixedMs` (ms since 1970, UTC) on, in every
// document the page opens: it runs on as a real one does. The start-up
// reads it about a second after the document's start (ten seconds ten
// times slower), and the minute of its answers lasts sixty.
function fixClock(page, fixedMs) {
  return page.evaluateOnNewDocument((ms) => {
    const realNow = Date.now.bind(Date);
    const start = realNow();
    Date.now = () => ms + (realNow() - start);
  }, fixedMs);
}

// Setup pressed while the planetarium runs, ended as asked: waits for the
// setup's first question.
async function setupOverPlanetarium(page, press = (selector) => page.click(selector)) {
  await press('#setup');
  await waitFor(page, () => document.querySelector('#setup-confirm').open, 'Setup\'s question');
  await press('#setup-end');
  await waitFor(page, () => window.vdomePage.running() === 'setup' &&
    document.querySelector('#console-output').textContent.includes('SELECT ONE'), 'the setup\'s first question');
}

// Types the setup's `answers` on its text screen; waits for its end.
async function answerSetup(page, answers) {
  await page.focus('#console-input');
  for (const answer of answers) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await waitFor(page, () => window.vdomePage.setupExitCode !== undefined, 'the setup program to end');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.setupExitCode), 0);
}

// The Share button's address, once the status line gives it.
async function share(page) {
  await page.evaluate(() => document.querySelector('#share').click());
  await waitFor(page, () => window.vdomePage.shareAddress &&
    document.querySelector('#status').textContent.includes(window.vdomePage.shareAddress), 'the Share address');
  return page.evaluate(() => window.vdomePage.shareAddress);
}

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-page-keys-'));
  server = await serve(SITE, 0);
  origin = 'http://127.0.0.1:' + server.address().port + '/';
  browser = await launchBrowser(path.join(workDir, 'profile'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// --- Links that open a sky ------------------------------------------------------

test('?keys= types its key script at the start: the headless picture of the same script', async () => {
  const script = START_UP + '3';  // the time and position table over the sky
  const page = await openPage('?keys=' + encodeURIComponent(script));
  await waitForKeyWait(page);
  assertSamePicture(await pagePicture(page), headlessPicture(script), 'the table of ?keys=');
  await page.browserContext().close();
});

// A page whose clock reads `fixedMs` (ms since 1970 UTC) at the
// document's start and runs on from there, in the browser's zone `zone`.
async function openPageAt(fixedMs, query, zone = 'UTC') {
  return openPage(query, DESKTOP, async (p) => {
    await p.emulateTimezone(zone);
    await fixClock(p, fixedMs);
  });
}

test('?now answers the start-up for the fixed clock in the stored zone, not the browser\'s', async () => {
  // 23:30 UTC on 31 December 2024; in Tokyo it is already 2025, at
  // Greenwich (the default place, zone 0) it is not.
  const page = await openPageAt(Date.UTC(2024, 11, 31, 23, 30, 0), '?now&facing=south', 'Asia/Tokyo');
  await waitForKeyWait(page);
  assertSamePicture(await pagePicture(page), headlessPicture('x1122024{Enter}12{Enter}31{Enter}23.30{Enter}'),
    'the sky of ?now');
  await page.browserContext().close();
});

test('?now reads the clock whole from 1900 to 9999, past the 32 bits of seconds of 2038', async () => {
  const moments = [
    // The first minute past 03:14:07 UTC on 19 January 2038.
    { utc: Date.UTC(2038, 0, 19, 3, 15, 0), date: '2038{Enter}1{Enter}19{Enter}03.15' },
    { utc: Date.UTC(9999, 11, 31, 22, 30, 0), date: '9999{Enter}12{Enter}31{Enter}22.30' },
    // Before 1970: the seconds are negative.
    { utc: Date.UTC(1900, 5, 1, 21, 0, 0), date: '1900{Enter}6{Enter}1{Enter}21.00' },
  ];
  for (const { utc, date } of moments) {
    const page = await openPageAt(utc, '?now');
    await waitForKeyWait(page);
    assertSamePicture(await pagePicture(page), headlessPicture('x113' + date + '{Enter}'), 'the sky of ?now at ' + date);
    await page.browserContext().close();
  }
});

test('the Share address opens the same picture: the start\'s keys and those typed since', async () => {
  const page = await openPage('?keys=' + encodeURIComponent(START_UP));
  await waitForKeyWait(page);
  // The table and back, then scrolling one step left and up.
  await page.focus('#display');
  for (const key of ['3', 'Escape', '6', 'ArrowLeft', 'ArrowUp']) {
    const waits = await keyWaits(page);
    await page.keyboard.press(key);
    await waitForKeyWait(page, waits);
  }
  const shown = await pagePicture(page);
  await page.click('#share');
  await waitFor(page, () => window.vdomePage.shareAddress, 'the Share address');
  const link = await page.evaluate(() => window.vdomePage.shareAddress);
  // The status line says it once the clipboard has answered, later.
  await waitFor(page, () => document.querySelector('#status').textContent.includes(window.vdomePage.shareAddress),
    'the status line to give the Share address');
  assert.match(await page.$eval('#status', (e) => e.textContent), /address of this sky/);
  const keys = new URL(link).searchParams.get('keys');
  assert.strictEqual(keys, START_UP + '3{Esc}6{Left}{Up}');
  const replay = await newPage(page.browserContext());
  await guard(replay);
  await replay.goto(link);
  await waitForKeyWait(replay);
  assertSamePicture(await pagePicture(replay), shown, 'the replayed picture');
  assertSamePicture(shown, headlessPicture(keys), 'the shared picture beside the headless one');
  await page.browserContext().close();
});

test('the Share address of a ?now sky in Berlin opens that sky in a fresh browser with Greenwich\'s defaults', async () => {
  // 23:30 UTC on 31 December 2024: half past midnight of the new year in
  // Berlin's standard time (zone -1).
  const fixedMs = Date.UTC(2024, 11, 31, 23, 30, 0);
  const berlin = ['1', 'Berlin', '52.5', '-1', 'y'];
  const sender = await openPage('', DESKTOP, async (p) => {
    await p.emulateTimezone('Europe/Berlin');
    await fixClock(p, fixedMs);
  });
  await waitForKeyWait(sender);
  await setupOverPlanetarium(sender);
  await answerSetup(sender, berlin);
  await sender.goto(origin + '?now');
  await waitForKeyWait(sender);
  // The time and position table over the sky: the moment and the place in figures.
  await pressKeys(sender, ['3']);
  const shown = await pagePicture(sender);
  const link = new URL(await share(sender));

  // Another browser, another zone, the clock of today, the default settings.
  const receiver = await openPage(link.search, DESKTOP, (p) => p.emulateTimezone('America/New_York'));
  await waitForKeyWait(receiver);
  assertSamePicture(await pagePicture(receiver), shown, 'the shared sky in a fresh browser');
  // The moment frozen in the answers, the place named.
  assert.strictEqual(link.searchParams.get('keys'), '{Enter}1132025{Enter}1{Enter}1{Enter}00.30{Enter}3');
  assert.deepStrictEqual(['now', 'facing'].map((name) => link.searchParams.has(name)), [false, false]);
  assert.deepStrictEqual(['latitude', 'zone', 'place'].map((name) => link.searchParams.get(name)), ['52.5', '-1', 'Berlin']);
  assertSamePicture(shown, headlessPicture(link.searchParams.get('keys'), berlin.join('\n') + '\n'),
    'the shared sky beside the headless one of Berlin\'s settings');
  // The place was the address's: the receiver's own settings are still the defaults.
  await receiver.goto(origin);
  await waitForKeyWait(receiver);
  const defaults = fs.readFileSync(path.join(nativeRunFolder(DEFAULT_ANSWERS), 'vdome86.clr'));
  assert.deepStrictEqual(Buffer.from(await receiver.evaluate(() => window.vdomePage.record())), defaults);
  await sender.browserContext().close();
  await receiver.browserContext().close();
});

// --- The key pad ------------------------------------------------------------------

// The key pad's button of accessible name `name`.
async function padKey(page, name) {
  const pad = await page.$('#keypad');
  const key = await pad.$('aria/' + name + '[role="button"]');
  assert.ok(key, 'no key pad button named ' + name);
  return key;
}

// Taps the key pad's keys one by one, each once the program waits again.
async function tapKeys(page, names) {
  for (const name of names) {
    const waits = await keyWaits(page);
    await (await padKey(page, name)).tap();
    await waitForKeyWait(page, waits);
  }
}

test('on a touch screen the key pad shows, and its keys give the keyboard\'s pictures', async () => {
  const page = await openPage('', PHONE);
  await waitForKeyWait(page);
  assert.strictEqual(await page.$eval('#keypad', (e) => e.hidden), false, 'no key pad on the phone');
  assert.strictEqual(await page.$eval('#keypad-toggle', (e) => e.getAttribute('aria-pressed')), 'true');
  const startUp = ['Enter', '1', '1', '3', '1', '9', '8', '9', 'Enter', '1', '2', 'Enter', '1', 'Enter',
    '2', '0', 'Decimal point', '0', '0', 'Enter'];
  await tapKeys(page, startUp);
  assertSamePicture(await pagePicture(page), headlessPicture(START_UP), 'the sky tapped on the key pad');
  // Each step after all before it: the table and back, then scrolling
  // left and up and back to the menu bar.
  const steps = [['3', '3'], ['Escape', '{Esc}'], ['6', '6'], ['Left', '{Left}'], ['Up', '{Up}'], ['Escape', '{Esc}']];
  let script = START_UP;
  for (const [name, keys] of steps) {
    await tapKeys(page, [name]);
    script += keys;
    assertSamePicture(await pagePicture(page), headlessPicture(script), 'after ' + script);
  }
  // Every key a screen reads is there, by the name of its key.
  for (const name of ['0', '4', '5', '6', '7', '8', '9', 'Minus', 'Backspace', 'F1', 'Right', 'Down', 'Y', 'N']) {
    await padKey(page, name);
  }
  // The picture keeps the whole width of the upright screen.
  const box = await page.$eval('#screen', (e) => ({ width: e.clientWidth, height: e.clientHeight }));
  assert.strictEqual(box.width, PHONE.width);
  assert.ok(box.height >= (PHONE.width * 3) / 4, 'the picture is smaller than the screen allows: ' + box.height);
  await page.click('#keypad-toggle');
  assert.strictEqual(await page.$eval('#keypad', (e) => e.hidden), true, 'the key pad did not hide');
  await page.browserContext().close();
});

test('with a mouse and a keyboard the key pad waits for its button, then sends the same codes', async () => {
  const page = await openPage('');
  await waitForKeyWait(page);
  assert.strictEqual(await page.$eval('#keypad', (e) => e.hidden), true, 'a key pad beside a keyboard');
  await page.click('#keypad-toggle');
  assert.strictEqual(await page.$eval('#keypad', (e) => e.hidden), false);
  // A start-up begun on the keyboard and ended on the pad.
  await page.focus('#display');
  const typedAt = await keyWaits(page);
  await page.keyboard.type('x113');
  await waitForKeyWait(page, typedAt);
  for (const name of ['1', '9', '8', '9', 'Enter', '1', '2', 'Enter', '1', 'Enter', '2', '0', 'Decimal point', '0', '0', 'Enter', 'F1']) {
    const waits = await keyWaits(page);
    await (await padKey(page, name)).click();
    await waitForKeyWait(page, waits);
  }
  // F1 on the menu bar redraws it and waits again.
  assertSamePicture(await pagePicture(page), headlessPicture('x1131989{Enter}12{Enter}1{Enter}20.00{Enter}{F1}'),
    'the sky of the keyboard and the key pad');
  assert.strictEqual(await page.$eval('#keypad', (e) => e.hidden), false, 'the chosen key pad hid itself');
  await page.browserContext().close();
});

// --- Keyboard and help ------------------------------------------------------------

test('Tab leaves the picture for a page button and Shift+Tab comes back, the status line says who has the keys', async () => {
  const page = await openPage('?keys=' + encodeURIComponent(START_UP));
  await waitForKeyWait(page);
  const waits = await keyWaits(page);
  await page.focus('#display');
  assert.match(await page.$eval('#status', (e) => e.textContent), /keyboard is the planetarium's/);
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BUTTON', 'Tab did not reach a button');
  assert.match(await page.$eval('#status', (e) => e.textContent), /keyboard is the page's/);
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'display', 'Shift+Tab did not come back');
  assert.match(await page.$eval('#status', (e) => e.textContent), /keyboard is the planetarium's/);
  // Shift+Tab from the picture reaches the buttons above it, Tab comes back.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
  await page.keyboard.press('Tab');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'display');
  // None of it reached the program, which still waits at the menu bar.
  assert.deepStrictEqual(await page.evaluate(() => [window.vdomePage.keys.length, window.vdomePage.keyStats.waits]), [0, waits]);
  assertSamePicture(await pagePicture(page), headlessPicture(START_UP), 'the sky after the Tabs');
  await page.browserContext().close();
});

// The status line names the screen the planetarium shows and its way out,
// in the words of the window's title (the table of screens).
test('the status line names the screen shown and its way out', async () => {
  const page = await openPage('?keys=' + encodeURIComponent(START_UP));
  await waitForKeyWait(page);
  await page.focus('#display');
  const status = () => page.$eval('#status', (e) => e.textContent);
  assert.match(await status(), /^Menu bar \u2014 9 ends the program\. The keyboard is the planetarium's/);
  for (const [key, shown] of [
    ['3', /^3: time and solar data \u2014 Escape returns to the menu\. /],
    ['Escape', /^Menu bar \u2014 9 ends the program\. /],
    ['7', /^7: the Moon \u2014 any key returns to the menu\. /],
    ['Space', /^Menu bar \u2014 9 ends the program\. /],
  ]) {
    const waits = await keyWaits(page);
    await page.keyboard.press(key);
    await waitForKeyWait(page, waits);
    assert.match(await status(), shown, 'after ' + key);
  }
  await page.browserContext().close();
});

test('the Keys panel lists every screen\'s keys with a link to the manual', async () => {
  const page = await openPage('');
  await waitForKeyWait(page);
  assert.strictEqual(await page.$eval('#keys-help', (e) => e.hidden), true);
  await page.click('#keys-toggle');
  assert.strictEqual(await page.$eval('#keys-help', (e) => e.hidden), false);
  assert.strictEqual(await page.$eval('#keys-toggle', (e) => e.getAttribute('aria-expanded')), 'true');
  const screens = await page.$$eval('#keys-help dt', (list) => list.map((e) => e.textContent));
  for (const screen of ['Title', 'The questions', 'Menu bar', '1: remove menu', '2: options', '3: time and solar data',
    '4: constellations', '5: planets', '6: scrolling', '7: the Moon', 'Periodic mode', 'Setup']) {
    assert.ok(screens.includes(screen), 'the Keys panel lacks ' + screen);
  }
  // Every screen over the sky says how it is left, in the words of the
  // window's title.
  const help = await page.$eval('#keys-help', (e) => e.textContent);
  for (const leaving of ['Escape brings the menu back.', 'Escape returns to the menu.',
    '9 ends the list (Escape does nothing here)', 'Any key returns to the menu.', 'Escape ends the mode']) {
    assert.ok(help.includes(leaving), 'the Keys panel does not say: ' + leaving);
  }
  const manual = await page.$eval('#keys-help a', (a) => a.href);
  const response = await page.evaluate((url) => fetch(url).then(async (r) => [r.status, r.headers.get('content-type'), await r.text()]), manual);
  assert.strictEqual(response[0], 200);
  assert.match(response[1], /^text\/plain/);
  assert.match(response[2], /^# Vesper Dome/);
  await page.browserContext().close();
});

test('Setup while the program runs asks, ends it, runs the setup on its text screen; Start again shows the new sky', async () => {
  const page = await openPage('?keys=' + encodeURIComponent(START_UP), DESKTOP, (p) => p.emulateTimezone('Europe/Paris'));
  await waitForKeyWait(page);
  const firstSky = await pagePicture(page);
  assertSamePicture(firstSky, headlessPicture(START_UP), 'the sky of the default place');
  // Asked, and kept running.
  await page.click('#setup');
  assert.strictEqual(await page.$eval('#setup-confirm', (d) => d.open), true, 'Setup did not ask');
  await page.click('#setup-keep');
  assert.strictEqual(await page.$eval('#setup-confirm', (d) => d.open), false);
  assert.deepStrictEqual(await page.evaluate(() => [window.vdomePage.running(), window.vdomePage.exitCode]), ['vdome', null]);
  // Asked, and ended as "9" ends it.
  await page.click('#setup');
  await page.click('#setup-end');
  await waitFor(page, () => window.vdomePage.exitCode !== null && window.vdomePage.running() === 'setup', 'the end and the setup');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.exitCode), 0);
  assert.strictEqual(await page.$eval('#console-zone', (e) => e.textContent),
    'this computer: answer -1 (east of Greenwich is negative; standard time)');
  assert.strictEqual(await page.$eval('#console-latitude', (e) => e.textContent),
    'this computer\'s zone is Europe/Paris, whose city lies at 48.87');
  // The whole 80 × 25 text screen, its cursor after the first question.
  await waitFor(page, () => document.querySelector('#console-output .cursor'), 'the text screen\'s cursor');
  await waitFor(page, () => document.querySelector('#console-output').textContent.includes('SELECT ONE'), 'the first question');
  const shown = await page.$eval('#console-output', (e) => ({
    lines: e.textContent.split('\n').length,
    beforeCursor: e.querySelector('.cursor').previousSibling.textContent,
  }));
  assert.strictEqual(shown.lines, 25, 'the text screen is not 25 lines');
  assert.ok(shown.beforeCursor.endsWith(' SELECT ONE : 1. EGA  2.CGA '), 'the cursor is not after the question');
  // The answers typed at the text screen's cursor; F1 in the latitude
  // adds nothing to it.
  const answers = ['1', 'Home', '34.05', '8', 'n'];
  await page.focus('#console-input');
  for (const answer of answers) {
    if (answer === '34.05') {
      await page.keyboard.type('34');
      await page.keyboard.press('F1');
      await page.keyboard.type('.05');
    } else {
      await page.keyboard.type(answer);
    }
    await page.keyboard.press('Enter');
  }
  await waitFor(page, () => window.vdomePage.setupExitCode !== undefined, 'the setup program to end');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.setupExitCode), 0);
  const screen = await page.$eval('#console-output', (e) => e.textContent);
  assert.ok(screen.includes('34.05'), 'the typed latitude is not on the text screen');
  assert.ok(!screen.includes(';'), 'F1 wrote a ";" on the text screen');
  const native = path.join(nativeRunFolder(answers.join('\n') + '\n'), 'vdome86.clr');
  assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), fs.readFileSync(native));
  // Start again: the address's keys with the new settings.
  const waitsBefore = await keyWaits(page);
  await page.click('#restart');
  await waitForKeyWait(page, waitsBefore);
  const newSky = await pagePicture(page);
  assertSamePicture(newSky, headlessPicture(START_UP, answers.join('\n') + '\n'), 'the sky of the new settings');
  assert.notDeepStrictEqual(newSky.rgba, firstSky.rgba, 'the new settings show the old sky');
  await page.browserContext().close();
});

test('Setup cancelled says so, leaves the settings, and returns to the planetarium\'s screen or to Start again', async () => {
  const defaults = fs.readFileSync(path.join(nativeRunFolder(DEFAULT_ANSWERS), 'vdome86.clr'));
  const cancelled = 'Setup cancelled; the settings are unchanged';
  // Cancelled at the first question, or after an answer.
  for (const { running, answers } of [{ running: true, answers: ['2'] }, { running: false, answers: [] }]) {
    const what = running ? 'over the running planetarium' : 'after "9"';
    const page = await openPage('?keys=' + encodeURIComponent(START_UP));
    await waitForKeyWait(page);
    // The scrolling screen, turned one step.
    await pressKeys(page, ['6', 'ArrowLeft']);
    const shown = await pagePicture(page);
    if (running) {
      await setupOverPlanetarium(page);
    } else {
      await pressKeys(page, ['Escape']);
      await page.keyboard.press('9');
      await waitFor(page, () => window.vdomePage.exitCode === 0, 'the planetarium to end');
      await page.click('#setup');
      await waitFor(page, () => window.vdomePage.running() === 'setup' &&
        document.querySelector('#console-output').textContent.includes('SELECT ONE'), 'the setup\'s first question');
    }
    await page.focus('#console-input');
    for (const answer of answers) {
      await page.keyboard.type(answer);
      await page.keyboard.press('Enter');
    }
    const waits = await keyWaits(page);
    await page.click('#console-cancel');
    if (running) {
      await waitFor(page, (n) => window.vdomePage.running() === 'vdome' && window.vdomePage.keys.length === 0 &&
        window.vdomePage.keyStats.idle && window.vdomePage.keyStats.waits > n, 'the planetarium\'s screen again', waits);
    } else {
      await waitFor(page, () => window.vdomePage.running() === null && window.vdomePage.setupExitCode !== undefined,
        'the setup to end');
    }
    const status = await page.$eval('#status', (e) => e.textContent);
    assert.ok(status.includes(cancelled), what + ': the status line says ' + status);
    assert.strictEqual(await page.$eval('#restart', (e) => e.hidden), running, what + ': Start again shown: ' + !running);
    assert.strictEqual(await page.$eval('#console', (e) => e.hidden), true, what + ': the setup console stays');
    assert.ok(!(await page.$eval('main', (e) => e.innerText)).includes('Runtime error'), what + ': a runtime error is shown');
    assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), defaults, what);
    if (running) {
      assertSamePicture(await pagePicture(page), shown, what + ': the screen it returned to');
      // It goes on from there, and its Share address holds the same keys.
      assert.strictEqual(new URL(await share(page)).searchParams.get('keys'), START_UP + '6{Left}');
    }
    // Nor was anything stored: the next visit has the defaults.
    await page.goto(origin);
    await waitForKeyWait(page);
    assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), defaults, what + ', stored');
    await page.browserContext().close();
  }
});

test('on a phone the setup\'s text is at least 12 px, scrolls sideways to its cursor, and the status line speaks of the key pad', async () => {
  const page = await openPage('', PHONE, (p) => p.emulateTimezone('UTC'));
  await waitForKeyWait(page);
  const status = await page.$eval('#status', (e) => e.textContent);
  assert.doesNotMatch(status, /keyboard|Tab/, 'the status line on a touch screen: ' + status);
  assert.match(status, /key pad/);
  await setupOverPlanetarium(page, async (selector) => (await page.$(selector)).tap());
  const text = await page.$eval('#console-output', (e) => ({
    fontPx: parseFloat(getComputedStyle(e).fontSize), width: e.scrollWidth, lines: e.textContent.split('\n').length,
  }));
  assert.ok(text.fontPx >= 12, 'the setup\'s text is ' + text.fontPx + ' px');
  assert.strictEqual(text.lines, 25);
  // Wider than the phone: its box scrolls sideways over all 80 columns.
  const box = await page.$eval('#console-scroll', (e) => ({ scrollWidth: e.scrollWidth, clientWidth: e.clientWidth }));
  assert.ok(box.clientWidth <= PHONE.width && box.scrollWidth >= text.width && text.width > box.clientWidth,
    'the text screen does not scroll sideways: ' + JSON.stringify({ ...box, text: text.width }));
  assert.strictEqual(await page.$eval('#console-latitude', (e) => e.textContent),
    'this computer\'s zone is UTC, which has no city; type the latitude, north positive');
  // At each question the cursor, where the answer appears, is in sight.
  const cursorInSight = () => page.$eval('#console-scroll', (box) => {
    const cursor = box.querySelector('.cursor').getBoundingClientRect();
    const seen = box.getBoundingClientRect();
    return cursor.left >= seen.left && cursor.right <= seen.right ||
      JSON.stringify({ cursor: [cursor.left, cursor.right], seen: [seen.left, seen.right], scroll: box.scrollLeft });
  });
  await page.focus('#console-input');
  for (const answer of ['1', 'A place with a long name', '-33.87', '-10']) {
    assert.strictEqual(await cursorInSight(), true, 'the cursor is out of sight before the answer ' + answer);
    const before = await page.$eval('#console-output', (e) => e.textContent);
    await page.keyboard.type(answer);
    assert.strictEqual(await cursorInSight(), true, 'the cursor is out of sight after typing ' + answer);
    await page.keyboard.press('Enter');
    await waitFor(page, (t) => document.querySelector('#console-output').textContent !== t &&
      document.querySelector('#console-output .cursor'), 'the next question', before);
  }
  await page.browserContext().close();
});
