// The screens: the programs' page (RGBA at its own size, 640 × 350 for
// EGA) shown in the display canvas at 4:3 with sharp pixels and black
// bars, the Screenshot button's picture and the pictures the tests read;
// and the text screens, <pre> elements that show a text grid
// (text-grid.js): the planetarium's (#textscreen, shown until its first
// page) and the setup console's; and the screen's words for screen
// readers, which the planetarium's host gives as the picture changes.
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
  const lines = lineElements(String(text));
  if (lines.length === 0) return;
  const item = document.createElement('div');
  item.append(...lines);
  screenNews.append(item);
  while (screenNews.childElementCount > NEWS_KEPT) screenNews.firstElementChild.remove();
}

// A new run: no words until its program gives them.
export function forgetScreenWords() {
  screenText.replaceChildren();
  screenNews.replaceChildren();
}
