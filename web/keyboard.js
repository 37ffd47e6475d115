// The keyboard: the planetarium's key buffer, filled from the display
// canvas's key events (through key-map.js) and the key pad, and emptied by
// the program's host one code at a time; the count of the program's key
// waits, by which the page (and the tests) know that it waits for a key.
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
