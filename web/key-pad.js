// The key pad: buttons for the keys the planetarium's screens and the
// setup's questions read, for a screen without a keyboard, and when it is
// shown. Each button stands for one key press, named as a keyboard event
// names its key ("7", "Enter", "ArrowLeft", "F1"); the page turns the name
// into the PC key codes exactly as it does for the keyboard's events
// (key-map.js).
//
// The scrolling screen's letters K, M, H and P are the arrows' own codes,
// so the arrow buttons serve for them.

// [event key, label, accessible name, grid row, grid column, columns spanned]
// Five columns: the digits as on a numeric pad, the keys that end or
// cancel an answer beside them, the arrows as an inverted T.
const KEYS = [
  ['7', '7', '7', 1, 1], ['8', '8', '8', 1, 2], ['9', '9', '9', 1, 3],
  ['Escape', 'Esc', 'Escape', 1, 4], ['F1', 'F1', 'F1', 1, 5],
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
