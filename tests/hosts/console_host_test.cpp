// The console host as the setup program uses it: through a pipe it writes
// plain lines and reads lines and keys from standard input; on a terminal
// it positions and clears with ANSI sequences. The window device is the
// same console until its window opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "hosts/hosts.h"

namespace {

using MakeDevice = DevicePtr (*)();

// The devices whose text screen is the terminal: the console, and the
// window device while it has no window.
struct TerminalDevice {
  const char* name;
  MakeDevice make;
};
const TerminalDevice kTerminalDevices[] = {
    {"console", CreateConsoleDevice}, {"window device without its window", CreateWindowDevice}};

// Runs `body` on a fresh device in a child process; the child's exit (or
// a ProgramStop) is written as "stop CODE" and is its exit status.
void RunConsoleChild(void (*body)(Device&), MakeDevice make = CreateConsoleDevice) {
  alarm(20);                   // a child that waits for ever is ended
  setenv("TERM", "xterm", 1);  // whatever terminal type the tests run under
  int code = 0;
  try {
    DevicePtr device = make();
    body(*device);
    std::fflush(stdout);
  } catch (const ProgramStop& stop) {
    code = stop.exitCode;
  }
  std::printf("stop %d\n", code);
  std::fflush(stdout);
  _exit(code);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  return text;
}

// Standard input and output are pipes; `input` is all there is to read.
std::string RunThroughPipes(const std::string& input, void (*body)(Device&),
                            MakeDevice make = CreateConsoleDevice) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "no pipes";
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    RunConsoleChild(body, make);
  }
  close(in[0]);
  close(out[1]);
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return "";
  close(in[1]);
  std::string text = ReadAll(out[0]);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return text;
}

// A child on a terminal of its own. The test keeps the terminal's other
// end open, so the child's last lines stay readable after it has gone,
// and reads until the child's "stop" line: the end is the event itself,
// never a closed terminal seen before its last output arrived.
struct TerminalChild {
  pid_t pid = -1;
  int master = -1;
  int slave = -1;
};

TerminalChild StartOnTerminal(void (*body)(Device&), MakeDevice make = CreateConsoleDevice,
                              unsigned short rows = 25) {
  TerminalChild child;
  struct winsize size {};
  size.ws_row = rows;
  size.ws_col = 80;
  if (openpty(&child.master, &child.slave, nullptr, nullptr, &size) != 0) return child;
  std::fflush(stdout);
  child.pid = fork();
  if (child.pid == 0) {
    close(child.master);
    if (login_tty(child.slave) != 0) _exit(125);
    RunConsoleChild(body, make);
  }
  return child;
}

// What the child writes, up to `until` (and the rest of its line when
// `wholeLine`); also ends when the child is gone and its output drained (its
// alarm ends a child that waits for ever).
std::string ReadFromTerminal(TerminalChild& child, const std::string& until,
                             bool wholeLine = false) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const size_t found = text.find(until);
    if (found != std::string::npos && (!wholeLine || text.find('\n', found) != std::string::npos)) {
      return text;
    }
    struct pollfd fd {
      child.master, POLLIN, 0
    };
    const int ready = poll(&fd, 1, 100);
    if (ready > 0) {
      const ssize_t got = read(child.master, buffer, sizeof buffer);
      if (got > 0) {
        text.append(buffer, static_cast<size_t>(got));
        continue;
      }
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return text;
    }
    if (ready < 0 && errno == EINTR) continue;
    int status = 0;
    if (ready == 0 && waitpid(child.pid, &status, WNOHANG) == child.pid) {
      child.pid = -1;
      // Whatever it wrote before it ended is still in the terminal.
      while (poll(&fd, 1, 0) > 0) {
        const ssize_t got = read(child.master, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
      }
      return text + "[ended with status " + std::to_string(status) + "]";
    }
  }
}

// Waits for the child's stop line and its end; returns all it wrote.
std::string FinishOnTerminal(TerminalChild& child, std::string text = "") {
  if (child.pid < 0) return "no terminal";
  text += ReadFromTerminal(child, "stop ", true);
  close(child.master);
  close(child.slave);
  if (child.pid > 0) waitpid(child.pid, nullptr, 0);
  return text;
}

