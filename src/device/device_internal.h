// Inside the device: the state shared by the rasteriser and the hosts.
// Only the device and the hosts (and the tests of both) include this.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/text_model.h"

// What differs between the window, the headless twin and the console.
// The rasteriser calls the host only at waits, key reads, sounds, page
// switches and text-screen output; drawing itself never calls it.
class Host {
 public:
  virtual ~Host() = default;

  // Graphics start and end. Open returns false with a reason when no
  // screen can be had (no display).
  virtual bool OpenScreen(Device& device, std::string& reason) = 0;
  virtual void CloseScreen(Device& device) = 0;

  // Show the visual page now if the screen may have changed (called at
  // every wait and key read and when the visual page changes; the host
  // limits itself to the display's refresh rate).
  virtual void Present(Device& device) = 0;
  // Show the visual page now, whether a frame is due or not. A host that
  // does not limit its frames shows it as Present does.
  virtual void PresentNow(Device& device) { Present(device); }

  // The next key code (0..255, with extended keys already split into 0 and
  // the scan code by the caller's queue), or -1 when `wait` is false and no
  // key is ready. A host whose keys run out throws ProgramStop.
  virtual int NextKey(Device& device, bool wait) = 0;

  virtual void Sound(Device& device, int hertz) = 0;
  virtual void NoSound(Device& device) = 0;
  virtual void Delay(Device& device, int milliseconds) = 0;
  virtual long long NowMs(const Device& device) const = 0;

  // Text screen (terminal or log); graphics-mode drawing of text-screen
  // output is done by the device core, not here.
  virtual void TextClear(Device& device) = 0;
  virtual void TextGoto(Device& device, int column, int row) = 0;
  virtual void TextWrite(Device& device, const std::string& text) = 0;
  virtual bool TextReadLine(Device& device, std::string& line) = 0;
  // How the end of line input reads in a message ("standard input: ended").
  virtual std::string LineInputEnd() const { return "standard input: ended"; }

  // The status line under the text screen (SetStatusLine, kept in
  // Device::statusLine); a host without a place for it ignores it.
  virtual void TextStatus(Device& /*device*/) {}

  // A new title for the host's window; a host without one ignores it.
  virtual void SetTitle(const std::string& /*title*/) {}

  // The screen's text (device/screen_text.h) changed: the whole text now,
  // for a host that shows it beside the picture. And one announcement,
  // its lines joined with "\n", in the order they come.
  virtual void ScreenTextChanged(Device& /*device*/, const std::string& /*text*/) {}
  virtual void Announce(Device& /*device*/, const std::string& /*words*/) {}
  // Whether the host passes announcements on (the page, to the browser's
  // screen reader); the program then puts its pictures into words.
  virtual bool HearsAnnouncements() const { return false; }
  // Ends the recordings of what the screen showed that the host keeps
  // (hosts/gif_writer.h) once the program is over; false when one that the
  // command line asked for could not be written, its line said.
  virtual bool EndRecordings(Device& /*device*/) { return true; }
};

// The PC's text screen: 80 columns and 25 rows of 8 × 8 pixel cells.
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kTextCellPixels = 8;

struct Viewport {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clip = true;
};

struct Device {
  std::unique_ptr<Host> host;

  // Graphics.
  bool started = false;
  int graphResult = 0;
  int driver = 0, mode = 0;
  int width = 0, height = 0;
  int pageCount = 0;
  int maxColour = 15;
  std::vector<uint8_t> pages[2];
  int activePage = 0, visualPage = 0;
  bool visualDirty = true;  // the visual page changed since the last present
  Viewport viewport;
  int cpX = 0, cpY = 0;  // current position, viewport-relative
  int colour = 15;
  int bkColour = 0;
  int lineStyle = 0;
  unsigned linePattern = 0xFFFF;
  int fillPattern = 1, fillColour = 15;
  int font = 0, fontSize = 1;
  int justifyH = 0, justifyV = 2;
  // The clip rectangle in absolute pixels (the viewport when clipping is
  // on, else the screen), kept in step with the viewport.
  int clipX1 = 0, clipY1 = 0, clipX2 = -1, clipY2 = -1;
  // Work space of FloodFill, kept between fills so that a small fill costs
  // no allocation: the stack of seeds and the spans filled.
  std::vector<int> fillStack;
  std::vector<int> fillSpans;
  // The pixel shape of the mode (xasp of GetAspectRatio, yasp = 10000),
  // and the outline of the last circle drawn (its radii and, per row from
  // the centre, the first and last x of its run), kept because a sky
  // draws hundreds of circles of a few sizes.
  int aspectX = 10000;
  int circleRx = -1, circleRy = -1;
  std::vector<int> circleRuns;

  // Keyboard: the key code (0..255, a character or the scan code after a
  // 0) that KeyPressed took from the host to answer without waiting;
  // ReadKey hands it out and clears it before it asks the host again.
  std::optional<uint8_t> lookAheadKey;
  // The keys queued before the keyboard's (QueueKeys), taken first on
  // every host.
  std::deque<int> queuedKeys;

  // Speaker, clock, randomness, events.
  std::mt19937 random{12345u};
  std::vector<std::string> events;

  // The texts on each page and what a screen reader last heard of them.
  ScreenTextModel screenText;

  // Text screen (columns and rows from 1).
  int textColumn = 1, textRow = 1;
  int windowLeft = 1, windowTop = 1, windowRight = 80, windowBottom = 25;
  // The colour of text-screen output on the page: white over graphics,
  // light grey on the text screen of its own.
  int textColour = 15;
  // The status line under the text screen, "" when there is none.
  std::string statusLine;
};

// Appends "TIME WHAT" to the events log.
void LogEvent(Device& device, const std::string& what);

// Starts the page as the PC's text screen of its own (no graphics mode):
// one 640 × 200 page of 80 × 25 cells in 16 colours, shown at 4:3, its
// text light grey on black, the whole screen the text window. False with
// the host's reason when it has no screen to show it on.
bool StartTextScreen(Device& device, std::string& reason);

// Reads one line typed key by key while the text screen is on the page,
// echoed at the text cursor as a terminal echoes it: characters appear as
// typed, Backspace takes back the last one (over a row's start too),
// Ctrl+U the whole line, Enter ends the line and the row. Keys without a
// character and other control keys are ignored; the line keeps at most
// kTerminalLineLength characters, the terminal's limit, and keys beyond it
// are ignored. `nextKey` waits for the next key code (after the one
// KeyPressed may hold). False when the input ends first.
bool EditLineOnPage(Device& device, std::string& line, const std::function<int()>& nextKey);
