// The setup console: the setup program's questions on the page, on an
// 80 × 25 text screen of their own (#console-output) with this computer's
// answer to the zone question and its zone's city's latitude under it; the
// answers typed there (or on the key pad); Cancel, which returns to where
// the person was; and Setup while the planetarium runs, which asks first
// since it ends the program as "9" would.
import { forgetSharedPlace } from './links.js';
import { announce } from './page-events.js';
import { endVdome, runKeys, runProgram, setupFactory, showRecordFault, startVdome } from './programs.js';
import { TextScreen, tellNews } from './screen.js';
import { session, showStatus } from './session.js';
import { speaker } from './speaker.js';
import { browserZone, thisComputersZoneHint, zoneCityLine } from './standard-zone.js';
import { PERSIST, mountPersist, storeFiles, storedRecord } from './storage.js';

const $ = (id) => document.getElementById(id);
const display = $('display');
const consoleInput = $('console-input');
// The setup's live region: what the program writes, read out once it asks
// for the next answer. The text screen itself is not live: it is drawn
// anew at every change, and would be read out whole at every key.
const consoleNews = $('console-news');

// What Cancel says, wherever it returns to.
const CANCELLED = 'Setup cancelled; the settings are unchanged';

// Cells kept free right of the cursor when the screen scrolls to it.
const ANSWER_ROOM_CELLS = 6;

// Keeps the text screen's cursor in sight where the screen is wider than
// the page (a phone's) and scrolls sideways: the box scrolls to it, and
// the input (unseen) lies on it, so that the browser, which shows where a
// focused input's typing goes, shows the cursor too.
function showCursor() {
  const cursor = $('console-output').querySelector('.cursor');
  if (!cursor) return;
  consoleInput.style.left = cursor.offsetLeft + 'px';
  consoleInput.style.top = cursor.offsetTop + 'px';
  const box = $('console-scroll');
  const right = cursor.offsetLeft + cursor.offsetWidth;
  if (cursor.offsetLeft < box.scrollLeft || right > box.scrollLeft + box.clientWidth) {
    // As much of the question as fits, and room for the answer.
    box.scrollLeft = Math.max(0, right + ANSWER_ROOM_CELLS * cursor.offsetWidth - box.clientWidth);
  }
}

// The setup program's host; its lines come from typing, echoed as typed
// (setupTyping). Once cancelled it shows no more of what the program
// writes: the program's stop at the end of its input is not the person's
// concern.
function consoleHost(screen) {
  return {
    lines: [],
    ended: false,
    cancelled: false,
    // True while the program waits for a line that has not been typed.
    waiting: false,
    // Called when the program asks for a line: typing may go on.
    onWait: null,
    present() {},
    nextKey: () => -1,
    sound: (hertz) => speaker.sound(hertz),
    noSound: () => speaker.noSound(),
    // What the program wrote since it last asked for a line, to be read
    // out (the answers' echoes are not in it: the answer field says them).
    unsaid: '',
    text(text) {
      if (this.cancelled) return;
      screen.write(text);
      this.unsaid += text;
      showCursor();
    },
    tell() {
      if (!this.cancelled) tellNews(consoleNews, this.unsaid);
      this.unsaid = '';
    },
    textClear() {
      if (!this.cancelled) screen.clear();
    },
    textGoto(column, row) {
      if (!this.cancelled) screen.moveTo(column, row);
    },
    readLine() {
      this.tell();
      if (this.lines.length === 0 && this.onWait) {
        this.waiting = true;
        this.onWait();
      }
      if (this.lines.length > 0) {
        this.waiting = false;
        return this.lines.shift();
      }
      if (this.ended) return false;
      this.waiting = true;
      return null;
    },
  };
}

// Typing into the setup's text screen: characters appear at its cursor,
// Backspace takes the last one back, Enter gives the line to the program.
// Keys without a character (function and cursor keys) add nothing. Keys
// typed while the program writes wait, as a PC's keyboard buffer holds
// them, and appear once it asks for the next line.
const setupTyping = {
  host: null,
  screen: null,
  line: '',
  ahead: [],
  press(key) {
    if (!this.host) return;
    this.ahead.push(key);
    this.flush();
  },
  flush() {
    while (this.ahead.length > 0 && this.host && this.host.waiting) this.apply(this.ahead.shift());
  },
  apply(key) {
    if (key === 'Enter') {
      this.host.lines.push(this.line);
      this.host.waiting = false;
      this.line = '';
      this.screen.write('\n');
    } else if (key === 'Backspace') {
      if (this.line.length > 0) {
        this.line = this.line.slice(0, -1);
        this.screen.write('\b \b');
      }
    } else if (key.length === 1) {
      this.line += key;
      this.screen.write(key);
    }
    showCursor();
  },
};

// A key of the key pad, by its key event's name, while the setup runs.
export function pressSetupKey(key) {
  setupTyping.press(key);
}

consoleInput.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' || event.key === 'Backspace' || /^F\d+$/.test(event.key)) {
    event.preventDefault();
    setupTyping.press(event.key);
  }
});
// Characters arrive as input, from a keyboard or a screen's own.
consoleInput.addEventListener('input', () => {
  for (const ch of consoleInput.value) setupTyping.press(ch);
  consoleInput.value = '';
});
// A tap anywhere on the text screen gives its input the keys.
$('console-screen').addEventListener('pointerdown', (event) => {
  event.preventDefault();
  consoleInput.focus();
});