void AskTwoQuestions(Device& device) {
  ClrScr(device);
  GotoXY(device, 10, 3);
  WriteText(device, "Name: ");
  std::string name, latitude, rest;
  ReadLine(device, name);
  WriteLine(device, "Hello " + name);
  GotoXY(device, 1, 5);
  WriteText(device, "Latitude: ");
  ReadLine(device, latitude);
  WriteLine(device, "[" + latitude + "]");
  WriteLine(device, "key " + std::to_string(ReadKey(device)));
  WriteLine(device, ReadLine(device, rest) ? "more" : "end");
  ReadKey(device);  // nothing left: the program ends
  WriteLine(device, "not reached");
}

TEST(ConsoleHost, ThroughPipesWritesPlainLinesAndReadsLinesAndKeys) {
  for (const TerminalDevice& d : kTerminalDevices) {
    // A DOS line end, a Unix one, then a single key and the end of input.
    const std::string out = RunThroughPipes("Ada\r\n-33.5\nq", AskTwoQuestions, d.make);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << d.name << ": no ANSI sequences in a pipe";
    // Each question's line ends when the answer is read, so the prompts
    // stay on lines of their own.
    EXPECT_EQ(out, "Name: \nHello Ada\nLatitude: \n[-33.5]\nkey 113\nend\nstop 0\n") << d.name;
  }
}

void WriteAndReadAKey(Device& device) {
  WriteLine(device, "a line nobody sees");
  ReadKey(device);
}

// Output that cannot be written (a full disk, closed output) stops the
// program with the disk write error at the write, before it waits for a
// key that nobody will press.
TEST(ConsoleHost, OutputThatCannotBeWrittenStopsWithTheWriteError) {
  for (const TerminalDevice& d : kTerminalDevices) {
    for (const bool closed : {false, true}) {
      std::fflush(stdout);
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        dup2(open("/dev/zero", O_RDONLY), 0);  // keys without end
        if (closed) {
          close(1);
        } else {
          dup2(open("/dev/full", O_WRONLY), 1);
        }
        RunConsoleChild(WriteAndReadAKey, d.make);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << d.name << ": ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 101) << d.name << (closed ? ", closed output" : ", full");
    }
  }
}

void WriteAtPlaces(Device& device) {
  ClrScr(device);
  GotoXY(device, 10, 3);
  WriteText(device, "here");
  TextWindow(device, 41, 11, 60, 15);
  GotoXY(device, 2, 2);
  WriteText(device, "inside");
}

void ReadLinesAndLookAhead(Device& device) {
  std::string first, second, longLine, last;
  ReadLine(device, first);
  int waiting = -1;
  ioctl(0, FIONREAD, &waiting);
  ReadLine(device, second);
  ReadLine(device, longLine);
  ReadLine(device, last);
  std::printf("first=%s waiting=%d second=%s long=%zu last=%s\n", first.c_str(), waiting,
              second.c_str(), longLine.size(), last.c_str());
}

// Input is read in blocks, not byte by byte: after the first line the rest
// of what was sent has left the pipe, and every line still comes whole. A
// line keeps its first 255 characters, so no answer holds more memory.
TEST(ConsoleHost, ReadsInputInBlocksAndKeepsTheStartOfALongLine) {
  const std::string out = RunThroughPipes("Ada\nBabbage\n" + std::string(1000, 'x') + "\nlast\n",
                                          ReadLinesAndLookAhead);
  EXPECT_NE(out.find("first=Ada waiting=0 second=Babbage long=255 last=last\n"), std::string::npos)
      << out;
}

