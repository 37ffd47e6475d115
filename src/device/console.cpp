// The console: the keyboard, the speaker, the clock, pseudo-random numbers
// and the text screen, which the device passes on to its host. While
// graphics run, text-screen output is also drawn over the visual page.
#include "device/console.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/device_internal.h"
#include "device/raster.h"
#include "device/screen_text.h"

namespace {

constexpr int kCell = kTextCellPixels;
// Ctrl+U, the terminal's key for taking back the whole line typed.
constexpr int kKeyKillLine = 21;

// --- Text-screen output drawn over the visual page while graphics run ---

int WindowWidth(const Device& device) {
  return device.windowRight - device.windowLeft + 1;
}
int WindowHeight(const Device& device) {
  return device.windowBottom - device.windowTop + 1;
}

// Runs `draw` with the visual page as the drawing page and the whole
// screen as the clip rectangle, the drawing state otherwise untouched.
template <typename Draw>
void OnVisualPage(Device& device, Draw draw) {
  const int active = device.activePage;
  const int clip[4] = {device.clipX1, device.clipY1, device.clipX2, device.clipY2};
  device.activePage = device.visualPage;
  device.clipX1 = device.clipY1 = 0;
  device.clipX2 = device.width - 1;
  device.clipY2 = device.height - 1;
  draw();
  device.activePage = active;
  device.clipX1 = clip[0];
  device.clipY1 = clip[1];
  device.clipX2 = clip[2];
  device.clipY2 = clip[3];
  device.visualDirty = true;
}

// Fills the cells of window rows first..last (window-relative) with 0.
void ClearWindowRows(Device& device, int first, int last) {
  const int x1 = (device.windowLeft - 1) * kCell;
  const int x2 = std::min(device.windowRight * kCell, device.width) - 1;
  const int y1 = (device.windowTop - 1 + first - 1) * kCell;
  const int y2 = std::min((device.windowTop - 1 + last) * kCell, device.height) - 1;
  ForgetTextsIn(device, device.visualPage, x1, std::max(y1, 0), x2, y2);
  uint8_t* pixels = device.pages[device.visualPage].data();
  for (int y = std::max(y1, 0); y <= y2; ++y)
    if (x1 <= x2) std::memset(pixels + static_cast<size_t>(y) * device.width + x1, 0, x2 - x1 + 1);
}

// The window's cells move up one row; the last row is cleared.
void ScrollWindow(Device& device) {
  const int x1 = (device.windowLeft - 1) * kCell;
  const int x2 = std::min(device.windowRight * kCell, device.width) - 1;
  const int top = (device.windowTop - 1) * kCell;
  const int bottom = std::min(device.windowBottom * kCell, device.height) - 1;
  ScrollTextsIn(device, device.visualPage, x1, top, x2, bottom, kCell);
  uint8_t* pixels = device.pages[device.visualPage].data();
  if (x1 <= x2) {
    for (int y = top; y + kCell <= bottom; ++y)
      std::memcpy(pixels + static_cast<size_t>(y) * device.width + x1,
                  pixels + static_cast<size_t>(y + kCell) * device.width + x1, x2 - x1 + 1);
  }
  ClearWindowRows(device, WindowHeight(device), WindowHeight(device));
}

void NewTextLine(Device& device) {
  device.textColumn = 1;
  if (device.textRow < WindowHeight(device)) {
    ++device.textRow;
  } else {
    ScrollWindow(device);
  }
}

void DrawTextScreenOutput(Device& device, const std::string& text) {
  OnVisualPage(device, [&] {
    for (char c : text) {
      if (c == '\n') {
        NewTextLine(device);
      } else if (c == '\r') {
        device.textColumn = 1;
      } else if (c == '\b') {
        device.textColumn = std::max(1, device.textColumn - 1);
      } else if (c != '\a') {
        const int x = (device.windowLeft + device.textColumn - 2) * kCell;
        const int y = (device.windowTop + device.textRow - 2) * kCell;
        DrawBitmapText(device, x, y, std::string(1, c), 1, MapColour(device, device.textColour), 0);
        // The cell is drawn whole, its background too: it replaces what
        // stood there.
        ForgetTextsIn(device, device.visualPage, x, y, x + kCell - 1, y + kCell - 1);
        RecordDrawnText(device, device.visualPage, x, y, kCell, kCell, kCell, std::string(1, c),
                        false, 0, 0, device.width - 1, device.height - 1);
        if (++device.textColumn > WindowWidth(device)) NewTextLine(device);
      }
    }
  });
}

// The cell before the text cursor is blanked and the cursor moved onto
// it; at a row's start that is the last cell of the row above.
void TakeBackCell(Device& device) {
  if (device.textColumn > 1) {
    --device.textColumn;
  } else if (device.textRow > 1) {
    --device.textRow;
    device.textColumn = WindowWidth(device);
  } else {
    return;
  }
  OnVisualPage(device, [&] {
    const int x = (device.windowLeft + device.textColumn - 2) * kCell;
    const int y = (device.windowTop + device.textRow - 2) * kCell;
    DrawBitmapText(device, x, y, " ", 1, 0, 0);
    ForgetTextsIn(device, device.visualPage, x, y, x + kCell - 1, y + kCell - 1);
  });
}

// The events log keeps one line per event.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

}  // namespace

// --- Keyboard: one code of look-ahead lets KeyPressed test without losing
// the key it saw (lookAheadKey holds it, a scan code or a character).

void QueueKeys(Device& device, const std::vector<int>& keys) {
  device.queuedKeys.insert(device.queuedKeys.end(), keys.begin(), keys.end());
}

