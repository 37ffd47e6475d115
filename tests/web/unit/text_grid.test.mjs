// The text grid of the page's text screens (web/text-grid.js): writing,
// the control characters, wrapping at the 80th column, scrolling below the
// 25th row, the cursor and its moves.
import { test } from 'node:test';
import assert from 'node:assert';
import { siteModule } from './site.mjs';

const { TextGrid, COLUMNS, ROWS } = await siteModule('text-grid.js');

// The grid after writing each text of `writes` in turn.
function written(...writes) {
  const grid = new TextGrid();
  for (const text of writes) grid.write(text);
  return grid;
}

test('the screen is 80 columns by 25 rows', () => {
  assert.strictEqual(COLUMNS, 80);
  assert.strictEqual(ROWS, 25);
});

test('writing: characters, new lines, carriage returns and backspaces', () => {
  const cases = [
    { what: 'plain text', writes: ['Latitude'], text: 'Latitude', cursor: [9, 1] },
    { what: 'a new line starts the next row at its start', writes: ['ab\ncd'], text: 'ab\ncd', cursor: [3, 2] },
    { what: 'a carriage return overwrites the row from its start', writes: ['abcd\rxy'], text: 'xycd', cursor: [3, 1] },
    { what: 'a backspace goes back one column without erasing', writes: ['abc\b'], text: 'abc', cursor: [3, 1] },
    { what: 'the echo of a taken-back character erases it', writes: ['12', '\b \b'], text: '1 ', cursor: [2, 1] },
    { what: 'a backspace stops at the first column', writes: ['\b\b\bz'], text: 'z', cursor: [2, 1] },
    { what: 'empty rows between written ones are kept', writes: ['a\n\n\nb'], text: 'a\n\n\nb', cursor: [2, 4] },
    { what: 'empty rows after the last written one are not', writes: ['a\n\n\n'], text: 'a', cursor: [1, 4] },
    {
      what: 'the 80th column\'s character moves the cursor to the next row',
      writes: ['x'.repeat(80)], text: 'x'.repeat(80), cursor: [1, 2],
    },
    {
      what: 'the 81st character goes to the next row',
      writes: ['x'.repeat(80) + 'y'], text: 'x'.repeat(80) + '\ny', cursor: [2, 2],
    },
  ];
  for (const c of cases) {
    const grid = written(...c.writes);
    assert.strictEqual(grid.text(), c.text, c.what);
    assert.deepStrictEqual([grid.column, grid.row], c.cursor, c.what + ': cursor');
  }
});

test('a new line below the 25th row scrolls the screen up by one', () => {
  const lines = Array.from({ length: 27 }, (_, i) => 'line ' + (i + 1));
  const grid = written(lines.join('\n'));
  assert.strictEqual(grid.text(), lines.slice(2).join('\n'));
  assert.deepStrictEqual([grid.column, grid.row], ['line 27'.length + 1, 25]);
  // A full last row scrolls too.
  const full = written('top\n' + '\n'.repeat(23) + 'z'.repeat(80));
  assert.deepStrictEqual(full.lines()[0], '');
  assert.deepStrictEqual(full.lines()[23], 'z'.repeat(80));
  assert.deepStrictEqual([full.column, full.row], [1, 25]);
});

test('moves: the cursor stays on the screen, and writing there fills the gap with blanks', () => {
  const cases = [
    { to: [10, 3], at: [10, 3] },
    { to: [0, 0], at: [1, 1] },
    { to: [81, 26], at: [80, 25] },
    { to: [-5, 12], at: [1, 12] },
  ];
  for (const c of cases) {
    const grid = new TextGrid();
    grid.moveTo(...c.to);
    assert.deepStrictEqual([grid.column, grid.row], c.at, 'moveTo(' + c.to + ')');
  }
  const grid = written('ab');
  grid.moveTo(5, 2);
  grid.write('c');
  grid.moveTo(2, 1);
  grid.write('X');
  assert.strictEqual(grid.text(), 'aX\n    c');
});

test('clearing empties the screen and puts the cursor home', () => {
  const grid = written('some\ntext');
  grid.clear();
  assert.strictEqual(grid.text(), '');
  assert.deepStrictEqual([grid.column, grid.row], [1, 1]);
});

test('the screen split at the cursor: the cell under it apart, a blank where none is written', () => {
  const grid = written('one\ntwo');
  grid.moveTo(2, 1);
  assert.deepStrictEqual(grid.splitAtCursor(), { before: 'o', under: 'n', after: 'e\ntwo' + '\n'.repeat(23) });
  grid.moveTo(6, 2);
  const split = grid.splitAtCursor();
  assert.deepStrictEqual([split.before, split.under], ['one\ntwo  ', ' ']);
  assert.strictEqual(split.after.split('\n').length, 25 - 2 + 1);
});

test('every change is told, a move as the cursor\'s only', () => {
  const told = [];
  const grid = new TextGrid((cursorOnly) => told.push(cursorOnly));
  grid.write('a');
  grid.moveTo(3, 3);
  grid.clear();
  assert.deepStrictEqual(told, [false, true, false]);
});
