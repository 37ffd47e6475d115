// A text screen on the page: a <pre> element that shows a text grid
// (text-grid.js) whenever the grid changes, with the cell under the cursor
// in a span of its own (class "cursor") while the cursor is shown.
import { TextGrid } from './text-grid.js';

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
