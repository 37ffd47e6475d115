// The page around the planetarium: its entry module, which puts the
// page's modules together and starts the planetarium. Each module holds
// one part and says so in its header:
//
//   page-events.js   the page's events, which the parts follow
//   session.js       what runs on the page now, what the runs left, the
//                    status line
//   text-grid.js     the 80 × 25 text grid (no DOM)
//   key-map.js       key events to PC key codes and key scripts (no DOM)
//   key-codes.js, setup-defaults.js, zone-cities.js, screens.js   made by
//                    the build
//   speaker.js       the PC's beeper
//   screen.js        the picture at 4:3, screenshots, recordings, the
//                    text screens, the screen's words for screen readers
//   keyboard.js      the key buffer, the key waits, the key pad
//   record-place.js  a configuration record's default place, read and
//                    replaced (no DOM)
//   links.js         ?keys=, ?now, &facing=, the place's parameters and
//                    the Share address
//   storage.js       vdome86.clr in the browser's storage
//   programs.js      a program's run; the planetarium's runs, a stored
//                    record's fault
//   setup-console.js the setup program's questions on the page
//   standard-zone.js this computer's standard zone, the setup's answer,
//                    and its zone's city's latitude (no DOM)
//   buttons.js       the page's buttons
//   offline.js       the service worker and a new build's arrival
//   hooks.js         window.vdomePage, which the tests read
//
// Parts that work together share a module: every file costs the page's
// start time of its own, also when the service worker's cache answers it
// (seventeen more small files took some 30 ms longer on a busy machine).
//
// The programs are two WebAssembly modules: VdomeProgram (the planetarium,
// of the build this browser runs: wasm-variant.js) and VdomeSetup (the
// setup program). Each run is a fresh instance.
import './buttons.js';
import { installHooks } from './hooks.js';
import { setUpKeyPad, typeCodes } from './keyboard.js';
import { keyCodesOfName } from './key-map.js';
import { followNewBuilds } from './offline.js';
import { startVdome } from './programs.js';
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
