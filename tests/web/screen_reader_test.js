// The page for a person who cannot see the picture, in a real browser
// (Debian's Chromium, headless, through puppeteer-core): the accessibility
// tree that screen readers read (puppeteer's snapshot of Chromium's)
// holds each screen's own words in the text view "The screen's words",
// all of them and in the order the native headless runner writes them,
// and the polite live region "What the screen says" reads out each new
// screen, the sky's description and the finders' names, never again what
// did not change; the keyboard stays on the picture. axe-core finds
// nothing serious or critical on the title, a question, the sky, the
// table and the setup console, and the page's own controls keep their
// names and a focus that can be seen.
//
//   node --test tests/web/screen_reader_test.js   (after ./web.sh has built the site)
//
// One first visit (Greenwich, zone 0, EGA) runs through the screens in
// order. Nothing but 127.0.0.1 is contacted.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { decodePng } = require('./png.js');
const { serve } = require('./serve.js');
const {
  SITE, WAIT_MS, NAMED, DEFAULT_ANSWERS, scriptOf, launchBrowser, newPage, onlySite, nativeRunFolder, runHeadless,
  waitFor: waitForOn, waitForTitle, typeKeys: typeKeysOn,
} = require('./support.js');

const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
// How often the accessibility tree is read again while a test waits for
// words to reach it, in ms.
const TREE_POLL_MS = 50;

const VIEW_NAME = 'The screen\'s words';
const NEWS_NAME = 'What the screen says';
const CANVAS_NAME = 'The planetarium\'s screen';
const SETUP_NEWS_NAME = 'What the setup says';

let server;
let browser;
let page;
let workDir;

const waitFor = (fn, what, ...args) => waitForOn(page, fn, what, ...args);
const typeKeys = (keys) => typeKeysOn(page, keys);

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vdome-reader-'));
  server = await serve(SITE, 0);
  browser = await launchBrowser(path.join(workDir, 'profile'));
  page = await newPage(browser);
  // Wide enough that the status line stays on one line whoever has the
  // keyboard: the controls keep their places as the focus moves.
  await page.setViewport({ width: 1600, height: 900 });
  const origin = 'http://127.0.0.1:' + server.address().port + '/';
  await onlySite(page, origin);
  await page.goto(origin);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// --- The accessibility tree ------------------------------------------------

// The tree's nodes, depth first.
function* nodesOf(node) {
  yield node;
  for (const child of node.children || []) yield* nodesOf(child);
}

function findNode(tree, role, name) {
  for (const node of nodesOf(tree)) if (node.role === role && node.name === name) return node;
  return null;
}

// The lines of text under `node` (its text leaves), each with its node's
// id, blanks run together as a screen reader reads them.
function linesUnder(node) {
  if (!node) return [];
  return [...nodesOf(node)].filter((n) => n.role === 'StaticText')
    .map((n) => ({ id: n.backendNodeId, text: n.name.replace(/\s+/g, ' ').trim() }))
    .filter((line) => line.text !== '');
}

// What a reader finds in the tree: the text view's lines, the live
// region's lines (with their ids, by which the new ones are known), the
// live region's node and the picture's.
function readerView(tree) {
  const news = findNode(tree, 'log', NEWS_NAME);
  return {
    view: linesUnder(findNode(tree, 'region', VIEW_NAME)).map((line) => line.text),
    news: linesUnder(news),
    newsNode: news,
    canvas: findNode(tree, 'Canvas', CANVAS_NAME),
  };
}

// Whether one of `lines` holds `word` (a string, blanks run together, or a
// regular expression).
function holds(lines, word) {
  if (word instanceof RegExp) return lines.some((line) => word.test(line));
  const wanted = word.replace(/\s+/g, ' ').trim();
  return lines.some((line) => line.includes(wanted));
}

// Reads the tree until `done(readerView)` holds, and gives that view. A
// tree that never gets there fails the test with what it held last.
async function waitForTree(done, what) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const seen = readerView(await page.accessibility.snapshot());
    if (done(seen)) return seen;
    if (Date.now() > deadline) {
      throw new Error('timed out waiting for ' + what + '; the text view held ' + JSON.stringify(seen.view) +
        ', the live region ' + JSON.stringify(seen.news.map((line) => line.text)));
    }
    await new Promise((resolve) => setTimeout(resolve, TREE_POLL_MS));
  }
}

