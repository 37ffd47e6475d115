// What runs on the page and what the runs left: the one state that the
// planetarium's runs, the setup console, the status line and the buttons
// share (and that the test hooks read).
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
  // The address the Share button gave last.
  shareAddress: undefined,
};
