#include "hosts/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "device/console.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
// After an Escape byte, how long to wait for the rest of a terminal's key
// sequence before taking it as the Escape key itself.
constexpr int kEscapeSequenceMs = 40;
// The byte terminals send for the Backspace key (DEL).
constexpr int kDeleteByte = 127;

// The keyboard's line mode, kept so that it is put back however the
// program ends.
struct termios savedMode;
bool savedModeValid = false;

void RestoreKeyboard() {
  if (savedModeValid) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
}

// What puts the terminal back when a signal ends the program (Ctrl+C, the
// terminal closed, a kill) while it holds a scrolling region, the status
// row or single-key mode: kept ready, since a handler may only write(2)
// and tcsetattr(3). The whole height becomes the scrolling region again
// and the status row blank, the cursor stays where the program left it,
// and the shell's prompt (or the launcher's line) comes on the next line,
// also when the program held nothing but a question's prompt. Ctrl+Z puts
// the terminal back the same way for the shell, and takes it again when
// the program is continued: the scrolling region, the status line and
// single-key mode as they were.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];
struct sigaction programsActions[kEndingSignalCount];
struct sigaction programsSuspendAction;
bool endingSignalsTaken = false;
char restoreText[64];
volatile sig_atomic_t restoreLength = 0;
char resumeText[256];
volatile sig_atomic_t resumeLength = 0;
// The keyboard's single-key mode, to be set again after a suspension.
struct termios rawMode;
volatile sig_atomic_t rawModeInForce = 0;

void WriteFromHandler(const char* text, sig_atomic_t length) {
  if (length <= 0) return;
  const ssize_t written = write(STDOUT_FILENO, text, static_cast<size_t>(length));
  (void)written;  // nothing more can be done for a terminal that is gone
}

void EndBySignal(int number) {
  WriteFromHandler(restoreText, restoreLength);
  if (savedModeValid) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  // Ends as the signal would have ended it, with the same status.
  signal(number, SIG_DFL);
  raise(number);
}

void SuspendBySignal(int number) {
  const int savedErrno = errno;
  WriteFromHandler(restoreText, restoreLength);
  if (savedModeValid) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  // Stops as the signal would have stopped it, here, until continued.
  struct sigaction ours {};
  sigaction(number, nullptr, &ours);
  signal(number, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(number);
  sigaction(number, &ours, nullptr);
  WriteFromHandler(resumeText, resumeLength);
  if (rawModeInForce) tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);
  errno = savedErrno;
}

// Takes the ending signals and Ctrl+Z's whose action is still the default
// (a program started with them ignored, as by nohup, keeps them ignored),
// or gives them back.
void TakeEndingSignals(bool take) {
  if (take == endingSignalsTaken) return;
  auto takeOne = [take](int number, struct sigaction& programs, void (*handler)(int)) {
    if (take) {
      struct sigaction ours {};
      ours.sa_handler = handler;
      sigemptyset(&ours.sa_mask);
      sigaction(number, nullptr, &programs);
      if (programs.sa_handler == SIG_DFL) sigaction(number, &ours, nullptr);
    } else if (programs.sa_handler == SIG_DFL) {
      sigaction(number, &programs, nullptr);
    }
  };
  for (size_t i = 0; i < kEndingSignalCount; ++i) {
    takeOne(kEndingSignals[i], programsActions[i], EndBySignal);
  }
  takeOne(SIGTSTP, programsSuspendAction, SuspendBySignal);
  endingSignalsTaken = take;
}

// Keeps a text for a handler, or none where it does not fit.
void KeepHandlerText(const std::string& text, char* buffer, size_t size,
                     volatile sig_atomic_t& length) {
  length = 0;
  if (text.size() > size) return;
  std::memcpy(buffer, text.data(), text.size());
  length = static_cast<sig_atomic_t>(text.size());
}

