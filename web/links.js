// Links that open a sky: the page's address starts the program with
// options, and Share gives the address that opens the same sky anywhere.
// ?keys=SCRIPT types the key script (the headless runner's syntax) first,
// ?now answers the start-up for this moment at the default place, &facing=
// with it names the horizon (north, south, east, west). &latitude=, &zone=
// and &place= give the run a default place of their own in place of the
// stored one (degrees north, hours west of Greenwich, its name; the stored
// settings stay as they are).
//
// The Share address types the keys the program was given at its start
// (those of ?keys=, and the answers that ?now computed from the clock, so
// the moment is frozen) and the keys typed since, and names the run's
// default place: opened in another browser, with other settings or another
// clock, it shows the same sky.
import { scriptOfCodes } from './key-map.js';
import { checkedPlace, placeOfRecord } from './record-place.js';

const address = new URLSearchParams(window.location.search);
const startOptions = {
  keys: address.get('keys') || '',
  now: address.has('now'),
  facing: address.get('facing'),
};

// The address's default place, checked (record-place.js), or null when it
// names none. One it names wrongly is left out, and said on the console.
function addressPlace() {
  if (!address.has('latitude') && !address.has('zone')) return null;
  const latitude = address.get('latitude') || '';
  const place = checkedPlace({ latitude, zone: address.get('zone') || '', name: address.get('place') ?? latitude });
  if (place === null) console.warn('Vesper Dome: the address\'s place is not one the planetarium takes; the stored one is used');
  return place;
}
let runPlace = addressPlace();

// The default place the address gives the planetarium's runs, or null.
export function sharedPlace() {
  return runPlace;
}

// After the setup has stored new settings the runs use their place.
export function forgetSharedPlace() {
  runPlace = null;
}

// The planetarium's command line (after its name) for the page's address.
export function programArguments() {
  const args = [];
  if (startOptions.now) args.push('--now');
  if (startOptions.facing !== null) args.push('--facing', startOptions.facing);
  if (startOptions.keys) args.push('--keys', startOptions.keys);
  return args;
}

// The command line that types the key codes `codes` again, and nothing else.
export function replayArguments(codes) {
  return ['--keys', scriptOfCodes(codes)];
}

// The address that opens the sky of a run: the run was given the key codes
// `startCodes` at its start (null when it has not opened its screen yet:
// then the address's own options stand for them), had `typed` typed
// since, and ran with the configuration record `record` (null: none yet).
export function shareAddress(startCodes, typed, record) {
  const parts = [];
  let script = scriptOfCodes(typed);
  if (startCodes !== null) {
    script = scriptOfCodes(startCodes) + script;
  } else {
    if (startOptions.now) parts.push('now');
    if (startOptions.facing !== null) parts.push('facing=' + encodeURIComponent(startOptions.facing));
    script = startOptions.keys + script;
  }
  if (record !== null) {
    const { latitude, zone, name } = placeOfRecord(record);
    parts.push('latitude=' + encodeURIComponent(latitude), 'zone=' + zone, 'place=' + encodeURIComponent(name));
  }
  if (script) parts.push('keys=' + encodeURIComponent(script));
  return window.location.origin + window.location.pathname + (parts.length > 0 ? '?' + parts.join('&') : '');
}
