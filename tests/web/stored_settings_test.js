// Stored settings the programs cannot use, in a real browser (Debian's
// Chromium, headless, through puppeteer-core): a folder, a link or a short
// file stored as vdome86.clr. The page says so in words and offers
// "Reset settings", which removes it and writes the defaults; the
// planetarium then starts as on a first visit, its pictures pixel for
// pixel those of the native headless runner.
//
//   node --test tests/web/stored_settings_test.js   (after ./web.sh has built the site)
//
// Each case has a browser context of its own. Nothing but 127.0.0.1 is
// contacted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve } = require('./serve.js');
const {
  SITE, DEFAULT_ANSWERS, START_UP, launchBrowser, newPage: newTab, onlySite, nativeRunFolder, headlessPicture,
  waitFor, waitForTitle, typeKeys, canvasPicture, assertSamePicture,
} = require('./support.js');

let server;
let browser;
let workDir;
let origin;
let defaultRecord;

// The kinds of file in a stored entry's mode, as the host's stat gives them.
const FOLDER = 0o040000;
const LINK = 0o120000;
const FILE = 0o100000;

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-stored-'));
  server = await serve(SITE, 0);
  origin = 'http://127.0.0.1:' + server.address().port + '/';
  browser = await launchBrowser(path.join(workDir, 'profile'));
  defaultRecord = fs.readFileSync(path.join(nativeRunFolder(workDir, 'defaults', DEFAULT_ANSWERS), 'vdome86.clr'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// A page of a browser context of its own, fetching nothing but the site.
async function newPage() {
  const context = await browser.createBrowserContext();
  const page = await newTab(context);
  await onlySite(page, origin);
  return page;
}

// Writes `entries` ({key, mode, contents}) into the site's storage before
// the page has run, as the browser keeps the programs' files: the
// database /persist, its store FILE_DATA indexed by time, each entry
// under its path with its mode, its time and, for a file, its bytes.
async function plantEntries(page, entries) {
  await page.goto(origin + 'README.txt');
  await page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persist', 21);
    request.onupgradeneeded = () => {
      const store = request.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      for (const { key, mode, contents } of list) {
        const entry = { timestamp: new Date(), mode };
        if (contents) entry.contents = new Uint8Array(contents);
        transaction.objectStore('FILE_DATA').put(entry, key);
      }
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), entries);
}

const RECORD_KEY = '/persist/vdome86.clr';
const DAMAGED = [
  {
    what: 'a folder (with a file inside it)',
    entries: () => [
      { key: RECORD_KEY, mode: FOLDER | 0o777 },
      { key: RECORD_KEY + '/kept', mode: FILE | 0o666, contents: Array.from(defaultRecord) },
    ],
    says: 'the stored file vdome86.clr is a folder, not a file',
  },
  {
    what: 'a link',
    entries: () => [{ key: RECORD_KEY, mode: LINK | 0o777 }],
    says: 'the stored file vdome86.clr is a link, not a file',
  },
  {
    what: 'a record cut short',
    entries: () => [{ key: RECORD_KEY, mode: FILE | 0o666, contents: Array.from(defaultRecord.subarray(0, 20)) }],
    says: 'the stored file vdome86.clr is 20 bytes long, shorter than one configuration record (45 bytes)',
  },
];

for (const damaged of DAMAGED) {
  test('stored settings that are ' + damaged.what + ': said in words, and Reset settings starts the planetarium', async () => {
    const page = await newPage();
    await plantEntries(page, damaged.entries());
    await page.goto(origin);
    await waitFor(page, () => !document.querySelector('#record-fault').hidden, 'the stored settings\' notice');
    const notice = await page.$eval('#record-fault-text', (e) => e.textContent);
    assert.ok(notice.startsWith('The settings this browser keeps for Vesper Dome cannot be used: ' + damaged.says + ','),
      'the notice says: ' + notice);
    assert.strictEqual(await page.$eval('#record-reset', (b) => b.textContent), 'Reset settings');
    // Neither program ran on it: no runtime error anywhere on the page.
    assert.deepStrictEqual(await page.evaluate(() => [window.vdomePage.exitCode, window.vdomePage.errors]), [null, []]);
    assert.ok(!(await page.$eval('main', (e) => e.innerText)).includes('Runtime error'));

    // Setup over it finds the same fault and says the same, without running.
    await page.click('#setup');
    await waitFor(page, () => window.vdomePage.setupExitCode !== undefined && window.vdomePage.running() === null,
      'the setup to give way');
    assert.strictEqual(await page.evaluate(() => window.vdomePage.setupExitCode), null);
    assert.strictEqual(await page.$eval('#record-fault', (e) => e.hidden), false);
    assert.strictEqual(await page.$eval('#console', (e) => e.hidden), true);

    await page.click('#record-reset');
    await waitForTitle(page, 'the title after Reset settings');
    assert.strictEqual(await page.$eval('#record-fault', (e) => e.hidden), true);
    assert.strictEqual(await page.evaluate(() => window.vdomePage.wroteDefaults), true);
    assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), defaultRecord);
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, []), 'the title');
    await typeKeys(page, START_UP);
    assertSamePicture(await canvasPicture(page), headlessPicture(workDir, START_UP), 'the first sky');

    // The defaults are what is stored now: the next visit uses them.
    await page.reload();
    await waitForTitle(page, 'the title on the next visit');
    assert.deepStrictEqual(await page.evaluate(() => [window.vdomePage.wroteDefaults, window.vdomePage.recordFault]),
      [false, null]);
    assert.strictEqual(await page.$eval('#record-fault', (e) => e.hidden), true);
    await page.browserContext().close();
  });
}