TEST(ConsoleHost, OnATerminalPositionsWithAnsiSequences) {
  TerminalChild child = StartOnTerminal(WriteAtPlaces);
  const std::string out = FinishOnTerminal(child);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[3;10Hhere"), std::string::npos) << out;
  // The window's rows become the scrolling region and positions are
  // relative to its corner.
  EXPECT_NE(out.find("\x1b[11;15r"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[12;42Hinside"), std::string::npos) << out;
}

void WriteThirtyLines(Device& device) {
  ClrScr(device);
  for (int i = 1; i <= 30; ++i) WriteLine(device, "line " + std::to_string(i));
}

// The output of `body` on a terminal of `rows` rows.
std::string RunOnTerminal(unsigned short rows, void (*body)(Device&)) {
  TerminalChild child = StartOnTerminal(body, CreateConsoleDevice, rows);
  return FinishOnTerminal(child);
}

// The PC's text screen has 25 rows: on a taller terminal the lines scroll
// within the top 25 rows (nothing is written below them), on a shorter
// one within the rows it has (no line is written over the last one).
TEST(ConsoleHost, OnATerminalLinesScrollWithinTheScreensRows) {
  struct Case {
    unsigned short rows;
    const char* region;
    const char* beyond;  // a position below the rows shown
  };
  for (const Case& c : {Case{40, "\x1b[1;25r", "\x1b[26;"}, Case{24, "\x1b[1;24r", "\x1b[25;"}}) {
    const std::string out = RunOnTerminal(c.rows, WriteThirtyLines);
    EXPECT_NE(out.find(c.region), std::string::npos) << c.rows << " rows: " << out;
    EXPECT_EQ(out.find(c.beyond), std::string::npos) << c.rows << " rows: " << out;
    EXPECT_NE(out.find("line 30"), std::string::npos) << out;
    // The program's end gives the terminal its whole height back.
    EXPECT_NE(out.rfind("\x1b[r"), std::string::npos) << out;
  }
}

void ReadSevenKeyCodes(Device& device) {
  KeyPressed(device);  // the keyboard is in single-key mode from here on
  WriteLine(device, "ready");
  std::string codes;
  for (int i = 0; i < 7; ++i) codes += std::to_string(ReadKey(device)) + " ";
  WriteLine(device, codes);
}

TEST(ConsoleHost, OnATerminalReadsCursorAndFunctionKeysAsScanCodes) {
  for (const TerminalDevice& d : kTerminalDevices) {
    TerminalChild child = StartOnTerminal(ReadSevenKeyCodes, d.make);
    std::string out = ReadFromTerminal(child, "ready");
    // Up, F1 in its two spellings, and Backspace as terminals send it (DEL).
    const std::string keys = "\x1b[A\x1bOP\x1b[11~\x7f";
    ASSERT_EQ(write(child.master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    out = FinishOnTerminal(child, out);
    EXPECT_NE(out.find("0 72 0 59 0 59 8"), std::string::npos) << d.name << ": " << out;
  }
}

// A question in a window with the status line under the screen, as the
// setup asks the zone, waiting for its answer in line or single-key mode.
void AskInAWindowWithTheStatusLine(Device& device) {
  ClrScr(device);
  TextWindow(device, 1, 5, 80, 20);
  SetStatusLine(device, "the hint");
  WriteText(device, "Zone: ");
  std::string answer;
  ReadLine(device, answer);
}
// The setup's first question: the whole screen, no status line yet.
void AskOnTheWholeScreen(Device& device) {
  ClrScr(device);
  WriteText(device, "Card: ");
  std::string answer;
  ReadLine(device, answer);
}
void WaitForAKeyWithTheStatusLine(Device& device) {
  ClrScr(device);
  SetStatusLine(device, "the hint");
  KeyPressed(device);  // single-key mode
  WriteText(device, "Key: ");
  ReadKey(device);
}

// Ctrl+C (or any signal that ends the program) while the setup holds the
// terminal gives the terminal back as the program's own end does: the
// whole height to scroll, the status row blank, the keyboard in line mode
// with its echo; and the program still ends by the signal. What comes
// after (the shell's prompt, the launcher's line) starts a line of its own.
TEST(ConsoleHost, OnATerminalAnInterruptGivesTheTerminalBack) {
  struct Case {
    const char* name;
    void (*body)(Device&);
    const char* prompt;
    bool heldTheTerminal;  // a scrolling region and the status row to give back
  };
  for (const Case& c : {Case{"a line", AskInAWindowWithTheStatusLine, "Zone: ", true},
                        Case{"a key", WaitForAKeyWithTheStatusLine, "Key: ", true},
                        Case{"the whole screen", AskOnTheWholeScreen, "Card: ", false}}) {
    SCOPED_TRACE(c.name);
    TerminalChild child = StartOnTerminal(c.body, CreateConsoleDevice, 30);
    std::string out = ReadFromTerminal(child, c.prompt);
    // The terminal's own interrupt character, as the user's Ctrl+C.
    struct termios mode {};
    ASSERT_EQ(tcgetattr(child.slave, &mode), 0);
    const char interrupt = static_cast<char>(mode.c_cc[VINTR]);
    ASSERT_EQ(write(child.master, &interrupt, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    // Whatever it wrote is still in the terminal, whose end the test holds.
    char buffer[4096];
    struct pollfd fd {
      child.master, POLLIN, 0
    };
    for (ssize_t got; poll(&fd, 1, 0) > 0 && (got = read(child.master, buffer, sizeof buffer)) > 0;)
      out.append(buffer, static_cast<size_t>(got));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    const std::string after = out.substr(out.find(c.prompt));
    if (c.heldTheTerminal) {
      EXPECT_NE(after.find("\x1b[r"), std::string::npos) << after;
      EXPECT_NE(after.find("\x1b[26;1H\x1b[K"), std::string::npos) << after;
    }
    EXPECT_EQ(after.substr(after.size() - std::min<size_t>(after.size(), 2)), "\r\n") << after;
    ASSERT_EQ(tcgetattr(child.slave, &mode), 0);
    EXPECT_TRUE((mode.c_lflag & ICANON) && (mode.c_lflag & ECHO)) << std::hex << mode.c_lflag;
    close(child.master);
    close(child.slave);
  }
}

// Ctrl+Z at the zone question gives the terminal back for the shell, and
// takes it again when the program goes on: the scrolling region, the
// status line; then the question is answered as before. (The test's child
// leads a session of its own, so the stop itself is not made: a stopped
// process there would have no shell to continue it.)
void AnswerInAWindowWithTheStatusLine(Device& device) {
  AskInAWindowWithTheStatusLine(device);
  WriteLine(device, "answered");
}

TEST(ConsoleHost, OnATerminalCtrlZGivesTheTerminalBackAndTakesItAgain) {
  TerminalChild child = StartOnTerminal(AnswerInAWindowWithTheStatusLine, CreateConsoleDevice, 30);
  std::string out = ReadFromTerminal(child, "Zone: ");
  struct termios mode {};
  ASSERT_EQ(tcgetattr(child.slave, &mode), 0);
  const char suspend = static_cast<char>(mode.c_cc[VSUSP]);
  ASSERT_EQ(write(child.master, &suspend, 1), 1);
  // The region and the status line are set again after they were given back.
  out += ReadFromTerminal(child, "\x1b[26;1H\x1b[7mthe hint", false);
  const size_t given = out.find("\x1b[r", out.find("Zone: "));
  ASSERT_NE(given, std::string::npos) << out;
  const size_t regionAgain = out.find("\x1b[5;20r", given);
  EXPECT_NE(regionAgain, std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[26;1H\x1b[7mthe hint", given), std::string::npos) << out;
  const std::string answer = "7\r";
  ASSERT_EQ(write(child.master, answer.data(), answer.size()), 2);
  out = FinishOnTerminal(child, out);
  EXPECT_NE(out.find("answered"), std::string::npos) << out;
}

// The window device on a terminal, its screen cleared and nothing held:
// Ctrl+C is left to the window's own handling (which SDL takes only while
// the action is still the default), so vdome ends cleanly and finishes
// its recordings.
void ClearAndTellInterruptsAction(Device& device) {
  ClrScr(device);
  struct sigaction action {};
  sigaction(SIGINT, nullptr, &action);
  WriteLine(device, action.sa_handler == SIG_DFL ? "interrupt: default" : "interrupt: taken");
}

TEST(ConsoleHost, OnATerminalNothingHeldLeavesCtrlCToTheProgram) {
  for (const TerminalDevice& d : kTerminalDevices) {
    TerminalChild child = StartOnTerminal(ClearAndTellInterruptsAction, d.make);
    const std::string out = FinishOnTerminal(child);
    EXPECT_NE(out.find("interrupt: default"), std::string::npos) << d.name << ": " << out;
  }
}

}  // namespace
