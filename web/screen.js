// The screens: the programs' page (RGBA at its own size, 640 × 350 for
// EGA) shown in the display canvas at 4:3 with sharp pixels and black
// bars, the Screenshot button's picture, the Record button's animated
// GIF and the pictures the tests read;
// and the text screens, <pre> elements that show a text grid
// (text-grid.js): the planetarium's (#textscreen, shown until its first
// page) and the setup console's; and the screen's words for screen
// readers, which the planetarium's host gives as the picture changes.
import { showStatus } from './session.js';
import { TextGrid } from './text-grid.js';

const display = document.getElementById('display');
const screenBox = document.getElementById('screen');
const textScreen = document.getElementById('textscreen');

// The page as last shown, at its own size.
const pageCanvas = document.createElement('canvas');
let pageShown = false;

// Whether a page has been shown since the program started.
export function pageIsShown() {
  return pageShown;
}

// A new run shows no page until its program presents one.
export function forgetPage() {
  pageShown = false;
}

export function presentPage(pixels, width, height) {
  if (pageCanvas.width !== width || pageCanvas.height !== height) {
    pageCanvas.width = width;
    pageCanvas.height = height;
  }
  const image = new ImageData(new Uint8ClampedArray(pixels), width, height);
  pageCanvas.getContext('2d').putImageData(image, 0, 0);
  if (recording !== null) recording.frame(image.data, width, height, performance.now());
  if (!pageShown) {
    pageShown = true;
    textScreen.hidden = true;
  }
  drawScreen();
}

// The page goes nearest-neighbour into the display canvas at a whole
// multiple of its size (sharp pixels), and the canvas is shown in the
// largest 4:3 rectangle of the screen box, where the browser scales it
// smoothly as it composes the page (off the page's own thread: drawn by
// the page, the smooth step took 6 ms of every frame where the browser
// draws in software). Around it the screen box's black shows through,
// with room on every side for the ring that shows the keyboard is the
// picture's (vdome-page.css, #display:focus-visible).
const FOCUS_RING_ROOM_PX = 4;  // CSS pixels: the ring's width and its offset
let placement = '';  // the canvas's place as last set, so a frame sets it only when it moves
export function drawScreen() {
  const ratio = window.devicePixelRatio || 1;
  const room = Math.round(FOCUS_RING_ROOM_PX * ratio);
  const w = Math.max(1, Math.round(screenBox.clientWidth * ratio) - 2 * room);
  const h = Math.max(1, Math.round(screenBox.clientHeight * ratio) - 2 * room);
  const targetW = Math.min(w, Math.floor((h * 4) / 3));
  const targetH = Math.floor((targetW * 3) / 4);
  const place = [room + (w - targetW) / 2, room + (h - targetH) / 2, targetW, targetH]
    .map((v) => Math.floor(v) / ratio + 'px');
  if (place.join() !== placement) {
    placement = place.join();
    [display.style.left, display.style.top, display.style.width, display.style.height] = place;
  }
  if (!pageShown) {
    // Setting a size clears the canvas.
    display.width = 1;
    display.height = 1;
    return;
  }
  const kx = Math.max(1, Math.ceil(targetW / pageCanvas.width));
  const ky = Math.max(1, Math.ceil(targetH / pageCanvas.height));
  if (display.width !== pageCanvas.width * kx || display.height !== pageCanvas.height * ky) {
    display.width = pageCanvas.width * kx;
    display.height = pageCanvas.height * ky;
  }
  const ctx = display.getContext('2d');
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(pageCanvas, 0, 0, display.width, display.height);
}
new ResizeObserver(drawScreen).observe(screenBox);

// The picture as the screen shows it, 4:3 with square pixels, as the
// desktop's PrintScreen saves it: each page pixel a whole block of the
// 1280 x 960 picture, the row and column under each picture pixel's
// centre.
const SHOT_WIDTH = 1280;
const SHOT_HEIGHT = 960;
const shotCanvas = document.createElement('canvas');
export function drawScreenshot() {
  const w = pageCanvas.width;
  const h = pageCanvas.height;
  const from = pageCanvas.getContext('2d').getImageData(0, 0, w, h).data;
  shotCanvas.width = SHOT_WIDTH;
  shotCanvas.height = SHOT_HEIGHT;
  const context = shotCanvas.getContext('2d');
  const shot = context.createImageData(SHOT_WIDTH, SHOT_HEIGHT);
  for (let y = 0; y < SHOT_HEIGHT; ++y) {
    const row = Math.floor(((2 * y + 1) * h) / (2 * SHOT_HEIGHT));
    for (let x = 0; x < SHOT_WIDTH; ++x) {
      const column = Math.floor(((2 * x + 1) * w) / (2 * SHOT_WIDTH));
      const to = (y * SHOT_WIDTH + x) * 4;
      const at = (row * w + column) * 4;
      for (let c = 0; c < 4; ++c) shot.data[to + c] = from[at + c];
    }
  }
  context.putImageData(shot, 0, 0);
  return shotCanvas;
}

