// The text screen on the terminal the program was started from.
//
// Columns and rows count from 1 on an 80 × 25 screen. When standard output
// is a terminal the cursor, the window and clearing use ANSI sequences;
// otherwise (a pipe or a file) nothing but the text itself is written, a
// line being ended wherever the program moves to another row, so the setup
// program can be driven through a pipe and its output read line by line.
// Keys and lines are read from standard input.
#pragma once

#include <deque>
#include <string>

struct Terminal {
  bool ansi = false;                               // standard output is a terminal
  bool keyboard = false;                           // standard input is a terminal
  bool rawKeys = false;                            // the keyboard is in single-key mode now
  int column = 1, row = 1;                         // the cursor, screen coordinates
  int left = 1, top = 1, right = 80, bottom = 25;  // the output window
  // The rows of the PC's 25-row text screen this terminal shows: all 25,
  // or as many as a smaller terminal has.
  int shownRows = 25;
  int terminalRows = 0;  // the terminal's own height, 0 when not known
  // The status line (SetStatusLine) and the terminal row it takes, 0
  // until one is shown: the row under the PC's screen, or the terminal's
  // last when it has no more than 25, the PC's screen then one row
  // shorter (one that does not tell its height is taken as taller). While it is taken the scrolling
  // region stays above it.
  std::string status;
  int statusRow = 0;
  bool scrollRegionSet = false;  // a scrolling region is in force
  bool lineOpen = false;         // plain output: text written since the last line end
  std::deque<int> keys;          // key codes read ahead (0 and a scan code)
  // Standard input is read in blocks of what is ready; these bytes came
  // with the last block and are not yet taken.
  unsigned char input[4096];
  int inputStart = 0, inputEnd = 0;
  int writeError = 0;  // errno of the first failed write to standard output
};

// Looks at standard input and output; writes nothing.
Terminal OpenTerminal();
// Puts the keyboard back into line mode if single keys were being read.
void CloseTerminal(Terminal& terminal);

// The output window in screen coordinates (clamped to the screen); the
// cursor goes to its top left corner.
void TerminalWindow(Terminal& terminal, int left, int top, int right, int bottom);
// The same, but only when the bounds differ from the current window (the
// device core keeps the bounds; the hosts pass them on at every call).
void TerminalFollowWindow(Terminal& terminal, int left, int top, int right, int bottom);
// Clears the window and puts the cursor at its top left corner.
void TerminalClear(Terminal& terminal);
// Moves the cursor to a column and row of the window (from 1); a position
// outside the window is ignored.
void TerminalGoto(Terminal& terminal, int column, int row);
// Every write is flushed at once; a failed one (a full disk, a closed
// pipe or output) leaves its errno in `writeError` for the caller to check.
// Writes text at the cursor: "\n" goes to the start of the next row, text
// wraps at the window's right edge, and the window scrolls at its bottom.
void TerminalWrite(Terminal& terminal, const std::string& text);
// Shows `text` as the status line (cut at 80 columns), "" blanks it; a
// terminal too small for a row of its own (and plain output) shows none.
void TerminalStatus(Terminal& terminal, const std::string& text);
// Reads one line from standard input (without its end, echoed by the
// terminal when there is one, at most kTerminalLineLength characters);
// false at the end of input.
bool TerminalReadLine(Terminal& terminal, std::string& line);

// The next key code from standard input: characters as bytes, Enter 13
// (for "\n" or "\r"), Backspace 8, cursor and function keys of the terminal
// as 0 followed by the PC scan code. -1 when `wait` is false and no key is
// ready; -2 at the end of input.
int TerminalReadKey(Terminal& terminal, bool wait);