// Keeps the texts of the handlers for the terminal as it now stands.
void KeepRestoreText(const Terminal& t) {
  const std::string saveCursor =
                        "\x1b"
                        "7",
                    restoreCursor =
                        "\x1b"
                        "8";
  std::string restore, resume;
  if (t.ansi && t.scrollRegionSet) {
    restore += saveCursor + "\x1b[r" + restoreCursor;
    resume += saveCursor + "\x1b[" + std::to_string(t.top) + ";" +
              std::to_string(std::min(t.bottom, t.shownRows)) + "r" + restoreCursor;
  }
  if (t.ansi && t.statusRow != 0) {
    const std::string row = "\x1b[" + std::to_string(t.statusRow) + ";1H";
    restore += saveCursor + row + "\x1b[K" + restoreCursor;
    resume += saveCursor + row + (t.status.empty() ? "" : "\x1b[7m" + t.status + "\x1b[m") +
              "\x1b[K" + restoreCursor;
  }
  // Nothing is taken while the terminal holds nothing and its cursor
  // stands at the start of a row: a program whose window reads the keys
  // (vdome) then keeps its own handling of Ctrl+C, which ends it cleanly.
  if (!restore.empty() || t.rawKeys || (t.ansi && t.column > 1)) restore += "\r\n";
  KeepHandlerText(restore, restoreText, sizeof restoreText, restoreLength);
  KeepHandlerText(resume, resumeText, sizeof resumeText, resumeLength);
  rawModeInForce = t.rawKeys ? 1 : 0;
  TakeEndingSignals(restoreLength > 0);
}

void Emit(const std::string& text) {
  fwrite(text.data(), 1, text.size(), stdout);
}

void Flush(Terminal& t) {
  if (std::fflush(stdout) != 0 && t.writeError == 0) t.writeError = errno != 0 ? errno : EIO;
  KeepRestoreText(t);
}

void EmitGoto(int column, int row) {
  Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

bool FullScreen(const Terminal& t) {
  return t.left == 1 && t.top == 1 && t.right == kScreenColumns && t.bottom == kScreenRows;
}

// The last row of the window that the terminal shows.
int ShownBottom(const Terminal& t) {
  return std::min(t.bottom, t.shownRows);
}

// The window's rows as the scrolling region (the terminal then homes the
// cursor; the caller puts it back).
void EmitScrollRegion(Terminal& t) {
  Emit("\x1b[" + std::to_string(t.top) + ";" + std::to_string(ShownBottom(t)) + "r");
  t.scrollRegionSet = true;
}

// The status line in reverse video, the rest of its row blank.
void DrawStatus(const Terminal& t) {
  if (t.statusRow == 0) return;
  EmitGoto(1, t.statusRow);
  if (!t.status.empty()) Emit("\x1b[7m" + t.status + "\x1b[m");
  Emit("\x1b[K");
}

void SetKeyboardRaw(Terminal& t, bool raw) {
  if (!t.keyboard || t.rawKeys == raw) return;
  if (raw) {
    struct termios mode;
    if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
    if (!savedModeValid) {
      savedMode = mode;
      savedModeValid = true;
      std::atexit(RestoreKeyboard);
    }
    mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    rawMode = mode;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  } else {
    RestoreKeyboard();
  }
  t.rawKeys = raw;
  KeepRestoreText(t);
}

// One byte of standard input: 0..255, -1 when none came within
// `timeoutMs` (negative waits for ever), kInputEnded at the end of input.
// Bytes are taken from the block last read; a new block is whatever is
// ready, so a line typed or piped alone is handed on at once.
int ReadByte(Terminal& t, int timeoutMs) {
  if (t.inputStart < t.inputEnd) return t.input[t.inputStart++];
  struct pollfd fd {
    STDIN_FILENO, POLLIN, 0
  };
  for (;;) {
    int ready = poll(&fd, 1, timeoutMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return kInputEnded;
    }
    if (ready == 0) return -1;
    ssize_t got = read(STDIN_FILENO, t.input, sizeof t.input);
    if (got > 0) {
      t.inputStart = 1;
      t.inputEnd = static_cast<int>(got);
      return t.input[0];
    }
    if (got < 0 && errno == EINTR) continue;
    return kInputEnded;
  }
}

void NewLine(Terminal& t) {
  if (!t.ansi) {
    Emit("\n");
    t.lineOpen = false;
    t.column = t.left;
    if (t.row < t.bottom) ++t.row;
    return;
  }
  const int bottom = std::min(t.bottom, t.shownRows);
  if (t.row < bottom) {
    ++t.row;
  } else {
    // A line feed on the bottom margin scrolls the window's rows, and only
    // those: on a taller terminal the PC's screen still ends at row 25.
    EmitScrollRegion(t);
    EmitGoto(1, bottom);
    Emit("\n");
  }
  t.column = t.left;
  EmitGoto(t.column, t.row);
}

// The scan code for a terminal key sequence after "ESC [" or "ESC O"
// (`final` its last byte, `number` the decimal parameter if any), 0 if it
// is no key of the PC keyboard.
int ScanCodeOf(char final, int number) {
  switch (final) {
    case 'A':
      return kScanUp;
    case 'B':
      return kScanDown;
    case 'C':
      return kScanRight;
    case 'D':
      return kScanLeft;
    case 'H':
      return kScanHome;
    case 'F':
      return kScanEnd;
    case 'P':
      return kScanF1;  // F1..F4 as "ESC O P" .. "ESC O S"
    case 'Q':
      return kScanF1 + 1;
    case 'R':
      return kScanF1 + 2;
    case 'S':
      return kScanF1 + 3;
    case '~':
      switch (number) {
        case 1:
        case 7:
          return kScanHome;
        case 4:
        case 8:
          return kScanEnd;
        case 2:
          return kScanIns;
        case 3:
          return kScanDel;
        case 5:
          return kScanPgUp;
        case 6:
          return kScanPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
          return kScanF1 + (number - 11);  // F1..F5
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
          return kScanF1 + 5 + (number - 17);  // F6..F10
        default:
          return 0;
      }
    default:
      return 0;
  }
}

// Reads the rest of an escape sequence; queues the key it stands for.
void ReadEscape(Terminal& t) {
  int second = ReadByte(t, kEscapeSequenceMs);
  if (second != '[' && second != 'O') {
    t.keys.push_back(kKeyEscape);
    if (second >= 0) t.keys.push_back(second == kDeleteByte ? kKeyBackspace : second);
    return;
  }
  int number = 0;
  for (;;) {
    int byte = ReadByte(t, kEscapeSequenceMs);
    if (byte < 0) return;  // a broken sequence is dropped
    if (byte >= '0' && byte <= '9') {
      number = number * 10 + (byte - '0');
      continue;
    }
    if (byte == ';') continue;  // modifiers are not told apart
    int scan = ScanCodeOf(static_cast<char>(byte), number);
    if (scan != 0) {
      t.keys.push_back(0);
      t.keys.push_back(scan);
    }
    return;
  }
}

}  // namespace

