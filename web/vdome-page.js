// The page around the planetarium: its entry module, which puts the
// page's modules together and starts the planetarium. Each module holds
// one part and says so in its header:
//
//   page-events.js   the page's events, which the parts follow
//   session.js       what runs on the page now, and what the runs left
//   text-grid.js     the 80 × 25 text grid (no DOM); text-screen.js shows one
//   key-map.js       key events to PC key codes and key scripts (no DOM)
//   key-codes.js, setup-defaults.js   made by the build
//   speaker.js, screen.js, keyboard.js, key-pad.js, status-line.js
//   links.js         ?keys=, ?now, &facing= and the Share address
//   storage.js       vdome86.clr in the browser's storage
//   programs.js      a program's run as one asynchronous call
//   planetarium.js   the planetarium's runs, a stored record's fault
//   setup-console.js the setup program's questions on the page
//   buttons.js       the page's buttons
//   offline.js       the service worker and a new build's arrival
//   hooks.js         window.vdomePage, which the tests read
//
// The programs are two WebAssembly modules: VdomeProgram (the planetarium,
// vdome.js, loaded as a classic script before this module) and VdomeSetup
// (the setup program). Each run is a fresh instance.
import './buttons.js';
import { installHooks } from './hooks.js';
import { typeCodes } from './keyboard.js';
import { keyCodesOfName } from './key-map.js';
import { setUpKeyPad } from './key-pad.js';
import { followNewBuilds } from './offline.js';
import { startVdome } from './planetarium.js';
import { session } from './session.js';
import { pressSetupKey } from './setup-console.js';
import { speaker } from './speaker.js';

// A key of the key pad goes to the program that runs: the setup's typing,
// or the planetarium's key buffer with the codes of the keyboard's key of
// that name.
setUpKeyPad((key) => {
  speaker.start();
  if (session.running === 'setup') {
    pressSetupKey(key);
    return;
  }
  const codes = keyCodesOfName(key);
  if (codes !== null) typeCodes(codes);
});

installHooks();
// The offline copy and a new build's arrival follow the page's events
// (the title, the first key, the ends, Start again and Setup).
followNewBuilds();
startVdome();