// The page as last shown, RGBA at the page's own size (null before one).
export function pagePixels() {
  if (!pageShown) return null;
  const data = pageCanvas.getContext('2d').getImageData(0, 0, pageCanvas.width, pageCanvas.height);
  return { width: pageCanvas.width, height: pageCanvas.height, rgba: Array.from(data.data) };
}

// The Screenshot button's picture, RGBA at 1280 x 960 (null before a page).
export function screenshotPixels() {
  if (!pageShown) return null;
  const data = drawScreenshot().getContext('2d').getImageData(0, 0, SHOT_WIDTH, SHOT_HEIGHT);
  return { width: SHOT_WIDTH, height: SHOT_HEIGHT, rgba: Array.from(data.data) };
}

// --- Recordings --------------------------------------------------------------

// The page's pictures as an animated GIF, made as the desktop's window
// makes its recordings: each frame the picture at 1280 x 960 with every
// page pixel a whole block (the screenshot's), standing for the time the
// page showed it; a picture like the one before only lengthens that
// frame, one shown for less than RECORD_SHORTEST_MS is left out and the
// next takes its time. A frame holds the rectangle that changed, over
// the frames before it, with its own colour table. A recording stops at
// RECORD_MOST_BYTES, and says so.
const RECORD_SHORTEST_MS = 20;
const RECORD_MOST_BYTES = 100 * 1024 * 1024;
const GIF_LONGEST_DELAY_CS = 65535;
const MS_PER_CS = 10;
// LZW codes are at most 12 bits: 4096 of them.
const LZW_CODES = 4096;
const LZW_LONGEST_CODE_BITS = 12;
const GIF_SUB_BLOCK_BYTES = 255;

// Little-endian 16-bit words, as the GIF format writes its numbers.
function word(n) {
  return [n & 0xff, (n >> 8) & 0xff];
}

// The LZW codes of a frame's indices, in sub-blocks of 255 bytes at most,
// ended by an empty block.
function lzwBlocks(indices, minCodeSize) {
  const clear = 1 << minCodeSize;
  const end = clear + 1;
  let next = end + 1;
  let size = minCodeSize + 1;
  let table = new Map();
  const bytes = [];
  let bits = 0;
  let count = 0;
  const emit = (code) => {
    bits |= code << count;
    count += size;
    while (count >= 8) {
      bytes.push(bits & 0xff);
      bits >>>= 8;
      count -= 8;
    }
  };
  emit(clear);
  let prefix = indices[0];
  for (let i = 1; i < indices.length; ++i) {
    const key = (prefix << 8) | indices[i];
    const known = table.get(key);
    if (known !== undefined) {
      prefix = known;
      continue;
    }
    emit(prefix);
    if (next === LZW_CODES) {
      emit(clear);
      table = new Map();
      next = end + 1;
      size = minCodeSize + 1;
    } else {
      if (next >= 1 << size && size < LZW_LONGEST_CODE_BITS) ++size;
      table.set(key, next++);
    }
    prefix = indices[i];
  }
  emit(prefix);
  emit(end);
  if (count > 0) bytes.push(bits & 0xff);
  const blocks = [minCodeSize];
  for (let at = 0; at < bytes.length; at += GIF_SUB_BLOCK_BYTES) {
    const part = bytes.slice(at, at + GIF_SUB_BLOCK_BYTES);
    blocks.push(part.length, ...part);
  }
  blocks.push(0);
  return blocks;
}

class PageRecording {
  constructor() {
    this.chunks = [];
    this.bytes = 0;
    this.stopped = false;  // at the size limit
    this.pending = null;   // {colours, width, height, startMs}: the page standing now
    this.firstMs = null;
    this.writtenEndCs = 0;
    this.canvas = null;    // the picture as the frames so far leave it
    // The header, the picture's size without a global colour table, and
    // the extension that plays the animation for ever.
    const signature = Array.from('GIF89a', (c) => c.charCodeAt(0));
    const loop = Array.from('NETSCAPE2.0', (c) => c.charCodeAt(0));
    this.add([...signature, ...word(SHOT_WIDTH), ...word(SHOT_HEIGHT), 0, 0, 0,
      0x21, 0xff, loop.length, ...loop, 3, 1, 0, 0, 0]);
  }