// --- axe-core --------------------------------------------------------------

// axe-core's serious and critical findings on the page as it is now, one
// line each: the rule, what it asks and where.
async function seriousFindings() {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.addScriptTag({ content: AXE_SOURCE });
  return page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => v.id + ' (' + v.impact + '): ' + v.help + ' at ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

async function assertNoSeriousFindings(where) {
  assert.deepStrictEqual(await seriousFindings(), [], 'axe-core on ' + where);
}

// Ends the planetarium by "9" on the menu bar.
async function endProgram() {
  await page.focus('#display');
  await page.keyboard.type('9');
  await waitFor(() => window.vdomePage.exitCode !== null, 'the program to end');
}

// --- The screens -----------------------------------------------------------

// The menu bar's words, as the screen shows them under the sky.
const MENU_BAR = ['1:REMOVE MENU', '2:OPTIONS', '3:TIME/SOLAR DATA', '4:CONSTELLATIONS', '5:PLANETS', '6:SCROLL',
  '7:MOON', '9:RETURN TO DOS'];

// Each screen after the keys of the rows before it and its own: the words
// the text view must hold (`view`) and must no longer hold (`gone`), the
// words read out by the live region since its keys (`news`), and whether
// axe-core looks at it. The start-up is the manual's first evening:
// Greenwich facing east, 1 December 1989, 20.00, where Jupiter is the one
// planet in view.
const SCREENS = [
  { name: 'the title', keys: [], view: ['a planetarium program by', 'Version 2.0', '[PRESS ANY KEY TO CONTINUE]'], axe: true },
  {
    name: 'the first question', keys: ['x'], axe: true,
    view: ['VIEWING OPTIONS', '1.SKY FOR A SPECIFIC DATE', 'SELECT MODE BY NUMBER:'],
    gone: ['[PRESS ANY KEY TO CONTINUE]'],
    news: ['VIEWING OPTIONS', 'SELECT MODE BY NUMBER:'],
  },
  {
    name: 'the place question', keys: ['1'],
    view: ['LOCATION OF OBSERVER', '2. ANOTHER LATITUDE', 'SELECT LOCATION BY NUMBER:'],
    gone: ['VIEWING OPTIONS'],
    news: ['LOCATION OF OBSERVER', 'SELECT LOCATION BY NUMBER:'],
  },
  { name: 'the facing question', keys: ['1'], view: ['HORIZON', '3. FACING EAST'], news: ['3. FACING EAST'] },
  { name: 'the year question', keys: ['3'], view: ['YEAR:'], gone: ['HORIZON'], news: ['YEAR:'] },
  { name: 'the year typed', keys: ['1', '9', '8', '9'], view: ['YEAR: 1989'] },
  // The answered question stays on the screen and is not read out again.
  { name: 'the month question', keys: ['Enter'], view: ['YEAR: 1989', 'MONTH (NUMBER):'], news: ['MONTH (NUMBER):'] },
  {
    name: 'the sky', keys: ['12', 'Enter', '1', 'Enter', '20.00', 'Enter'], axe: true,
    view: MENU_BAR, gone: ['HOUR.MINUTES'],
    // The sky's description: the facing, and the planet in view.
    news: [/\beast\b/i, /\bJupiter\b/],
  },
  {
    name: 'the table', keys: ['3'], axe: true,
    view: ['DATE: December 1,1989', 'Julian Day:', 'TIME: Solar', 'Illuminated'],
    news: ['DATE: December 1,1989'],
  },
  { name: 'the sky after the table', keys: ['Escape'], view: MENU_BAR, gone: ['Julian Day:'] },
  { name: 'the planet finder', keys: ['5'], view: ['Jupiter'], news: ['Jupiter'] },
  { name: 'the finder\'s prompt', keys: ['x'], view: ['HIT ANY KEY FOR ANOTHER OBJECT'], gone: ['Jupiter'] },
  { name: 'the finder\'s end', keys: ['x'], view: ['NO OTHER PLANETS VISIBLE'], news: ['NO OTHER PLANETS VISIBLE'] },
  { name: 'the sky after the finder', keys: ['Escape'], view: MENU_BAR, gone: ['NO OTHER PLANETS VISIBLE'] },
  {
    name: 'the constellation list', keys: ['4'],
    view: ['CONSTELLATIONS VISIBLE:', '5. Orion', '6. Taurus', 'SELECT BY NUMBER:'],
    news: ['CONSTELLATIONS VISIBLE:', 'Orion'],
  },
  // Orion traced: its label on the sky, and where it lies read out.
  { name: 'a traced constellation', keys: ['5', 'Enter'], view: ['Orion'], gone: ['SELECT BY NUMBER:'], news: [/\bOrion\b.*\beast\b/] },
  { name: 'the list again', keys: ['x'], view: ['CONSTELLATIONS VISIBLE:', '5. Orion'] },
  { name: 'the sky after the list', keys: ['Escape'], view: MENU_BAR, gone: ['CONSTELLATIONS VISIBLE:'] },
];

// The screen's words as the native headless runner writes them after the
// keys of each screen of SCREENS ({text NAME}), as a screen reader reads
// them: line by line, blank lines left out, blanks run together.
function headlessScreenWords() {
  const folder = nativeRunFolder(workDir, 'headless-words', DEFAULT_ANSWERS);
  runHeadless(folder, SCREENS.map((screen, i) => scriptOf(screen.keys) + '{text screen-' + i + '}').join(''));
  return SCREENS.map((screen, i) => fs.readFileSync(path.join(folder, 'out', 'screen-' + i + '.txt'), 'utf8')
    .split('\n').map((line) => line.replace(/\s+/g, ' ').trim()).filter((line) => line !== ''));
}

test('each screen\'s words are in the accessibility tree and each new screen is read out once, the keyboard on the picture', async () => {
  const native = headlessScreenWords();
  await waitForTitle(page);
  let last = readerView(await page.accessibility.snapshot());
  for (const [i, screen] of SCREENS.entries()) {
    if (screen.keys.length > 0) await typeKeys(screen.keys);
    const seenBefore = new Set(last.news.map((line) => line.id));
    const newsOf = (seen) => seen.news.filter((line) => !seenBefore.has(line.id)).map((line) => line.text);
    const seen = await waitForTree(
      (s) => screen.view.every((w) => holds(s.view, w)) && (screen.gone || []).every((w) => !holds(s.view, w)) &&
        (screen.news || []).every((w) => holds(newsOf(s), w)),
      'the words of ' + screen.name);
    // All of the screen's words, in reading order, as on the desktop.
    assert.deepStrictEqual(seen.view, native[i], screen.name + ': the text view and the headless runner\'s words');
    assert.ok(seen.canvas && seen.canvas.focused, screen.name + ': the picture lost the keyboard');
    assert.strictEqual(seen.newsNode && seen.newsNode.live, 'polite', screen.name + ': no polite live region "' +
      NEWS_NAME + '"');
    // What stood on the screen before the keys and still does was not news.
    const unchanged = last.view.filter((line) => seen.view.includes(line));
    const repeated = newsOf(seen).filter((line) => unchanged.includes(line));
    assert.deepStrictEqual(repeated, [], screen.name + ': unchanged words read out again');
    if (screen.axe) await assertNoSeriousFindings(screen.name);
    last = seen;
  }
});

// The tab stops of the page at the sky, in order, with the names a screen
// reader gives them (the key pad's among them while it is shown).
const CONTROLS = [
  ['fullscreen', 'button', 'Full screen'], ['screenshot', 'button', 'Screenshot'], ['record', 'button', 'Record'],
  ['share', 'button', 'Share'], ['setup', 'button', 'Setup'], ['display', 'Canvas', CANVAS_NAME], ['keypad-toggle', 'button', 'Key pad'],
  ['keys-toggle', 'button', 'Keys'],
];
const KEY_PAD_NAMES = ['7', '8', '9', 'Escape', 'F1', '4', '5', '6', 'Backspace', 'Y', '1', '2', '3', 'Minus', 'N',
  '0', 'Decimal point', 'Up', 'Enter', 'Left', 'Down', 'Right'];

// The WCAG contrast ratio of two sRGB colours ([r, g, b], 0-255).
function contrast(a, b) {
  const luminance = (rgb) => {
    const [r, g, c] = rgb.map((v) => {
      const s = v / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * c;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The focus ring must be seen: compared with the control unfocused, at
// least a ring of one pixel all round it changes, each of its pixels by a
// contrast of 3:1 (what WCAG asks of a focus indicator).
const RING_CONTRAST = 3;
const RING_MARGIN_PX = 4;

async function controlBox(id) {
  const box = await page.$eval('#' + id, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const viewport = page.viewport();
  const x = Math.max(0, Math.floor(box.x) - RING_MARGIN_PX);
  const y = Math.max(0, Math.floor(box.y) - RING_MARGIN_PX);
  return {
    x, y,
    width: Math.min(viewport.width, Math.ceil(box.x + box.width) + RING_MARGIN_PX) - x,
    height: Math.min(viewport.height, Math.ceil(box.y + box.height) + RING_MARGIN_PX) - y,
    perimeter: 2 * (Math.round(box.width) + Math.round(box.height)),
  };
}

function shot(clip) {
  return page.screenshot({ clip: { x: clip.x, y: clip.y, width: clip.width, height: clip.height } })
    .then((png) => decodePng(Buffer.from(png), 'the screenshot'));
}

// The pixels that differ by the ring's contrast between two pictures.
function ringPixels(before, focused) {
  let count = 0;
  for (let i = 0; i < before.rgba.length; i += 4) {
    const a = [before.rgba[i], before.rgba[i + 1], before.rgba[i + 2]];
    const b = [focused.rgba[i], focused.rgba[i + 1], focused.rgba[i + 2]];
    if (contrast(a, b) >= RING_CONTRAST) ++count;
  }
  return count;
}

test('the page\'s own controls keep their names and show where the keyboard is, and the key pad passes axe-core', async () => {
  const tree = await page.accessibility.snapshot();
  for (const [id, role, name] of CONTROLS) assert.ok(findNode(tree, role, name), 'no ' + role + ' "' + name + '" (#' + id + ')');

  // From the picture back to the first control and on to the last: each
  // control, as the keyboard reaches it, against its picture while the one
  // before had it.
  await page.focus('#display');
  const order = CONTROLS.map(([id]) => id);
  const atPicture = order.indexOf('display');
  const walk = [
    ...order.slice(0, atPicture).reverse().map((id) => ['Shift+Tab', id]),
    ...order.slice(1).map((id) => ['Tab', id]),
  ];
  for (const [press, id] of walk) {
    const clip = await controlBox(id);
    const before = await shot(clip);
    if (press === 'Shift+Tab') {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
    } else {
      await page.keyboard.press('Tab');
    }
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), id, press + ' went elsewhere');
    assert.deepStrictEqual(await controlBox(id), clip, '#' + id + ' moved as it took the keyboard');
    const ring = ringPixels(before, await shot(clip));
    assert.ok(ring >= clip.perimeter, '#' + id + ': ' + ring + ' pixels of its focus ring can be seen, fewer than ' +
      clip.perimeter + ' (its perimeter)');
  }

  // The key pad shown, with the names its keys have always had.
  await page.click('#keypad-toggle');
  const pad = await page.accessibility.snapshot({ root: await page.$('#keypad') });
  assert.deepStrictEqual([pad.role, pad.name], ['group', 'Key pad']);
  assert.deepStrictEqual(pad.children.filter((n) => n.role === 'button').map((n) => n.name), KEY_PAD_NAMES);
  await assertNoSeriousFindings('the sky with the key pad');
  await page.click('#keypad-toggle');
  await page.focus('#display');
});

test('the periodic mode\'s dates reach the accessibility tree as they appear', async () => {
  await endProgram();
  await page.click('#restart');
  await waitFor(() => window.vdomePage.keyStats.idle && window.vdomePage.running() === 'vdome', 'the title again');
  // The periodic mode draws picture after picture without waiting for a
  // key, so its keys are typed without waiting for the program.
  await page.focus('#display');
  for (const k of ['x', '2', '24', 'Enter', '1', '3', '1989', 'Enter', '12', 'Enter', '1', 'Enter', '20.00', 'Enter']) {
    if (k in NAMED) await page.keyboard.press(k);
    else await page.keyboard.type(k);
  }
  // A day later each picture: the date box's dates, at 20:00.
  const DATE = /^(January|February|March|April|May|June|July|August|September|October|November|December) \d{1,2} \d{4} 20:00$/;
  const dates = new Set();
  await waitForTree((seen) => {
    for (const line of [...seen.view, ...seen.news.map((n) => n.text)]) if (DATE.test(line)) dates.add(line);
    return dates.size >= 2;
  }, 'two of the periodic mode\'s dates');
  assert.ok(!dates.has('December 1 1989 20:00'), 'the first picture is a day after the date given');
  await typeKeys(['Escape']);
  await waitForTree((seen) => MENU_BAR.every((w) => holds(seen.view, w)), 'the menu bar after the periodic mode');
});

test('the setup console passes axe-core', async () => {
  await endProgram();
  await page.click('#setup');
  await waitFor(() => window.vdomePage.running() === 'setup' && !document.getElementById('console').hidden &&
    document.getElementById('console-output').textContent.trim() !== '', 'the setup\'s first question');
  await assertNoSeriousFindings('the setup console');
  await page.click('#console-cancel');
  await waitFor(() => window.vdomePage.setupExitCode !== undefined, 'the setup program to end');
});

// The live regions' additions inside `selector` from now on, as the page
// records them: each added text with its region's id.
async function recordLiveAdditions(selector) {
  await page.evaluate((within) => {
    window.liveAdditions = [];
    const regions = '[aria-live], [role=log], [role=status], [role=alert]';
    new MutationObserver((changes) => {
      for (const change of changes) {
        const at = change.target.nodeType === Node.ELEMENT_NODE ? change.target : change.target.parentElement;
        const region = at && at.closest(regions);
        if (!region || !region.closest(within)) continue;
        const added = change.type === 'characterData' ? change.target.data
          : [...change.addedNodes].map((node) => node.textContent).join('');
        if (added.trim() !== '') window.liveAdditions.push({ region: region.id, text: added });
      }
    }).observe(document.querySelector(within), { subtree: true, childList: true, characterData: true });
  }, selector);
}

test('the setup console reads out each new question once, not its whole screen at every change', async () => {
  await page.click('#setup');
  // Setup while the planetarium runs asks first.
  if (await page.evaluate(() => document.getElementById('setup-confirm').open)) await page.click('#setup-end');
  await waitFor(() => window.vdomePage.running() === 'setup' &&
    document.getElementById('console-output').textContent.includes('SELECT ONE'), 'the setup\'s first question');
  await recordLiveAdditions('#console');
  await page.focus('#console-input');
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  await waitFor(() => window.liveAdditions.some((a) => a.text.includes('NAME OF DEFAULT OBSERVING LOCATION:')),
    'the next question to reach a live region');
  const said = await page.evaluate(() => window.liveAdditions);
  // The first question was said already, and the answer's echo is the
  // answer field's to speak.
  assert.deepStrictEqual(said.filter((a) => /SELECT ONE|^\s*1\s*$/.test(a.text)), [], 'said again');
  // Both questions are there to read back, in the setup's own log.
  const log = linesUnder(findNode(await page.accessibility.snapshot(), 'log', SETUP_NEWS_NAME)).map((l) => l.text);
  assert.ok(holds(log, 'SELECT ONE') && holds(log, 'NAME OF DEFAULT OBSERVING LOCATION:'), JSON.stringify(log));
  await page.click('#console-cancel');
  await waitFor(() => window.vdomePage.running() !== 'setup', 'the setup program to end');
});
