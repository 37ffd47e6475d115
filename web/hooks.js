// The test hooks: window.vdomePage, the one object through which the
// browser tests (tests/web) and the benchmark (bench/web_bench.js) read
// the page. Its names are fixed, for scripts outside the page drive it
// through them:
//
//   keys              the key codes typed and not yet read by the program
//   keyStats          {waits, firstWaitMs, idle}: the program's key waits
//                     since the page started, when the first began
//                     (performance.now(), ms), whether it waits now
//   speaker           the speaker; speaker.tones lists every tone played
//   running()         'vdome', 'setup', 'reset' or null
//   exitCode          the planetarium's exit code (null while it runs)
//   setupExitCode     the setup program's (undefined before one ran)
//   wroteDefaults     whether this visit stored the default settings
//   recordFault       what is wrong with the stored record, while shown
//   storeError        why the browser did not store the setup's record,
//                     while that is so (else null)
//   record()          the last configuration record, as an array of bytes
//   errors            the lines the planetarium wrote to its error stream
//   shareAddress      the address Share gave last
//   pagePixels()      the page as last shown: {width, height, rgba}
//   screenshotPixels() the Screenshot button's picture, 1280 × 960
//   recordingBytes()  the Record button's last file, as an array of bytes
//                     (a promise; null before one)
//   events            the page's EventTarget (page-events.js)
import { keyStats, keys } from './keyboard.js';
import { pageEvents } from './page-events.js';
import { pagePixels, recordingBytes, screenshotPixels } from './screen.js';
import { session } from './session.js';
import { speaker } from './speaker.js';

export function installHooks() {
  window.vdomePage = {
    keys,
    keyStats,
    speaker,
    running: () => session.running,
    get exitCode() {
      return session.exitCode;
    },
    get setupExitCode() {
      return session.setupExitCode;
    },
    get wroteDefaults() {
      return session.wroteDefaults;
    },
    get recordFault() {
      return session.recordFault;
    },
    get storeError() {
      return session.storeError;
    },
    record: () => (session.lastRecord ? Array.from(session.lastRecord) : null),
    errors: session.errors,
    get shareAddress() {
      return session.shareAddress;
    },
    pagePixels,
    screenshotPixels,
    recordingBytes,
    events: pageEvents,
  };
}