Terminal OpenTerminal() {
  Terminal t;
  const char* term = std::getenv("TERM");
  t.ansi = isatty(STDOUT_FILENO) == 1 && !(term != nullptr && std::strcmp(term, "dumb") == 0);
  t.keyboard = isatty(STDIN_FILENO) == 1;
  struct winsize size {};
  if (t.ansi && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
    t.shownRows = std::min<int>(kScreenRows, size.ws_row);
    t.terminalRows = size.ws_row;
  }
  return t;
}

void CloseTerminal(Terminal& t) {
  SetKeyboardRaw(t, false);
  if (t.ansi && (!FullScreen(t) || t.scrollRegionSet)) {
    Emit("\x1b[r");
    EmitGoto(t.column, t.row);
  }
  Flush(t);
  restoreLength = 0;
  resumeLength = 0;
  rawModeInForce = 0;
  TakeEndingSignals(false);
}

void TerminalWindow(Terminal& t, int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;  // an impossible window leaves the old one, as on the PC
  }
  t.left = left;
  t.top = top;
  t.right = right;
  t.bottom = bottom;
  if (t.ansi) {
    if (FullScreen(t) && t.statusRow == 0) {
      Emit("\x1b[r");
      t.scrollRegionSet = false;
    } else {
      EmitScrollRegion(t);
    }
  }
  TerminalGoto(t, 1, 1);
  Flush(t);
}

void TerminalFollowWindow(Terminal& t, int left, int top, int right, int bottom) {
  if (left != t.left || top != t.top || right != t.right || bottom != t.bottom) {
    TerminalWindow(t, left, top, right, bottom);
  }
}

void TerminalClear(Terminal& t) {
  if (t.ansi) {
    if (FullScreen(t)) {
      Emit("\x1b[2J");
      DrawStatus(t);
    } else {
      const std::string blank(static_cast<size_t>(t.right - t.left + 1), ' ');
      for (int row = t.top; row <= t.bottom; ++row) {
        EmitGoto(t.left, row);
        Emit(blank);
      }
    }
    t.column = t.left;
    t.row = t.top;
    EmitGoto(t.column, t.row);
  } else {
    if (t.lineOpen) Emit("\n");
    t.lineOpen = false;
    t.column = t.left;
    t.row = t.top;
  }
  Flush(t);
}

