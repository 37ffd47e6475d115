// The program runner: a run of either program, and the planetarium's
// runs. The programs are the planetarium (VdomeProgram, of vdome.js or
// vdome-simd.js, the build this browser runs) and the setup program
// (VdomeSetup, of vdomecfg.js), each loaded when it is first wanted, each
// run a fresh instance of its WebAssembly module whose main is called as
// one asynchronous call: its waits unwind to the browser and resume.
//
// The planetarium's runs: its host (the functions the program's browser
// host calls: the screen, the keys, the speaker, the text screen, the keys
// it was given at its start, and the screen's words for screen readers),
// its start with the stored record (or, on a first visit, the default one
// stored first; with the address's default place, if it gives one), a
// start that types a run's keys again, its end, and the notice for a
// stored record that cannot be used, with its Reset settings.
import { startKeys, takeKey, typed } from './keyboard.js';
import { programArguments, replayArguments, sharedPlace } from './links.js';
import { announce } from './page-events.js';
import { recordWithPlace } from './record-place.js';
import {
  TextScreen, forgetPage, forgetScreenWords, pageIsShown, presentPage, showScreenText, tellScreenNews,
} from './screen.js';
import { session, showStatus } from './session.js';
import { DEFAULTS_DESCRIPTION, DEFAULT_RECORD } from './setup-defaults.js';
import { speaker } from './speaker.js';
import { PERSIST, RECORD, mountPersist, removeStoredRecord, storeFiles, storedRecord } from './storage.js';

// The command line in the module's memory: the strings in UTF-8, each
// ended by 0, and the array of their addresses ended by a null pointer.
// It lives as long as the module.
const POINTER_BYTES = 4;
function commandLine(module, words) {
  const encoder = new TextEncoder();
  const addresses = words.map((word) => {
    const bytes = encoder.encode(word);
    const at = module._malloc(bytes.length + 1);
    module.HEAPU8.set(bytes, at);
    module.HEAPU8[at + bytes.length] = 0;
    return at;
  });
  const argv = module._malloc((addresses.length + 1) * POINTER_BYTES);
  addresses.forEach((at, i) => { module.HEAPU32[argv / POINTER_BYTES + i] = at; });
  module.HEAPU32[argv / POINTER_BYTES + addresses.length] = 0;
  return argv;
}

// Instantiates a program's module and runs its main; resolves with the
// module and the exit code once main has returned. When the stored record
// cannot be used (storage.js), main is not run: the code is null and
// `fault` says what is wrong with the record.
export async function runProgram(factory, options, args = [], name = 'vdome') {
  const module = await factory(Object.assign({ noInitialRun: true }, options));
  if (module.storedRecordFault) return { module, code: null, fault: module.storedRecordFault };
  let code;
  try {
    const argv = commandLine(module, [name, ...args]);
    code = await module.ccall('main', 'number', ['number', 'number'], [args.length + 1, argv], { async: true });
  } catch (e) {
    if (!(e && e.name === 'ExitStatus')) throw e;
    code = e.status;
  }
  return { module, code };
}

// A program's script, loaded when it is first wanted; resolves with the
// module factory it defines (window[factoryName]).
const programScripts = new Map();
function programScript(src, factoryName) {
  if (!programScripts.has(src)) {
    programScripts.set(src, new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = () => resolve(window[factoryName]);
      script.onerror = () => reject(new Error(src + ' could not be loaded'));
      document.head.appendChild(script);
    }));
  }
  return programScripts.get(src);
}

// The planetarium's module factory: of the build this browser runs
// (wasm-variant.js, which preloaded it).
export function planetariumFactory() {
  return programScript(window.VDOME_WASM.script, 'VdomeProgram');
}

// The setup program's module factory: most visits find a stored
// configuration and never run it.
export function setupFactory() {
  return programScript('vdomecfg.js', 'VdomeSetup');
}

// --- The planetarium's runs -------------------------------------------------

// The folder the planetarium runs in, where its data files are packed,
// with a copy of the stored record beside them.
const RUN_FOLDER = '/vdome';
// What nextKey gives to end the program as "9" would (hosts/browser_host.cpp).
const PAGE_ENDS_PROGRAM = -2;

const $ = (id) => document.getElementById(id);
const display = $('display');
const textScreen = $('textscreen');

const graphicsText = new TextScreen(textScreen);
const graphicsHost = {
  present: presentPage,
  // Set by the page to end the program (Setup while it runs).
  ending: false,
  nextKey(wait) {
    if (this.ending) return PAGE_ENDS_PROGRAM;
    return takeKey(wait);
  },
  sound: (hertz) => speaker.sound(hertz),
  noSound: () => speaker.noSound(),
  // The program's window title, "Vesper Dome — SCREEN — WAY OUT": the
  // status line names the screen and its way out.
  title(text) {
    session.screen = text.replace(/^Vesper Dome \u2014 /, '');
    showStatus();
  },
  text(text) {
    textScreen.hidden = pageIsShown();
    graphicsText.write(text);
  },
  textClear: () => graphicsText.clear(),
  textGoto: (column, row) => graphicsText.moveTo(column, row),
  readLine: () => false,
  startKeys(codes) {
    if (session.startKeys === null) session.startKeys = codes;
  },
};

