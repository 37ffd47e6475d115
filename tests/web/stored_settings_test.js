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
  SITE, DEFAULT_ANSWERS, START_UP, launchBrowser, newPage: newTab, nativeRunFolder, headlessPicture,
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
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().startsWith(origin)) request.continue();
    else request.abort();
  });
  page.on('pageerror', (error) => console.error('page error:', error.message));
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