  add(bytes) {
    this.chunks.push(Uint8Array.from(bytes));
    this.bytes += bytes.length;
  }

  // The page (RGBA, row by row) as shown from `ms` on.
  frame(rgba, width, height, ms) {
    if (this.stopped) return;
    const colours = new Uint32Array(width * height);
    for (let i = 0; i < colours.length; ++i) {
      colours[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
    }
    const page = { colours, width, height, startMs: ms };
    if (this.pending === null) {
      this.pending = page;
      this.firstMs = ms;
      return;
    }
    const same = (a, b) => a.width === b.width && a.height === b.height &&
      a.colours.every((c, i) => c === b.colours[i]);
    if (same(page, this.pending)) return;
    if (ms - this.pending.startMs < RECORD_SHORTEST_MS) {
      page.startMs = this.pending.startMs;  // shown too briefly to be seen
      this.pending = page;
      return;
    }
    this.writePending(ms);
    this.pending = page;
  }

  // The pending page as a frame that stands until `endMs`.
  writePending(endMs) {
    const { colours, width, height } = this.pending;
    const picture = new Uint32Array(SHOT_WIDTH * SHOT_HEIGHT);
    for (let y = 0; y < SHOT_HEIGHT; ++y) {
      const row = Math.floor(((2 * y + 1) * height) / (2 * SHOT_HEIGHT)) * width;
      for (let x = 0; x < SHOT_WIDTH; ++x) {
        picture[y * SHOT_WIDTH + x] = colours[row + Math.floor(((2 * x + 1) * width) / (2 * SHOT_WIDTH))];
      }
    }
    // The delays are the frames' ends rounded to hundredths, so that they
    // add up to the recording's length.
    const endCs = Math.max(this.writtenEndCs + 1, Math.round((endMs - this.firstMs) / MS_PER_CS));
    let delayCs = endCs - this.writtenEndCs;
    let [left, top, right, bottom] = [0, 0, SHOT_WIDTH - 1, SHOT_HEIGHT - 1];
    if (this.canvas !== null) {
      [left, top, right, bottom] = [SHOT_WIDTH, SHOT_HEIGHT, -1, -1];
      for (let y = 0; y < SHOT_HEIGHT; ++y) {
        for (let x = 0; x < SHOT_WIDTH; ++x) {
          const i = y * SHOT_WIDTH + x;
          if (picture[i] === this.canvas[i]) continue;
          left = Math.min(left, x);
          right = Math.max(right, x);
          top = Math.min(top, y);
          bottom = y;
        }
      }
      if (right < 0) [left, top, right, bottom] = [0, 0, 0, 0];  // unchanged: one pixel
    }
    const first = Math.min(delayCs, GIF_LONGEST_DELAY_CS);
    const frames = [this.encode(picture, left, top, right, bottom, first)];
    for (delayCs -= first; delayCs > 0; delayCs -= GIF_LONGEST_DELAY_CS) {
      frames.push(this.encode(picture, 0, 0, 0, 0, Math.min(delayCs, GIF_LONGEST_DELAY_CS)));
    }
    const size = frames.reduce((sum, f) => sum + f.length, 0);
    if (this.bytes + size + 1 > RECORD_MOST_BYTES) {
      this.stopped = true;
      showStatus('The recording stopped at its limit of ' + (RECORD_MOST_BYTES >> 20) + ' MB.');
      return;
    }
    for (const f of frames) this.add(f);
    this.writtenEndCs = endCs;
    this.canvas = picture;
  }

  // One frame: the graphics control block (delay; do not dispose), the
  // image descriptor with its own colour table, the LZW data.
  encode(picture, left, top, right, bottom, delayCs) {
    const table = new Map();
    const w = right - left + 1;
    const h = bottom - top + 1;
    const indices = new Uint8Array(w * h);
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const colour = picture[(top + y) * SHOT_WIDTH + left + x];
        let index = table.get(colour);
        if (index === undefined) {
          index = table.size;
          table.set(colour, index);
        }
        indices[y * w + x] = index;
      }
    }
    let bits = 1;
    while (1 << bits < table.size) ++bits;
    const colours = [];
    for (const colour of table.keys()) colours.push(colour >> 16, (colour >> 8) & 0xff, colour & 0xff);
    while (colours.length < 3 << bits) colours.push(0);
    return [0x21, 0xf9, 4, 1 << 3 /* do not dispose */, ...word(delayCs), 0, 0,
      0x2c, ...word(left), ...word(top), ...word(w), ...word(h), 0x80 | (bits - 1),
      ...colours, ...lzwBlocks(indices, Math.max(2, bits))];
  }

  // The file, the last page standing until `ms`.
  finish(ms) {
    if (this.pending !== null && !this.stopped) this.writePending(Math.max(ms, this.pending.startMs));
    this.add([0x3b]);
    return new Blob(this.chunks, { type: 'image/gif' });
  }
}

