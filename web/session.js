// What runs on the page and what the runs left: the one state that the
// planetarium's runs, the setup console and the buttons share (and that
// the test hooks read); and the status line under the picture, which says
// what the page says last or, while the planetarium runs, whether the
// keyboard is the planetarium's or the page's (it follows the focus).
export const session = {
  // 'vdome', 'setup', 'reset' (the stored settings being removed) or null.
  running: null,
  // The planetarium's run, settled when it has ended.
  vdomeRun: null,
  // The planetarium's last exit code: null while it runs or did not run.
  exitCode: null,
  // The setup program's last exit code: undefined until a setup has run,
  // null when the stored record kept it from running.
  setupExitCode: undefined,
  // The configuration record last given to or written by a program.
  lastRecord: null,
  // Whether this page stored the default settings (a first visit).
  wroteDefaults: false,
  // What is wrong with the stored record while the page shows it.
  recordFault: null,
  // Every line the planetarium wrote to its error stream.
  errors: [],
  // Why the browser did not store the setup's new record, while that is so
  // (its module keeps the record for "Store again"); else null.
  storeError: null,
  // The address the Share button gave last.
  shareAddress: undefined,
  // The key codes the planetarium's run was given at its start (those of
  // --now and --keys), once it has opened its screen; else null.
  startKeys: null,
  // The configuration record the planetarium's run was given (null before).
  vdomeRecord: null,
  // The screen the planetarium shows and its way out, from its title.
  screen: '',
};

// --- The status line -------------------------------------------------------

const statusLine = document.getElementById('status');
const display = document.getElementById('display');

// A touch screen: its keys are the key pad's, which reach the program
// wherever the focus is, so the line says nothing of a keyboard or Tab.
const touchScreen = window.matchMedia('(pointer: coarse)');

// A message shown while the planetarium runs (Setup cancelled, a Share
// address, a recording's end): it stays, beside the screen's name, when
// the screen changes, until the person types into the picture or clicks.
let note = '';

// Shows `text`; without one, the screen and the keyboard's owner while the
// planetarium runs, or the message kept from before.
export function showStatus(text) {
  if (text) {
    statusLine.textContent = text;
    note = session.running === 'vdome' ? text : '';
    return;
  }
  if (session.running !== 'vdome') return;
  const screen = session.screen ? session.screen[0].toUpperCase() + session.screen.slice(1) + '. ' : '';
  if (note) {
    statusLine.textContent = screen + note;
    return;
  }
  if (touchScreen.matches) {
    statusLine.textContent = screen + 'The key pad\'s keys go to the planetarium. "9" on the menu bar ends it.';
    return;
  }
  statusLine.textContent = screen +
    (document.activeElement === display
      ? 'The keyboard is the planetarium\'s. "9" on the menu bar ends it; Tab goes to the page\'s buttons.'
      : 'The keyboard is the page\'s: Tab and Shift+Tab move between the buttons and the picture; ' +
        'click the picture to give it the keyboard.');
}

// The person's next act puts the usual words back.
function dropNote() {
  if (!note) return;
  note = '';
  showStatus();
}
display.addEventListener('keydown', dropNote);
document.addEventListener('pointerdown', dropNote, true);

display.addEventListener('focus', () => showStatus());
display.addEventListener('blur', () => showStatus());
document.addEventListener('focusin', () => showStatus());
