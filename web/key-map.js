// The key mapping: a browser's key event (its `key` and modifiers) as the
// PC key codes the programs read, and PC key codes as the key script that
// types them again (the headless runner's syntax, for the Share address).
// No DOM here, so that node's tests import it as the page does.
import { KEY_CODES as KEY, SCRIPT_KEY_NAMES } from './key-codes.js';

// Scan codes of the keys without a character (sent as 0, then the code).
const SCAN_CODES = {
  Home: KEY.kScanHome, ArrowUp: KEY.kScanUp, PageUp: KEY.kScanPgUp,
  ArrowLeft: KEY.kScanLeft, ArrowRight: KEY.kScanRight, End: KEY.kScanEnd,
  ArrowDown: KEY.kScanDown, PageDown: KEY.kScanPgDn, Insert: KEY.kScanIns, Delete: KEY.kScanDel,
};
// F1..F10 follow F1's code; F5 stays the browser's (reload).
for (const n of [1, 2, 3, 4, 6, 7, 8, 9, 10]) SCAN_CODES['F' + n] = KEY.kScanF1 + n - 1;
const CONTROL_CODES = {
  Enter: KEY.kKeyEnter, Escape: KEY.kKeyEscape, Backspace: KEY.kKeyBackspace, Tab: KEY.kKeyTab,
};
// The braces, which a key script writes as {{} and {}}.
const OPEN_BRACE = 123;
const CLOSE_BRACE = 125;
// Ctrl with a letter gives the letter's place in the alphabet (Ctrl+A 1).
const BEFORE_LOWER_A = 96;
// The printable ASCII characters, from the blank to the tilde.
const FIRST_PRINTABLE = 32;
const PAST_PRINTABLE = 127;

// The PC key codes of a key event, or null when the key is not the
// program's. F5 (reload), F11 (full screen), F12, and the browser's own
// Ctrl combinations with W, R, T, N, Q and Tab stay the browser's;
// Ctrl+F6 is the page's (the Record button's key).
export function keyCodesOf(event) {
  if (event.metaKey) return null;
  if (event.key === 'F5' || event.key === 'F11' || event.key === 'F12') return null;
  // Ctrl+F6 starts and stops a recording, as in the desktop's window.
  if (event.key === 'F6' && event.ctrlKey) return null;
  if (event.ctrlKey && /^[wrtnqWRTNQ]$/.test(event.key)) return null;
  // Tab and Shift+Tab move between the picture and the page's buttons;
  // the program never reads Tab.
  if (event.key === 'Tab') return null;
  if (event.key in SCAN_CODES) return [0, SCAN_CODES[event.key]];
  if (event.key in CONTROL_CODES) return [CONTROL_CODES[event.key]];
  if (event.ctrlKey && !event.altKey && /^[a-zA-Z]$/.test(event.key)) {
    return [event.key.toLowerCase().charCodeAt(0) - BEFORE_LOWER_A];
  }
  if (event.key.length === 1 && !event.ctrlKey && !event.altKey) {
    const code = event.key.charCodeAt(0);
    if (code >= FIRST_PRINTABLE && code < PAST_PRINTABLE) return [code];
  }
  return null;
}

// The codes of a key named as a key event names it ("7", "Enter",
// "ArrowLeft"), pressed without modifiers: the key pad's keys.
export function keyCodesOfName(key) {
  return keyCodesOf({ key, ctrlKey: false, altKey: false, metaKey: false });
}

// The key script's names of the keys without a character (0, then the
// scan code) and of the control keys, from the key-script parser's table
// (src/hosts/key_script.cpp); a printable character is written as itself.
// F1 to F10 the parser reads by their number.
const scriptNameOfScan = {};
const scriptNameOfControl = {};
for (const { name, code, scan } of SCRIPT_KEY_NAMES) {
  if (scan !== null) scriptNameOfScan[scan] = name;
  else if (code < FIRST_PRINTABLE) scriptNameOfControl[code] = name;
}
for (let n = 1; n <= 10; ++n) scriptNameOfScan[KEY.kScanF1 + n - 1] = 'F' + n;

// PC key codes as a key script that types them again.
export function scriptOfCodes(codes) {
  let script = '';
  for (let i = 0; i < codes.length; ++i) {
    const code = codes[i];
    if (code === 0 && i + 1 < codes.length) {
      script += '{' + scriptNameOfScan[codes[++i]] + '}';
    } else if (code in scriptNameOfControl) {
      script += '{' + scriptNameOfControl[code] + '}';
    } else if (code === OPEN_BRACE || code === CLOSE_BRACE) {
      script += '{' + String.fromCharCode(code) + '}';
    } else {
      script += String.fromCharCode(code);
    }
  }
  return script;
}