// The record's bytes as the site's storage holds them now (null when none).
function storedBytes(page) {
  return page.evaluate((key) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persist');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(key);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), RECORD_KEY);
}

// The planetarium's title, or the stored settings' notice, whichever the
// page comes to first.
async function waitForTitleOrNotice(page, what) {
  await waitFor(page, () => window.vdomePage &&
    (window.vdomePage.keyStats.waits >= 1 || !document.querySelector('#record-fault').hidden), what);
}

const HOME_ANSWERS = '2\nHome\n34.05\n8\nn\n';

test('stray entries elsewhere in the storage: the whole record is read and used, no notice', async () => {
  const home = fs.readFileSync(path.join(nativeRunFolder(workDir, 'home-stray', HOME_ANSWERS), 'vdome86.clr'));
  const page = await newPage();
  // Files under a folder that has no entry of its own: none of them can
  // be made a file again, and the store's reading fails on the first.
  const strays = [];
  for (let i = 0; i < 2000; ++i) {
    strays.push({ key: '/persist/lost/file-' + i, mode: FILE | 0o666, contents: [1, 2, 3] });
  }
  await plantEntries(page, [{ key: RECORD_KEY, mode: FILE | 0o666, contents: Array.from(home) }, ...strays]);
  await page.goto(origin);
  await waitForTitleOrNotice(page, 'the title');
  assert.strictEqual(await page.$eval('#record-fault', (e) => e.hidden), true,
    'the notice: ' + await page.$eval('#record-fault-text', (e) => e.textContent));
  assert.deepStrictEqual(await page.evaluate(() => [window.vdomePage.recordFault, window.vdomePage.wroteDefaults]),
    [null, false]);
  assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), home);
  assert.deepStrictEqual(Buffer.from(await storedBytes(page)), home, 'the stored record was replaced');
  await page.browserContext().close();
});

test('a browser that refuses to store: the setup says so, keeps the answers, and Store again stores them', async () => {
  const home = fs.readFileSync(path.join(nativeRunFolder(workDir, 'home-quota', HOME_ANSWERS), 'vdome86.clr'));
  const page = await newPage();
  // Every put into the storage fails while window.refuseStoring is set, as
  // with a full quota.
  await page.evaluateOnNewDocument(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.refuseStoring) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  await page.goto(origin);
  await waitForTitle(page, 'the title of the first visit');
  assert.deepStrictEqual(Buffer.from(await storedBytes(page)), defaultRecord);

  await page.evaluate(() => { window.refuseStoring = true; });
  await page.click('#setup');
  await page.click('#setup-end');
  await waitFor(page, () => document.querySelector('#console-output').textContent.includes('SELECT ONE'),
    'the first question');
  await page.focus('#console-input');
  for (const answer of HOME_ANSWERS.trim().split('\n')) {
    await page.keyboard.type(answer);
    await page.keyboard.press('Enter');
  }
  await waitFor(page, () => window.vdomePage.setupExitCode !== undefined && window.vdomePage.running() === null,
    'the setup program to end');
  assert.strictEqual(await page.evaluate(() => window.vdomePage.setupExitCode), 0);
  const status = await page.$eval('#status', (e) => e.textContent);
  assert.ok(status.startsWith('The browser did not store the new defaults ('), 'the status line says: ' + status);
  assert.ok(status.includes('quota'), 'the browser\'s reason is not given: ' + status);
  assert.match(await page.evaluate(() => window.vdomePage.storeError), /quota/);
  assert.strictEqual(await page.$eval('#store-again', (e) => e.hidden), false);
  assert.deepStrictEqual(Buffer.from(await storedBytes(page)), defaultRecord, 'something was stored after all');

  // Start again runs the planetarium on the settings stored before, and
  // the new ones stay to be stored: refused again, said again, still kept.
  const waits = await page.evaluate(() => window.vdomePage.keyStats.waits);
  await page.click('#restart');
  await waitFor(page, (n) => window.vdomePage.keyStats.waits > n, 'the planetarium\'s title', waits);
  assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), defaultRecord);
  await page.click('#store-again');
  await waitFor(page, () => !document.querySelector('#store-again').disabled, 'the second try');
  assert.ok((await page.$eval('#status', (e) => e.textContent)).startsWith('The browser did not store'));

  await page.evaluate(() => { window.refuseStoring = false; });
  await page.click('#store-again');
  await waitFor(page, () => window.vdomePage.storeError === null, 'the record to be stored');
  assert.strictEqual(await page.$eval('#status', (e) => e.textContent),
    'The new defaults are stored; press "Start again" to use them.');
  assert.strictEqual(await page.$eval('#store-again', (e) => e.hidden), true);
  assert.deepStrictEqual(Buffer.from(await storedBytes(page)), home);

  // The next visit uses them.
  await page.reload();
  await waitForTitle(page, 'the title on the next visit');
  assert.deepStrictEqual(Buffer.from(await page.evaluate(() => window.vdomePage.record())), home);
  await page.browserContext().close();
});