// The stored record goes beside the data files, with the address's
// default place if it gives one; a first visit has none, and the default
// settings are stored before the program starts, as the setup program
// would store them.
function useStoredRecord(m) {
  mountPersist(m, () => {
    const useRecord = (stored) => {
      const place = sharedPlace();
      const record = place !== null ? recordWithPlace(stored, place) : stored;
      session.lastRecord = record;
      session.vdomeRecord = record;
      m.FS.writeFile(RUN_FOLDER + '/' + RECORD, record);
      m.FS.chdir(RUN_FOLDER);
    };
    const record = storedRecord(m);
    if (record !== null) {
      useRecord(record);
      return;
    }
    const defaults = Uint8Array.from(DEFAULT_RECORD);
    session.wroteDefaults = true;
    m.FS.writeFile(PERSIST + '/' + RECORD, defaults);
    useRecord(defaults);
    m.addRunDependency('defaults');
    storeFiles(m).then(() => m.removeRunDependency('defaults'));
  });
}

// The key codes of the planetarium's last run so far: those it was given
// at its start and those typed since (null before it opened its screen).
export function runKeys() {
  return session.startKeys === null ? null : [...session.startKeys, ...typed];
}

// Starts the planetarium anew, with the page's address's options, or
// typing the key codes `replay` (a run's keys, runKeys) and nothing else.
export function startVdome(replay = null) {
  session.running = 'vdome';
  session.exitCode = null;
  session.startKeys = null;
  session.vdomeRecord = null;
  session.screen = '';
  forgetPage();
  forgetScreenWords();
  startKeys();
  graphicsText.clear();
  textScreen.hidden = false;
  $('restart').hidden = true;
  $('console').hidden = true;
  graphicsHost.ending = false;
  showStatus();
  announce('vdome:started', { program: 'vdome' });
  const ended = (code, text) => {
    session.running = null;
    session.exitCode = code;
    // The page's own controls come back: out of full screen, the
    // keyboard the browser's again.
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    $('restart').hidden = false;
    showStatus(text);
    announce('vdome:ended', { program: 'vdome', code });
  };
  session.vdomeRun = planetariumFactory().then((factory) => runProgram(factory, {
    // Each build's script asks for vdome.wasm: its own module.
    locateFile: (file, folder) => folder + (file === 'vdome.wasm' ? window.VDOME_WASM.module : file),
    vdomeHost: graphicsHost,
    // The screen's words (hosts/browser_host.cpp): the whole screen's
    // text when it has changed, and each thing the program says.
    vdomeScreenText: showScreenText,
    vdomeAnnounce: tellScreenNews,
    print: (t) => graphicsHost.text(t + '\n'),
    printErr: (t) => {
      session.errors.push(t);
      console.warn(t);
      textScreen.hidden = false;
      graphicsText.write(t + '\n');
    },
    preRun: [useStoredRecord],
  }, replay !== null ? replayArguments(replay) : programArguments())).then(
    ({ module, code, fault }) => {
      if (fault) showRecordFault(fault, module, 'vdome');
      else ended(code, code === 0 ? 'Vesper Dome has ended.' : 'Vesper Dome stopped with exit code ' + code + '.');
    },
    (error) => ended(-1, 'Vesper Dome stopped: ' + error));
  display.focus();
}

// Ends the running planetarium as "9" would; resolves once it has ended.
export async function endVdome() {
  graphicsHost.ending = true;
  await session.vdomeRun;
}

// --- A stored record that cannot be used -----------------------------------

// The programs would stop on it at every visit (the planetarium finds no
// record or too short a one, the setup program cannot replace a folder),
// and only removing it helps; the page says so and offers to do it.
// `module` is the one that found it (of `program`), whose storage the
// reset uses.
let faultModule = null;
export function showRecordFault(fault, module, program) {
  session.running = null;
  faultModule = module;
  session.recordFault = fault;
  $('restart').hidden = true;
  $('console').hidden = true;
  textScreen.hidden = true;
  $('record-fault-text').textContent = 'The settings this browser keeps for Vesper Dome cannot be used: ' +
    'the stored file ' + RECORD + ' ' + fault + ', and the planetarium would stop on it at every visit. ' +
    '"Reset settings" removes it and stores the default settings again (' + DEFAULTS_DESCRIPTION + '), as on a first ' +
    'visit; then the planetarium starts, and Setup can change them.';
  $('record-fault').hidden = false;
  $('record-reset').disabled = false;
  $('record-reset').focus();
  showStatus('The stored settings cannot be used: see "Reset settings" above the picture.');
  announce('vdome:ended', { program, code: null, fault });
}

async function resetSettings() {
  if (session.running !== null || !faultModule) return;
  session.running = 'reset';
  $('record-reset').disabled = true;
  showStatus('Removing the stored settings…');
  try {
    await removeStoredRecord(faultModule);
  } catch (error) {
    session.running = null;
    $('record-reset').disabled = false;
    showStatus('The stored settings could not be removed (' + error + '); clear this site\'s data in the ' +
      'browser\'s settings.');
    return;
  }
  faultModule = null;
  session.recordFault = null;
  $('record-fault').hidden = true;
  session.running = null;
  // With no stored record the planetarium's start stores the default
  // settings, as on a first visit; a fault found again is shown again.
  startVdome();
}
$('record-reset').addEventListener('click', resetSettings);