void TerminalGoto(Terminal& t, int column, int row) {
  int screenColumn = t.left + column - 1;
  int screenRow = t.top + row - 1;
  if (column < 1 || row < 1 || screenColumn > t.right || screenRow > t.bottom) return;
  if (t.ansi) {
    EmitGoto(screenColumn, screenRow);
  } else if (screenRow != t.row && t.lineOpen) {
    // Plain output keeps rows apart as lines.
    Emit("\n");
    t.lineOpen = false;
  }
  t.column = screenColumn;
  t.row = screenRow;
}

void TerminalWrite(Terminal& t, const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      NewLine(t);
    } else if (c == '\r') {
      t.column = t.left;
      if (t.ansi) EmitGoto(t.column, t.row);
    } else {
      fputc(c, stdout);
      t.lineOpen = true;
      ++t.column;
      if (t.column > t.right) {
        if (t.ansi) {
          NewLine(t);
        } else {
          t.column = t.right;  // plain lines are not broken
        }
      }
    }
  }
  Flush(t);
}

void TerminalStatus(Terminal& t, const std::string& text) {
  if (!t.ansi) return;
  if (t.statusRow == 0) {
    if (text.empty()) return;
    // A terminal that does not tell its height is taken to be as tall as
    // the PC's screen and more, as everywhere else.
    if (t.terminalRows > kScreenRows || t.terminalRows == 0) {
      t.statusRow = kScreenRows + 1;
    } else if (t.terminalRows > 1) {
      t.statusRow = t.terminalRows;
      t.shownRows = std::min(t.shownRows, t.terminalRows - 1);
      if (t.row > ShownBottom(t)) t.row = ShownBottom(t);
    } else {
      return;
    }
    EmitScrollRegion(t);
  }
  t.status = text.substr(0, kScreenColumns);
  DrawStatus(t);
  EmitGoto(t.column, t.row);
  Flush(t);
}

bool TerminalReadLine(Terminal& t, std::string& line) {
  SetKeyboardRaw(t, false);
  Flush(t);
  line.clear();
  // Keys read ahead belong to the line.
  bool any = false;
  bool ended = false;
  while (!t.keys.empty() && !ended) {
    int key = t.keys.front();
    t.keys.pop_front();
    any = true;
    if (key == kKeyEnter) {
      ended = true;
    } else if (key > 0 && line.size() < kTerminalLineLength) {
      line.push_back(static_cast<char>(key));
    }
  }
  while (!ended) {
    int byte = ReadByte(t, -1);
    if (byte == kInputEnded) {
      if (!any) return false;
      break;
    }
    any = true;
    if (byte == '\n') break;
    if (byte != '\r' && line.size() < kTerminalLineLength) line.push_back(static_cast<char>(byte));
  }
  // The terminal echoed the line and its end; plain output ends the line
  // the prompt was written on, so answers and questions stay apart.
  // (On the shown window's last row the echoed line end scrolled it.)
  if (t.ansi) {
    if (t.row < ShownBottom(t)) ++t.row;
    t.column = t.left;
    EmitGoto(t.column, t.row);
  } else if (t.lineOpen) {
    Emit("\n");
    t.lineOpen = false;
    t.column = t.left;
    if (t.row < t.bottom) ++t.row;
  }
  Flush(t);
  return true;
}

int TerminalReadKey(Terminal& t, bool wait) {
  if (t.keys.empty()) {
    Flush(t);
    SetKeyboardRaw(t, true);
    int byte = ReadByte(t, wait ? -1 : 0);
    if (byte < 0) return byte;
    if (byte == kKeyEscape && t.keyboard) {
      ReadEscape(t);
    } else if (byte == '\r') {
      t.keys.push_back(kKeyEnter);
      // "\r\n" from a file or a pipe is one Enter.
      if (!t.keyboard) {
        int next = ReadByte(t, 0);
        if (next >= 0 && next != '\n') t.keys.push_back(next);
      }
    } else if (byte == '\n') {
      t.keys.push_back(kKeyEnter);
    } else if (byte == kDeleteByte) {
      t.keys.push_back(kKeyBackspace);
    } else {
      t.keys.push_back(byte);
    }
    if (t.keys.empty()) return wait ? TerminalReadKey(t, wait) : -1;
  }
  int key = t.keys.front();
  t.keys.pop_front();
  return key;
}
