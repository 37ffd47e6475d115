// The text grid: the 80 × 25 cells of a PC's text mode, written as the
// programs write their text (the planetarium's stops before its picture is
// up, the setup program's whole dialog). It holds the characters and the
// cursor only; screen.js shows a grid on the page (TextScreen). No DOM here, so
// that node's tests import it as the page does.
//
// Rows and columns count from 1, as the programs' textGoto gives them.

export const COLUMNS = 80;
export const ROWS = 25;

export class TextGrid {
  // `onChange(cursorOnly)` is called after every change: cursorOnly when
  // only the cursor moved.
  constructor(onChange = () => {}) {
    this.onChange = onChange;
    this.empty();
  }

  empty() {
    // Each row as its characters up to the last one written.
    this.rows = [];
    for (let r = 0; r < ROWS; ++r) this.rows.push([]);
    this.column = 1;
    this.row = 1;
  }

  clear() {
    this.empty();
    this.onChange(false);
  }

  // The cursor to (column, row), kept on the screen.
  moveTo(column, row) {
    this.column = Math.max(1, Math.min(COLUMNS, column));
    this.row = Math.max(1, Math.min(ROWS, row));
    this.onChange(true);
  }

  // Writes at the cursor: "\n" starts the next line, "\r" goes back to
  // its start, "\b" one column back (not past the first); a character in
  // the last column moves the cursor to the next line, and a new line
  // below the last row scrolls the screen up by one.
  write(text) {
    for (const ch of text) {
      if (ch === '\n') {
        this.column = 1;
        this.newLine();
      } else if (ch === '\r') {
        this.column = 1;
      } else if (ch === '\b') {
        if (this.column > 1) --this.column;
      } else {
        const line = this.rows[this.row - 1];
        while (line.length < this.column - 1) line.push(' ');
        line[this.column - 1] = ch;
        if (++this.column > COLUMNS) {
          this.column = 1;
          this.newLine();
        }
      }
    }
    this.onChange(false);
  }

  newLine() {
    if (this.row < ROWS) {
      ++this.row;
    } else {
      this.rows.shift();
      this.rows.push([]);
    }
  }

  // Every row as a string (without the blanks after its last character).
  lines() {
    return this.rows.map((r) => r.join(''));
  }

  // The screen's text up to its last written row, rows joined by "\n".
  text() {
    const lines = this.lines();
    let last = lines.length;
    while (last > 0 && this.rows[last - 1].length === 0) --last;
    return lines.slice(0, last).join('\n');
  }

  // The screen split at the cursor, for showing the cell under it apart:
  // the text before it (all rows above and the row's start), the cell's
  // character (a blank where nothing is written) and all the text after.
  splitAtCursor() {
    const lines = this.lines();
    const line = lines[this.row - 1].padEnd(this.column, ' ');
    return {
      before: lines.slice(0, this.row - 1).concat([line.slice(0, this.column - 1)]).join('\n'),
      under: line[this.column - 1],
      after: line.slice(this.column) + '\n' + lines.slice(this.row).join('\n'),
    };
  }
}
