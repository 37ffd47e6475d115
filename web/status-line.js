// The status line under the picture: what the page says last, or, while
// the planetarium runs, whether the keyboard is the planetarium's or the
// page's (it follows the focus).
import { session } from './session.js';

const statusLine = document.getElementById('status');
const display = document.getElementById('display');

// Shows `text`; without one, the keyboard's owner while the planetarium runs.
export function showStatus(text) {
  if (text) {
    statusLine.textContent = text;
    return;
  }
  if (session.running !== 'vdome') return;
  statusLine.textContent = document.activeElement === display
    ? 'The keyboard is the planetarium\'s. "9" on the menu bar ends it; Tab goes to the page\'s buttons.'
    : 'The keyboard is the page\'s: Tab and Shift+Tab move between the buttons and the picture; ' +
      'click the picture to give it the keyboard.';
}

display.addEventListener('focus', () => showStatus());
display.addEventListener('blur', () => showStatus());
document.addEventListener('focusin', () => showStatus());
