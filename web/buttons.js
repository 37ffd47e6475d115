// The page's buttons: Full screen, Screenshot, Record (and its key,
// Ctrl+F6), Share, Setup, Start again and Keys. Start again and Setup, pressed while no program runs, start
// one anew; before they do they announce it ("vdome:start-anew", see
// page-events.js), and a listener may take the start over: offline.js
// reloads the page instead when a new build of the site waits or serves.
import { typed } from './keyboard.js';
import { shareAddress } from './links.js';
import { announce } from './page-events.js';
import { startVdome } from './programs.js';
import { SCREENS } from './screens.js';
import {
  drawScreen, drawScreenshot, isRecording, pageIsShown, startRecording, stopRecording,
} from './screen.js';
import { session, showStatus } from './session.js';
import { setupPressed } from './setup-console.js';

const $ = (id) => document.getElementById(id);
const display = $('display');
const screenBox = $('screen');

// Whether a start by `button` ('restart' or 'setup') may go on: false when
// a listener of "vdome:start-anew" took it over.
function mayStartAnew(button) {
  if (session.running !== null) return true;
  return announce('vdome:start-anew', { button }, { cancelable: true });
}

$('fullscreen').addEventListener('click', async () => {
  try {
    await screenBox.requestFullscreen();
    // Escape belongs to the program: while the keyboard is locked the
    // browser leaves full screen only when Escape is held down.
    if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock(['Escape']);
  } catch (e) {
    console.warn('Vesper Dome: no full screen', e);
  }
  display.focus();
});
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  drawScreen();
});

// The screenshot's file name, of this moment: vdome-YYYYMMDD-HHMMSS.png
// (or `extension` for another kind of file).
function pictureName(extension = '.png') {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return 'vdome-' + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + '-' +
    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + extension;
}
// How long the picture's object address is kept for the download, in ms.
const SHOT_LINK_MS = 1000;
$('screenshot').addEventListener('click', () => {
  if (!pageIsShown()) return;
  drawScreenshot().toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = pictureName();
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), SHOT_LINK_MS);
  }, 'image/png');
  display.focus();
});

// Record: the page's pictures from this press to the next into an
// animated GIF (screen.js), downloaded, or on a phone given to the share
// sheet where the browser has one.
const recordButton = $('record');
let recordingName = '';
function toggleRecording() {
  if (!isRecording()) {
    recordingName = pictureName('.gif');
    startRecording();
    recordButton.textContent = 'Stop recording';
    recordButton.setAttribute('aria-pressed', 'true');
    return;
  }
  recordButton.textContent = 'Record';
  recordButton.setAttribute('aria-pressed', 'false');
  const blob = stopRecording();
  if (blob === null) return;
  const file = new File([blob], recordingName, { type: 'image/gif' });
  const phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  if (phone && navigator.canShare && navigator.canShare({ files: [file] })) {
    navigator.share({ files: [file], title: 'Vesper Dome' }).catch(() => {});
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = recordingName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), SHOT_LINK_MS);
}
recordButton.addEventListener('click', () => {
  toggleRecording();
  display.focus();
});
display.addEventListener('keydown', (event) => {
  if (event.key !== 'F6' || !event.ctrlKey) return;
  event.preventDefault();
  toggleRecording();
});

$('share').addEventListener('click', () => {
  const link = shareAddress(session.startKeys, typed, session.vdomeRecord);
  session.shareAddress = link;
  const said = (text) => showStatus(text + link);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(link).then(
      () => said('Copied the address of this sky: '),
      () => said('The address of this sky (copy it): '));
  } else {
    said('The address of this sky (copy it): ');
  }
});

$('setup').addEventListener('click', () => {
  if (mayStartAnew('setup')) setupPressed();
});

// The Keys panel: every screen of the program's table of screens, its keys
// and its way out (the words of the window's title and the README), before
// the page's own entries.
{
  const list = $('keys-list');
  const first = list.firstElementChild;
  const capital = (text) => text[0].toUpperCase() + text.slice(1);
  for (const screen of SCREENS) {
    const name = document.createElement('dt');
    name.textContent = capital(screen.name);
    const keys = document.createElement('dd');
    keys.textContent = 'Keys: ' + screen.keys + '. ' + capital(screen.wayOut) + '.';
    list.insertBefore(name, first);
    list.insertBefore(keys, first);
  }
}

$('keys-toggle').addEventListener('click', () => {
  const help = $('keys-help');
  help.hidden = !help.hidden;
  $('keys-toggle').setAttribute('aria-expanded', String(!help.hidden));
  if (!help.hidden) help.scrollIntoView({ block: 'nearest' });
});

$('restart').addEventListener('click', () => {
  if (!mayStartAnew('restart')) return;
  $('console').hidden = true;
  startVdome();
});
