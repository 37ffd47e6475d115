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
};

// --- The status line -------------------------------------------------------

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