let recording = null;
let lastRecording = null;  // the last recording's file, for the tests

// Whether a recording runs.
export function isRecording() {
  return recording !== null;
}

// Starts a recording from the page shown now.
export function startRecording() {
  recording = new PageRecording();
  if (pageShown) {
    const data = pageCanvas.getContext('2d').getImageData(0, 0, pageCanvas.width, pageCanvas.height);
    recording.frame(data.data, pageCanvas.width, pageCanvas.height, performance.now());
  }
}

// Ends the recording: its file, or null when none ran or nothing was shown.
export function stopRecording() {
  if (recording === null) return null;
  const made = recording;
  recording = null;
  if (made.pending === null) return null;
  lastRecording = made.finish(performance.now());
  return lastRecording;
}

// The last recording's bytes (null before one).
export async function recordingBytes() {
  return lastRecording === null ? null : Array.from(new Uint8Array(await lastRecording.arrayBuffer()));
}

// --- The text screens ------------------------------------------------------

// A text screen: shows its grid whenever the grid changes, with the cell
// under the cursor in a span of its own (class "cursor") while the cursor
// is shown.
export class TextScreen {
  constructor(element) {
    this.element = element;
    // Whether the cursor is drawn (where typing appears).
    this.showCursor = false;
    this.grid = new TextGrid((cursorOnly) => {
      if (!cursorOnly || this.showCursor) this.render();
    });
    this.render();
  }

  clear() {
    this.grid.clear();
  }
  moveTo(column, row) {
    this.grid.moveTo(column, row);
  }
  write(text) {
    this.grid.write(text);
  }
  text() {
    return this.grid.text();
  }

  render() {
    if (!this.showCursor) {
      this.element.textContent = this.grid.text();
      return;
    }
    // All 25 rows, the cell under the cursor in a span of its own.
    const { before, under, after } = this.grid.splitAtCursor();
    const cursor = document.createElement('span');
    cursor.className = 'cursor';
    cursor.textContent = under;
    this.element.replaceChildren(before, cursor, after);
  }
}

// --- The screen's words ------------------------------------------------------

// What the picture shows, as words a screen reader reads (neither is
// shown: the picture shows them): #screen-text holds the current screen's
// text, one element a screen row, in reading order; #screen-news, a
// polite live region (a log), gets each new screen's words as the program
// says them, so that they are read out while the keyboard stays on the
// picture. The program gives only what changed, so nothing is said twice.
const screenText = document.getElementById('screen-text');
const screenNews = document.getElementById('screen-news');
// The news kept for reading back: the last few screens' words. Older ones
// go (a log's removals are not read out).
const NEWS_KEPT = 8;

// One element a line of `text`, the blank rows left out (a screen reader
// would read each as "blank").
function lineElements(text) {
  return text.split('\n').filter((line) => line.trim() !== '').map((line) => {
    const element = document.createElement('p');
    element.textContent = line;
    return element;
  });
}

// The screen's whole text, rows joined by "\n", in place of the last.
export function showScreenText(text) {
  screenText.replaceChildren(...lineElements(String(text)));
}

// Reads out `text` (one or more lines): a new screen's words, the sky's
// description, a date or a name as it appears.
export function tellScreenNews(text) {
  tellNews(screenNews, text);
}

// Reads out `text` in the live region `region` as one item, the oldest
// items going past NEWS_KEPT; the setup console's region is told so too.
export function tellNews(region, text) {
  const lines = lineElements(String(text));
  if (lines.length === 0) return;
  const item = document.createElement('div');
  item.append(...lines);
  region.append(item);
  while (region.childElementCount > NEWS_KEPT) region.firstElementChild.remove();
}

// A new run: no words until its program gives them.
export function forgetScreenWords() {
  screenText.replaceChildren();
  screenNews.replaceChildren();
}