// Runs the setup program with `host`; resolves with its exit code once
// what it wrote is stored, or with the stored record's fault when it
// could not be run over it.
async function runSetup(host) {
  const { module, code, fault } = await runProgram(await setupFactory(), {
    vdomeHost: host,
    print: (t) => host.text(t + '\n'),
    printErr: (t) => host.text(t + '\n'),
    preRun: [(m) => mountPersist(m, () => m.FS.chdir(PERSIST))],
  }, [], 'vdomecfg');
  if (fault) {
    showRecordFault(fault, module, 'setup');
    return { code: null, fault };
  }
  session.lastRecord = storedRecord(module);
  const storeError = await storeFiles(module);
  return { code, fault: null, module, storeError };
}

// --- Settings the browser did not store -------------------------------------

// The setup's module, whose files hold the new record, while the browser
// has not stored it: "Store again" tries again with the same record, so
// the answers need not be typed again.
let unstored = null;

function sayNotStored(error) {
  showStatus('The browser did not store the new defaults (' + error + '): the next visit would still use the ' +
    'old ones, and so does "Start again". Your answers are kept on this page: "Store again" tries once more ' +
    '(after making room for this site in the browser\'s settings, say).');
}

function keepUnstored(module, error) {
  unstored = module;
  session.storeError = error;
  $('store-again').hidden = false;
  $('store-again').disabled = false;
  sayNotStored(error);
}

function forgetUnstored() {
  unstored = null;
  session.storeError = null;
  $('store-again').hidden = true;
}

$('store-again').addEventListener('click', async () => {
  // The planetarium may run meanwhile (Start again): it has a module of
  // its own.
  if (!unstored || session.running === 'setup' || session.running === 'reset') return;
  $('store-again').disabled = true;
  showStatus('Storing the new defaults…');
  const error = await storeFiles(unstored);
  if (error !== null) {
    keepUnstored(unstored, error);
    return;
  }
  forgetUnstored();
  showStatus('The new defaults are stored; press "Start again" to use them.');
});

// Runs the setup on the console; `resume`: the key codes of the
// planetarium's run that Setup ended (null when none ran), which a Cancel
// types again to return to its screen.
async function openSetup(resume) {
  if (session.running !== null) return;
  session.running = 'setup';
  forgetUnstored();
  $('setup').disabled = true;
  $('restart').hidden = true;
  const box = $('console');
  box.hidden = false;
  $('console-form').hidden = false;
  $('console-zone').textContent = thisComputersZoneHint();
  $('console-latitude').textContent = zoneCityLine(browserZone());
  consoleNews.replaceChildren();
  const screen = new TextScreen($('console-output'));
  screen.showCursor = true;
  screen.render();
  const host = consoleHost(screen);
  setupTyping.host = host;
  setupTyping.screen = screen;
  setupTyping.line = '';
  setupTyping.ahead = [];
  host.onWait = () => setupTyping.flush();
  const cancel = () => {
    host.ended = true;
    host.cancelled = true;
  };
  $('console-cancel').addEventListener('click', cancel);
  consoleInput.focus();
  box.scrollIntoView({ block: 'end' });
  showStatus('The setup program runs below; type each answer and press Enter.');
  announce('vdome:started', { program: 'setup' });
  const { code, fault, module, storeError } = await runSetup(host);
  host.tell();
  $('console-cancel').removeEventListener('click', cancel);
  setupTyping.host = null;
  screen.showCursor = false;
  screen.render();
  session.setupExitCode = code;
  $('setup').disabled = false;
  $('console-form').hidden = true;
  if (fault) return;
  session.running = null;
  announce('vdome:ended', { program: 'setup', code });
  // (A Cancel pressed as the last answer's record was written came late.)
  if (host.cancelled && code !== 0) {
    // Back where the person was: the planetarium's screen, its keys typed
    // again, or Start again.
    box.hidden = true;
    if (resume !== null) {
      startVdome(resume);
      showStatus(CANCELLED + '.');
      return;
    }
    $('restart').hidden = false;
    showStatus(CANCELLED + '; press "Start again" to start the planetarium.');
    return;
  }
  $('restart').hidden = false;
  if (code === 0) {
    // The new settings' place, no longer the address's.
    forgetSharedPlace();
    if (storeError) keepUnstored(module, storeError);
    else showStatus('The new defaults are stored; press "Start again" to use them.');
  } else {
    showStatus('The setup program stopped with exit code ' + code + '; the stored defaults are unchanged.');
  }
}

// Setup while the planetarium runs: asked first, since it ends the
// program as "9" would; the setup runs once it has ended.
export async function setupPressed() {
  if (session.running === 'vdome') {
    const dialog = $('setup-confirm');
    const answer = await new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
      dialog.returnValue = '';
      dialog.showModal();
    });
    if (answer !== 'end' || session.running !== 'vdome') {
      display.focus();
      return;
    }
    const resume = runKeys();
    await endVdome();
    await openSetup(resume);
    return;
  }
  await openSetup(null);
}
