// The keys: the planetarium's key buffer, filled from the display
// canvas's key events (through key-map.js) and the key pad, and emptied by
// the program's host one code at a time; the count of the program's key
// waits, by which the page (and the tests) know that it waits for a key;
// and the key pad.
import { keyCodesOf } from './key-map.js';
import { announce } from './page-events.js';
import { session } from './session.js';
import { speaker } from './speaker.js';

// Keys beyond this many codes are dropped, as a full PC keyboard buffer
// drops them.
const KEY_BUFFER_CODES = 64;

const display = document.getElementById('display');
const screenBox = document.getElementById('screen');

// The codes typed and not yet read by the program.
export const keys = [];
// waits: the key waits since the page started (a wait counts once,
// however often the program looks while it waits); firstWaitMs: when the
// first began (performance.now()); idle: whether the program waits now.
export const keyStats = { waits: 0, firstWaitMs: null, idle: false };
// The codes typed since the program started, for the Share address.
export const typed = [];
// Whether this run has had its title's wait, and a key typed.
let runWaited = false;
let runTyped = false;

// A new run of the planetarium: no keys yet, nothing typed.
export function startKeys() {
  keys.length = 0;
  typed.length = 0;
  keyStats.idle = false;
  runWaited = false;
  runTyped = false;
}

// Gives the program the codes of one key press, unless the buffer is full.
export function typeCodes(codes) {
  if (keys.length + codes.length > KEY_BUFFER_CODES) return;
  keys.push(...codes);
  if (session.running !== 'vdome') return;
  typed.push(...codes);
  if (!runTyped) {
    runTyped = true;
    announce('vdome:first-key');
  }
}

// The program's next key code, or -1 when there is none; `wait`: the
// program waits for the key (a key test only looks).
export function takeKey(wait) {
  if (keys.length > 0) {
    keyStats.idle = false;
    return keys.shift();
  }
  if (wait && !keyStats.idle) {
    keyStats.idle = true;
    ++keyStats.waits;
    const atMs = performance.now();
    const firstOfPage = keyStats.firstWaitMs === null;
    if (firstOfPage) keyStats.firstWaitMs = atMs;
    if (!runWaited) {
      runWaited = true;
      announce('vdome:title', { atMs, firstOfPage });
    }
  }
  return -1;
}

display.addEventListener('keydown', (event) => {
  speaker.start();
  const codes = keyCodesOf(event);
  if (codes === null) return;
  event.preventDefault();
  typeCodes(codes);
});
// Anywhere on the screen box, also on the black around the picture.
screenBox.addEventListener('pointerdown', () => {
  speaker.start();
  display.focus();
});

// --- The key pad -------------------------------------------------------------

// Buttons for the keys the planetarium's screens and the setup's
// questions read, for a screen without a keyboard, and when it is shown.
// Each button stands for one key press, named as a keyboard event names
// its key ("7", "Enter", "ArrowLeft", "F1"); the page turns the name into
// the PC key codes exactly as it does for the keyboard's events
// (key-map.js).
//
// The scrolling screen's letters K, M, H and P are the arrows' own codes,
// so the arrow buttons serve for them.

// [event key, label, accessible name, grid row, grid column, columns spanned]
// A label in words is the name itself, so that a voice that says what it
// sees ("Escape") presses it; the signs (arrows, ⌫, −) are named in words.
// Five columns: the digits as on a numeric pad, the keys that end or
// cancel an answer beside them, the arrows as an inverted T.
const KEYS = [
  ['7', '7', '7', 1, 1], ['8', '8', '8', 1, 2], ['9', '9', '9', 1, 3],
  ['Escape', 'Escape', 'Escape', 1, 4], ['F1', 'F1', 'F1', 1, 5],
  ['4', '4', '4', 2, 1], ['5', '5', '5', 2, 2], ['6', '6', '6', 2, 3],
  ['Backspace', '⌫', 'Backspace', 2, 4], ['y', 'Y', 'Y', 2, 5],
  ['1', '1', '1', 3, 1], ['2', '2', '2', 3, 2], ['3', '3', '3', 3, 3],
  ['-', '−', 'Minus', 3, 4], ['n', 'N', 'N', 3, 5],
  ['0', '0', '0', 4, 1], ['.', '.', 'Decimal point', 4, 2], ['ArrowUp', '↑', 'Up', 4, 4],
  ['Enter', 'Enter', 'Enter', 5, 1, 2],
  ['ArrowLeft', '←', 'Left', 5, 3], ['ArrowDown', '↓', 'Down', 5, 4], ['ArrowRight', '→', 'Right', 5, 5],
];

const pad = document.getElementById('keypad');
const toggle = document.getElementById('keypad-toggle');

// Fills the key pad with its buttons; a press calls `press(eventKey)`.
function createButtons(press) {
  pad.textContent = '';
  for (const [key, label, name, row, column, span = 1] of KEYS) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (name !== label) button.setAttribute('aria-label', name);
    button.dataset.key = key;
    button.style.gridRow = String(row);
    button.style.gridColumn = column + ' / span ' + span;
    // A tap keeps the keyboard where it was (the picture, or the setup's
    // screen); the keyboard's Enter or Space on a focused button presses
    // it too.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => press(key));
    pad.appendChild(button);
  }
}

// The key pad with its buttons, pressing `press(eventKey)`. It is shown
// where the pointer is a finger and no key has been pressed yet; the Key
// pad button shows or hides it on any device, and then the choice stays.
export function setUpKeyPad(press) {
  createButtons(press);
  const coarsePointer = window.matchMedia('(pointer: coarse)');
  let chosen = null;
  let keyEventSeen = false;
  const show = () => {
    const shown = chosen !== null ? chosen : coarsePointer.matches && !keyEventSeen;
    pad.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
  };
  document.addEventListener('keydown', () => {
    if (keyEventSeen) return;
    keyEventSeen = true;
    show();
  }, true);
  coarsePointer.addEventListener('change', show);
  toggle.addEventListener('click', () => {
    chosen = pad.hidden;
    show();
  });
  show();
}
