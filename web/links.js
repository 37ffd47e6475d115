// Links that open a sky: the page's address starts the program with
// options, and Share gives the address that starts it so again and types
// the keys typed since. ?keys=SCRIPT types the key script (the headless
// runner's syntax) first, ?now answers the start-up for this moment at
// the stored default place, &facing= with it names the horizon (north,
// south, east, west).
import { scriptOfCodes } from './key-map.js';

const address = new URLSearchParams(window.location.search);
const startOptions = {
  keys: address.get('keys') || '',
  now: address.has('now'),
  facing: address.get('facing'),
};

// The planetarium's command line (after its name) for the page's address.
export function programArguments() {
  const args = [];
  if (startOptions.now) args.push('--now');
  if (startOptions.facing !== null) args.push('--facing', startOptions.facing);
  if (startOptions.keys) args.push('--keys', startOptions.keys);
  return args;
}

// The address that starts the program as this run started and types the
// key codes `typed` after its own keys.
export function shareAddress(typed) {
  const parts = [];
  if (startOptions.now) parts.push('now');
  if (startOptions.facing !== null) parts.push('facing=' + encodeURIComponent(startOptions.facing));
  const script = startOptions.keys + scriptOfCodes(typed);
  if (script) parts.push('keys=' + encodeURIComponent(script));
  return window.location.origin + window.location.pathname + (parts.length > 0 ? '?' + parts.join('&') : '');
}