int ReadKey(Device& device) {
  TakeScreenTextChanges(device);
  if (device.lookAheadKey) {
    const int key = *device.lookAheadKey;
    device.lookAheadKey.reset();
    return key;
  }
  if (!device.queuedKeys.empty()) {
    const int key = device.queuedKeys.front();
    device.queuedKeys.pop_front();
    return key;
  }
  return device.host->NextKey(device, true);
}

bool KeyPressed(Device& device) {
  TakeScreenTextChanges(device);
  if (device.lookAheadKey || !device.queuedKeys.empty()) return true;
  const int key = device.host->NextKey(device, false);
  if (key < 0) return false;
  device.lookAheadKey = static_cast<uint8_t>(key);
  return true;
}

void Sound(Device& device, int hertz) {
  LogEvent(device, "sound " + std::to_string(hertz));
  device.host->Sound(device, hertz);
}

void NoSound(Device& device) {
  LogEvent(device, "nosound");
  device.host->NoSound(device);
}

void Delay(Device& device, int milliseconds) {
  LogEvent(device, "delay " + std::to_string(milliseconds));
  TakeScreenTextChanges(device);
  device.host->Delay(device, milliseconds);
}

int RandomInt(Device& device, int bound) {
  if (bound <= 0) return 0;
  return static_cast<int>(device.random() % static_cast<unsigned>(bound));
}

void Randomize(Device& device) {
  device.random.seed(static_cast<unsigned>(device.host->NowMs(device)) ^ 0x5DEECE66u);
}

// --- Text screen ---

void ClrScr(Device& device) {
  LogEvent(device, "clrscr");
  if (device.started)
    OnVisualPage(device, [&] { ClearWindowRows(device, 1, WindowHeight(device)); });
  device.textColumn = device.textRow = 1;
  device.host->TextClear(device);
}

void GotoXY(Device& device, int column, int row) {
  // A position outside the window is ignored.
  if (column < 1 || row < 1 || column > WindowWidth(device) || row > WindowHeight(device)) return;
  device.textColumn = column;
  device.textRow = row;
  device.host->TextGoto(device, column, row);
}

void TextWindow(Device& device, int left, int top, int right, int bottom) {
  // A window that does not fit the 80 × 25 screen is ignored.
  if (left < 1 || top < 1 || right > 80 || bottom > 25 || left > right || top > bottom) return;
  device.windowLeft = left;
  device.windowTop = top;
  device.windowRight = right;
  device.windowBottom = bottom;
  device.textColumn = device.textRow = 1;
  device.host->TextGoto(device, 1, 1);
}

void WriteText(Device& device, const std::string& text) {
  LogEvent(device, "text " + OneLine(text));
  if (device.started) DrawTextScreenOutput(device, text);
  device.host->TextWrite(device, text);
}

void WriteLine(Device& device, const std::string& text) {
  LogEvent(device, "text " + OneLine(text));
  if (device.started) DrawTextScreenOutput(device, text + "\n");
  device.host->TextWrite(device, text + "\n");
}

void SetStatusLine(Device& device, const std::string& text) {
  if (text == device.statusLine) return;
  LogEvent(device, "status " + OneLine(text));
  device.statusLine = OneLine(text);
  device.host->TextStatus(device);
}

bool ReadLine(Device& device, std::string& line) {
  TakeScreenTextChanges(device);
  std::string typed;
  bool ended = false;
  while (!device.queuedKeys.empty() && !ended) {
    const int key = device.queuedKeys.front();
    device.queuedKeys.pop_front();
    if (key == 0) {
      // A key without a character: its scan code follows and is dropped.
      if (!device.queuedKeys.empty()) device.queuedKeys.pop_front();
    } else if (key == kKeyEnter) {
      ended = true;
    } else if (key == kKeyBackspace) {
      if (!typed.empty()) typed.pop_back();
    } else {
      typed.push_back(static_cast<char>(key));
    }
  }
  if (typed.empty() && !ended) return device.host->TextReadLine(device, line);
  // The queued part is echoed as the keyboard's typing would be.
  WriteText(device, ended ? typed + "\n" : typed);
  if (ended) {
    line = typed;
    return true;
  }
  std::string rest;
  const bool read = device.host->TextReadLine(device, rest);
  line = typed + rest;
  return read || !typed.empty();
}

std::string LineInputEndText(const Device& device) {
  return device.host->LineInputEnd();
}

bool EditLineOnPage(Device& device, std::string& line, const std::function<int()>& nextKey) {
  line.clear();
  for (;;) {
    TakeScreenTextChanges(device);
    int key;
    if (device.lookAheadKey) {  // a key KeyPressed saw comes first
      key = *device.lookAheadKey;
      device.lookAheadKey.reset();
    } else {
      key = nextKey();
    }
    if (key == kInputEnded) return false;
    if (key == 0) {
      if (nextKey() == kInputEnded) return false;  // the scan code that follows
    } else if (key == kKeyEnter) {
      WriteText(device, "\n");
      return true;
    } else if (key == kKeyBackspace || key == kKeyKillLine) {
      const size_t keep = key == kKeyBackspace && !line.empty() ? line.size() - 1 : 0;
      while (line.size() > keep) {
        line.pop_back();
        TakeBackCell(device);
      }
    } else if (key >= 32 && key < 127 && line.size() < kTerminalLineLength) {
      line.push_back(static_cast<char>(key));
      WriteText(device, std::string(1, static_cast<char>(key)));
    }
  }
}

int ReadKeyPress(Device& device) {
  const int key = ReadKey(device);
  if (key == 0) ReadKey(device);  // the scan code that follows
  return key;
}

int ReadKeyCode(Device& device) {
  const int key = ReadKey(device);
  return key == 0 ? ReadKey(device) : key;
}
