// The window host: an SDL2 window that shows the visual page at 4:3, the
// keyboard of that window, the speaker through SDL audio and real waits.
//
// The page is scaled in two steps: nearest-neighbour to an integer multiple
// of its size (sharp pixels), then smoothly to the letterboxed 4:3 picture
// in the window, so the non-square pixels of the 640 × 350 and 640 × 200
// modes come out even. The window is redrawn only at waits, key reads and
// page changes, and no more often than the display refreshes, so drawing
// itself never waits for the screen.
//
// Recordings (hosts/gif_writer.h) take each picture the window shows, at
// the moment it shows it: --record's from the first picture to the end,
// and Ctrl+F6's from one press to the next. A picture is encoded only when
// it differs from the one before, and the waits keep their deadlines
// whatever the encoding costs, so the program's timing stays its own.

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device_internal.h"
#include "device/fonts.h"
#include "device/picture.h"
#include "hosts/console_host.h"
#include "hosts/gif_writer.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"

namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 960;
// Rows kept free for a title bar and a panel when the window is sized to
// fit a small display.
constexpr int kDisplayMarginRows = 64;
// A keyboard buffer of this many codes; keys beyond it are dropped, as a
// full PC keyboard buffer drops them.
constexpr size_t kKeyBufferCodes = 64;
// The render nodes a graphics processor's driver makes, /dev/dri/renderD128
// and on.
constexpr int kFirstRenderNode = 128;
constexpr int kRenderNodes = 16;
// While a wait has nothing to show, it still looks at the window this often.
constexpr int kIdlePollMs = 50;
// A wait looks for events this often (ms). It never blocks in SDL's own
// wait: while that blocks, SDL (2.26) sends every event it queues a
// wake-up message to the window on a second X connection, and when the
// window is destroyed right after a key (a closing key, "9"), the X
// server may see that message after the window has gone; the error then
// ends the program.
constexpr Uint32 kEventLookMs = 2;
// The text screen's cursor: the two bottom pixel rows of its cell, shown
// and hidden in turn every 16 frames of a 60 Hz display, as the PC's
// text mode blinks it.
constexpr int kCursorFirstRow = 6;
constexpr double kCursorBlinkMs = 16 * 1000.0 / 60;
// The text screen's status line: one row of cells under its 25, black on
// light grey (the PC's palette indices), so that it reads as no part of
// the screen above it.
constexpr int kStatusRowPixels = kTextCellPixels;
constexpr int kStatusText = 0;
constexpr int kStatusBackground = 7;
// Said in the graphics window's title until the first key is typed into
// it: window managers bind PrintScreen to their own screenshots, and the
// window never sees it there.
constexpr const char* kScreenshotNote = " \u2014 screenshots: PrintScreen or Ctrl+F5";

// Scan codes of the keys without a character.
int ScanCodeOf(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_F1:
    case SDLK_F2:
    case SDLK_F3:
    case SDLK_F4:
    case SDLK_F5:
    case SDLK_F6:
    case SDLK_F7:
    case SDLK_F8:
    case SDLK_F9:
    case SDLK_F10:
      return kScanF1 + static_cast<int>(key - SDLK_F1);
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPgUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPgDn;
    case SDLK_INSERT:
      return kScanIns;
    case SDLK_DELETE:
      return kScanDel;
    default:
      break;
  }
  // The keypad without Num Lock is the cursor block.
  if ((modifiers & KMOD_NUM) == 0) {
    switch (key) {
      case SDLK_KP_7:
        return kScanHome;
      case SDLK_KP_8:
        return kScanUp;
      case SDLK_KP_9:
        return kScanPgUp;
      case SDLK_KP_4:
        return kScanLeft;
      case SDLK_KP_6:
        return kScanRight;
      case SDLK_KP_1:
        return kScanEnd;
      case SDLK_KP_2:
        return kScanDown;
      case SDLK_KP_3:
        return kScanPgDn;
      case SDLK_KP_0:
        return kScanIns;
      case SDLK_KP_PERIOD:
        return kScanDel;
      default:
        break;
    }
  }
  return 0;
}

// The character code of keys that SDL reports without text.
int ControlCodeOf(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_TAB:
      return kKeyTab;
    default:
      break;
  }
  // Ctrl with a letter gives the control character, 1 for A to 26 for Z.
  if ((modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0 && key >= SDLK_a &&
      key <= SDLK_z) {
    return 1 + static_cast<int>(key - SDLK_a);
  }
  return -1;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// `utf8` in Latin-1 for the older title property WM_NAME, which holds no
// other characters: the dashes as "-", any other character outside it as
// "?", a broken sequence's bytes as "?".
std::string Latin1Of(const std::string& utf8) {
  constexpr unsigned kLatin1End = 0x100;
  constexpr unsigned kEnDash = 0x2013, kEmDash = 0x2014;
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    unsigned code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    bool valid = i + length <= utf8.size() && (length == 1 || (lead >= 0xC0 && lead < 0xF8));
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    i += length;
    if (code == kEnDash || code == kEmDash) {
      out.push_back('-');
    } else {
      out.push_back(code < kLatin1End ? static_cast<char>(code) : '?');
    }
  }
  return out;
}

// The window's title as the window manager reads it: SDL stores a title
// it cannot convert in the process's locale (the "C" of a desktop's menu
// start) as raw UTF-8 bytes in the Latin-1 WM_NAME and sets no
// _NET_WM_NAME, and a window manager then shows the bytes as Latin-1 and
// cuts the title at the first it cannot show. So the UTF-8 title goes
// into _NET_WM_NAME (and the name of the window when iconified), and a
// Latin-1 one into WM_NAME.
void SetX11Title(SDL_Window* window, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  const auto* utf8 = reinterpret_cast<const unsigned char*>(title.data());
  const int utf8Length = static_cast<int>(title.size());
  for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"}) {
    XChangeProperty(display, xwindow, XInternAtom(display, property, False), utf8String, 8,
                    PropModeReplace, utf8, utf8Length);
  }
  const std::string latin1 = Latin1Of(title);
  XChangeProperty(display, xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()),
                  static_cast<int>(latin1.size()));
  XFlush(display);
}
#else
void SetX11Title(SDL_Window*, const std::string&) {}
#endif

// The stem of the file name of a picture taken now: vdome-YYYYMMDD-HHMMSS,
// to which WriteNewScreenshotPng adds a number when one was already taken
// in the same second.
std::string PictureFileStem() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("vdome-") + stamp;
}

// The first name of stem + ".gif", stem + "-2.gif" and so on that nothing
// holds, not even a link to no file.
std::string FreeRecordingName(const std::string& stem) {
  constexpr int kMaxRecordingsPerName = 1000;
  for (int n = 1; n <= kMaxRecordingsPerName; ++n) {
    // Appended piece by piece: GCC 12's -Wrestrict takes the temporary of
    // "-" + std::to_string(n) for an overlapping copy at -O2.
    std::string name = stem;
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(".gif");
    struct stat status;
    if (lstat(name.c_str(), &status) != 0) return name;
  }
  return "";
}

// Until its window opens (and again once it is closed) the window host is
// the console host: the terminal's text screen, keys and lines, checked
// writes and real waits. The speaker is the console's in both.
//
// For the text screen of its own (`textScreen`) the window shows the page
// the text is drawn on; closing it ends the input instead of the program
// at once, so that a setup being answered can stop without writing.
class WindowHost : public Host {
 public:
  WindowHost(std::string title, bool textScreen, WindowRecording recording = {})
      : start_(std::chrono::steady_clock::now()),
        title_(std::move(title)),
        textScreen_(textScreen),
        request_(std::move(recording)) {}
  ~WindowHost() override { CloseWindow(); }

  bool OpenScreen(Device& device, std::string& reason) override {
    if (window_ != nullptr) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      // Only drivers that show something on a screen: SDL would otherwise
      // fall back to its invisible offscreen driver when there is no
      // display. SDL_VIDEODRIVER in the environment still overrides this.
      const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM",
                              SDL_HINT_DEFAULT);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("No window can be opened: ") + SDL_GetError();
        if (std::getenv("DISPLAY") == nullptr && !wayland) reason += " (DISPLAY is not set)";
        return false;
      }
    }
    int width = kDefaultWidth, height = kDefaultHeight;
    FitToDisplay(width, height);
    // Hidden until its renderer is made: an accelerated renderer may need
    // a window of another kind (OpenGL), and SDL then destroys the window
    // and makes a new one. Shown only afterwards, the window the user (or
    // a window manager, or a test) sees is the one that stays, and does
    // not flash.
    window_ = SDL_CreateWindow(ShownTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
      if (AcceleratedRendererWanted()) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      } else {
        // The software renderer's window surface, which SDL would
        // otherwise put in an OpenGL texture of its own.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
      }
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      reason = std::string("No window can be opened: ") + SDL_GetError();
      CloseWindow();
      return false;
    }
    SetX11Title(window_, ShownTitle());
    SDL_ShowWindow(window_);
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    int refresh = 60;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
      refresh = mode.refresh_rate;
    }
    frameMs_ = 1000.0 / refresh;
    SDL_StartTextInput();
    keys_.clear();
    closed_ = false;
    windowChanged_ = true;
    lastFrameMs_ = -1e9;
    device.visualDirty = true;
    if (!request_.path.empty() && !recordingBegun_) {
      recordingBegun_ = true;
      std::string reason;
      recording_ = GifRecording::Start(request_.path, request_.width, request_.height, reason);
      if (recording_ == nullptr) {
        std::fprintf(stderr, "vdome: %s\n", reason.c_str());
        recordingFailed_ = true;
      }
    }
    Render(device);
    return true;
  }

  void CloseScreen(Device&) override { CloseWindow(); }

  void Present(Device& device) override {
    Pump(device);
    PresentIfDue(device);
  }

  int NextKey(Device& device, bool wait) override {
    if (window_ == nullptr) return console_.NextKey(device, wait);
    if (closed_) throw ProgramStop{kExitNormal, ""};
    Present(device);
    while (keys_.empty() && wait && !closed_) WaitForEvent(device, -1);
    if (closed_) throw ProgramStop{kExitNormal, ""};
    if (keys_.empty()) return -1;
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Sound(Device& device, int hertz) override { console_.Sound(device, hertz); }
  void NoSound(Device& device) override { console_.NoSound(device); }

  void Delay(Device& device, int milliseconds) override {
    if (window_ == nullptr) {
      console_.Delay(device, milliseconds);
      return;
    }
    const double deadline = ElapsedMs() + std::max(0, milliseconds);
    Present(device);
    for (double left = deadline - ElapsedMs(); left > 0; left = deadline - ElapsedMs()) {
      WaitForEvent(device, left);
    }
  }

  void PresentNow(Device& device) override {
    Pump(device);
    Render(device);
  }

  long long NowMs(const Device&) const override { return static_cast<long long>(ElapsedMs()); }

  // The text screen is the terminal while graphics are not started; while
  // they are, the device core draws its output on the page instead.
  void TextClear(Device& device) override {
    if (!device.started) console_.TextClear(device);
  }
  void TextGoto(Device& device, int column, int row) override {
    if (!device.started) console_.TextGoto(device, column, row);
  }
  void TextWrite(Device& device, const std::string& text) override {
    if (!device.started) console_.TextWrite(device, text);
  }
  // A line typed into the window, echoed and edited on the page at the
  // cursor; a closed window ends the input.
  bool TextReadLine(Device& device, std::string& line) override {
    if (window_ == nullptr) return console_.TextReadLine(device, line);
    cursorShown_ = true;
    windowChanged_ = true;
    const bool read = EditLineOnPage(device, line, [&] { return WaitForKey(device); });
    cursorShown_ = false;
    windowChanged_ = true;
    return read;
  }

  std::string LineInputEnd() const override {
    return window_ != nullptr || closed_ ? "the window: closed" : console_.LineInputEnd();
  }

  void TextStatus(Device&) override {
    if (textScreen_) windowChanged_ = true;
  }

  void SetTitle(const std::string& title) override {
    title_ = title;
    ShowTitle();
  }

  bool EndRecordings(Device&) override {
    EndRecording(recording_);
    EndRecording(keyRecording_);
    return !recordingFailed_;
  }

 private:
  // The title, with the screenshots' keys until a key is typed into the
  // graphics window, and while Ctrl+F6 records, saying so.
  std::string ShownTitle() const {
    const std::string title = keyRecording_ != nullptr ? title_ + " (recording)" : title_;
    return textScreen_ || keyTyped_ ? title : title + kScreenshotNote;
  }

  void ShowTitle() {
    if (window_ == nullptr) return;
    const std::string shown = ShownTitle();
    SDL_SetWindowTitle(window_, shown.c_str());
    SetX11Title(window_, shown);
  }

  // The next key code typed into the window, kInputEnded once it is closed.
  int WaitForKey(Device& device) {
    Present(device);
    while (keys_.empty() && !closed_) WaitForEvent(device, -1);
    if (closed_) return kInputEnded;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  // Closing ends a graphics program at once; the text screen's own window
  // ends the input (see TextReadLine and NextKey).
  void WindowClosed() {
    closed_ = true;
    if (!textScreen_) throw ProgramStop{kExitNormal, ""};
  }

  bool CursorBlinkOn() const {
    return static_cast<long long>(ElapsedMs() / kCursorBlinkMs) % 2 == 0;
  }

  double ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }

  // Where no graphics processor can be reached (no render node under
  // /dev/dri, as under Xvfb or in a container), the accelerated renderer
  // is OpenGL drawn by the processor: Mesa's set-up and shader compiler
  // cost a third of the start (some 30 ms) and most of the memory (some
  // 70 MB), far more than the software renderer's scaling of a page costs
  // at a frame. SDL_RENDER_DRIVER in the environment still chooses.
  static bool AcceleratedRendererWanted() {
    if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return true;
    for (int node = kFirstRenderNode; node < kFirstRenderNode + kRenderNodes; ++node) {
      const std::string path = "/dev/dri/renderD" + std::to_string(node);
      if (access(path.c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
  }

  // The default size, or the largest 4:3 size that fits the display.
  static void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int rows = usable.h - kDisplayMarginRows;
    if (width <= usable.w && height <= rows) return;
    width = std::min(usable.w, rows * 4 / 3);
    height = width * 3 / 4;
    width = std::max(width, 320);
    height = std::max(height, 240);
  }

  // Ctrl+F6: a recording into the current folder starts, or the one
  // started so ends.
  void ToggleKeyRecording(Device& device) {
    if (keyRecording_ != nullptr) {
      EndRecording(keyRecording_);
      return;
    }
    const std::string name = FreeRecordingName(PictureFileStem());
    std::string reason = "no free name for a recording";
    if (!name.empty()) {
      keyRecording_ = GifRecording::Start(name, request_.width, request_.height, reason);
    }
    if (keyRecording_ == nullptr) {
      std::fprintf(stderr, "vdome: %s\n", reason.c_str());
      return;
    }
    std::fprintf(stderr, "vdome: recording into %s (Ctrl+F6 ends it)\n", name.c_str());
    keyRecording_->AddFrame(device, static_cast<long long>(ElapsedMs()));
    ShowTitle();
  }

  // The picture just shown, into the recordings that run.
  void RecordFrame(Device& device) {
    for (std::unique_ptr<GifRecording>* recording : {&recording_, &keyRecording_}) {
      if (*recording == nullptr) continue;
      (*recording)->AddFrame(device, static_cast<long long>(lastFrameMs_));
      if (!(*recording)->Recording()) EndRecording(*recording);
    }
  }

  // Ends a recording now and says how it ended when that is news: a
  // recording stopped at its limit or not written, or Ctrl+F6's written.
  void EndRecording(std::unique_ptr<GifRecording>& recording) {
    if (recording == nullptr) return;
    const bool written = recording->Finish(static_cast<long long>(ElapsedMs()));
    const bool fromKey = &recording == &keyRecording_;
    if (!recording->Line().empty()) {
      std::fprintf(stderr, "vdome: %s\n", recording->Line().c_str());
    } else if (fromKey && written) {
      std::fprintf(stderr, "vdome: recorded %s\n", recording->Path().c_str());
    }
    if (!written && !fromKey) recordingFailed_ = true;
    recording.reset();
    ShowTitle();
  }

  void CloseWindow() {
    EndRecording(recording_);
    EndRecording(keyRecording_);
    if (pageTexture_ != nullptr) SDL_DestroyTexture(pageTexture_);
    if (scaledTexture_ != nullptr) SDL_DestroyTexture(scaledTexture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    pageTexture_ = scaledTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    keys_.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Handles every event waiting now.
  void Pump(Device& device) {
    SDL_Event event;
    while (window_ != nullptr && SDL_PollEvent(&event)) Handle(device, event);
  }

  // Waits up to `limitMs` (negative: as long as it takes) for an event and
  // handles it, presenting the page when a frame is due meanwhile.
  void WaitForEvent(Device& device, double limitMs) {
    double waitMs = kIdlePollMs;
    if (limitMs >= 0) waitMs = std::min(waitMs, limitMs);
    if (cursorShown_) {
      if (CursorBlinkOn() != cursorDrawnOn_) windowChanged_ = true;
      const double now = ElapsedMs();
      waitMs = std::min(waitMs, kCursorBlinkMs - std::fmod(now, kCursorBlinkMs));
    }
    if (device.visualDirty || windowChanged_) {
      waitMs = std::min(waitMs, std::max(0.0, lastFrameMs_ + frameMs_ - ElapsedMs()));
    }
    SDL_Event event;
    const double until = ElapsedMs() + std::max(1.0, waitMs);
    for (double left = until - ElapsedMs(); left > 0; left = until - ElapsedMs()) {
      if (SDL_PollEvent(&event) == 1) {
        Handle(device, event);
        break;
      }
      SDL_Delay(std::min(kEventLookMs, static_cast<Uint32>(left + 0.999)));
    }
    Pump(device);
    PresentIfDue(device);
  }

  void Handle(Device& device, const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        WindowClosed();
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) WindowClosed();
        windowChanged_ = true;
        break;
      case SDL_KEYDOWN:
        HandleKey(device, event.key.keysym);
        break;
      case SDL_TEXTINPUT:
        // The layout's characters; only those of the PC's ASCII range are
        // typed into the program.
        for (const char* c = event.text.text; *c != '\0'; ++c) {
          auto byte = static_cast<unsigned char>(*c);
          if (byte >= 32 && byte < 127) Queue(byte);
        }
        break;
      default:
        break;
    }
  }

  void HandleKey(Device& device, const SDL_Keysym& keysym) {
    const Uint16 mods = keysym.mod;
    const SDL_Keycode key = keysym.sym;
    // Host keys, never seen by the program.
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mods & KMOD_ALT) != 0) {
      bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      if (!full) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      // Back in a window, the window's size is said again: without a
      // window manager the full screen was never granted, and SDL would
      // go on drawing for the display's size in the unchanged window.
      if (full && windowedW_ > 0 && windowedH_ > 0) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
      }
      // The program has no use for the mouse; on the full screen its
      // pointer would only sit in the sky.
      SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
      windowChanged_ = true;
      return;
    }
    // A screenshot: the page at 4:3 with square pixels, as the window
    // shows it, not squashed to the page's own rows.
    if (key == SDLK_PRINTSCREEN || (key == SDLK_F5 && (mods & KMOD_CTRL) != 0)) {
      const std::string stem = PictureFileStem();
      if (WriteNewScreenshotPng(device, stem).empty())
        std::fprintf(stderr, "Could not write %s.png\n", stem.c_str());
      return;
    }
    // A recording, beside the screenshot's key.
    if (key == SDLK_F6 && (mods & KMOD_CTRL) != 0) {
      ToggleKeyRecording(device);
      return;
    }
    int scan = ScanCodeOf(key, mods);
    if (scan != 0) {
      Queue(0);
      Queue(scan);
      return;
    }
    int code = ControlCodeOf(key, mods);
    if (code >= 0) Queue(code);
  }

  void Queue(int code) {
    if (keys_.size() < kKeyBufferCodes) keys_.push_back(code);
    if (!keyTyped_) {
      keyTyped_ = true;
      ShowTitle();
    }
  }

  void PresentIfDue(Device& device) {
    if (!(device.visualDirty || windowChanged_)) return;
    if (ElapsedMs() - lastFrameMs_ < frameMs_) return;
    Render(device);
  }

  // The visual page, palette applied, scaled into the window.
  void Render(Device& device) {
    if (renderer_ == nullptr) return;
    lastFrameMs_ = ElapsedMs();
    device.visualDirty = false;
    windowChanged_ = false;
    const int w = device.width, h = device.height;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const auto& page = device.pages[device.visualPage];
    if (w <= 0 || h <= 0 || page.size() < static_cast<size_t>(w) * h) {
      SDL_RenderPresent(renderer_);
      return;
    }
    // The text screen of its own has its status line under the page.
    const int shownH = textScreen_ ? h + kStatusRowPixels : h;
    if (!EnsureTexture(pageTexture_, pageW_, pageH_, w, shownH, SDL_TEXTUREACCESS_STREAMING,
                       SDL_ScaleModeNearest)) {
      return;
    }
    Uint32 colours[256];
    for (int v = 0; v < 256; ++v) colours[v] = 0xFF000000u | DisplayedColour(device, v);
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pageTexture_, nullptr, &texels, &pitch) != 0) return;
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(texels) + y * pitch);
      const uint8_t* source = page.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) row[x] = colours[source[x]];
    }
    cursorDrawnOn_ = cursorShown_ && CursorBlinkOn();
    if (cursorDrawnOn_) DrawCursor(device, static_cast<unsigned char*>(texels), pitch);
    if (textScreen_) DrawStatusLine(device, static_cast<unsigned char*>(texels), pitch);
    SDL_UnlockTexture(pageTexture_);

    // The 4:3 picture, centred, black bars around it. (The text screen's
    // status line is in the picture: its 25 rows come out 4 % flatter, and
    // the picture keeps the whole multiples of the page's width that keep
    // its pixels sharp.)
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_Rect picture{0, 0, outW, outW * 3 / 4};
    if (picture.h > outH) {
      picture.h = outH;
      picture.w = outH * 4 / 3;
    }
    picture.x = (outW - picture.w) / 2;
    picture.y = (outH - picture.h) / 2;

    const int kx = std::max(1, picture.w / w), ky = std::max(1, picture.h / shownH);
    SDL_Texture* source = pageTexture_;
    if (SDL_RenderTargetSupported(renderer_) &&
        EnsureTexture(scaledTexture_, scaledW_, scaledH_, w * kx, shownH * ky,
                      SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
        SDL_SetRenderTarget(renderer_, scaledTexture_) == 0) {
      SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = scaledTexture_;
    }
    SDL_RenderCopy(renderer_, source, nullptr, &picture);
    SDL_RenderPresent(renderer_);
    RecordFrame(device);
  }

  // The cursor over the text cell it stands in, in the text's colour; it
  // is drawn on the picture only, never on the page.
  void DrawCursor(const Device& device, unsigned char* texels, int pitch) {
    const int x = (device.windowLeft + device.textColumn - 2) * kTextCellPixels;
    const int y = (device.windowTop + device.textRow - 2) * kTextCellPixels;
    const Uint32 colour = 0xFF000000u | DisplayedColour(device, device.textColour);
    for (int row = y + kCursorFirstRow; row < y + kTextCellPixels; ++row) {
      if (row < 0 || row >= device.height) continue;
      auto* pixels = reinterpret_cast<Uint32*>(texels + row * pitch);
      for (int column = std::max(x, 0); column < std::min(x + kTextCellPixels, device.width);
           ++column) {
        pixels[column] = colour;
      }
    }
  }

  // The status line in the row of cells under the page, cut at the
  // screen's 80 columns.
  void DrawStatusLine(const Device& device, unsigned char* texels, int pitch) {
    const Uint32 text = 0xFF000000u | DisplayedColour(device, kStatusText);
    const std::string& line = device.statusLine;
    // No status line, no bar.
    const Uint32 background =
        0xFF000000u | DisplayedColour(device, line.empty() ? kStatusText : kStatusBackground);
    for (int y = 0; y < kStatusRowPixels; ++y) {
      auto* pixels = reinterpret_cast<Uint32*>(texels + (device.height + y) * pitch);
      for (int x = 0; x < device.width; ++x) {
        const size_t cell = static_cast<size_t>(x / kTextCellPixels);
        bool lit = false;
        if (!line.empty() && cell < line.size()) {
          const unsigned char glyph = static_cast<unsigned char>(line[cell]);
          lit = ((kBitmapFont8x8[glyph][y] >> (7 - x % kTextCellPixels)) & 1) != 0;
        }
        pixels[x] = lit ? text : background;
      }
    }
  }

  bool EnsureTexture(SDL_Texture*& texture, int& haveW, int& haveH, int w, int h, int access,
                     SDL_ScaleMode scale) {
    if (texture != nullptr && haveW == w && haveH == h) return true;
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (texture == nullptr) return false;
    SDL_SetTextureScaleMode(texture, scale);
    haveW = w;
    haveH = h;
    return true;
  }

  ConsoleHost console_;
  std::chrono::steady_clock::time_point start_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* pageTexture_ = nullptr;
  SDL_Texture* scaledTexture_ = nullptr;
  int pageW_ = 0, pageH_ = 0, scaledW_ = 0, scaledH_ = 0;
  double frameMs_ = 1000.0 / 60;
  double lastFrameMs_ = -1e9;
  bool windowChanged_ = true;          // resized, exposed or toggled: redraw
  int windowedW_ = 0, windowedH_ = 0;  // the window's size before full screen
  std::deque<int> keys_;
  std::string title_;
  bool textScreen_ = false;     // the text screen of its own, not graphics
  bool closed_ = false;         // the window was asked to close
  bool keyTyped_ = false;       // a key was typed into the window
  bool cursorShown_ = false;    // a line is being read: the cursor blinks
  bool cursorDrawnOn_ = false;  // the last picture showed the cursor
  WindowRecording request_;
  std::unique_ptr<GifRecording> recording_;     // --record's
  std::unique_ptr<GifRecording> keyRecording_;  // Ctrl+F6's
  bool recordingBegun_ = false;                 // --record's was started
  bool recordingFailed_ = false;                // --record's was not written
};

}  // namespace

DevicePtr CreateWindowDevice() {
  return CreateWindowDevice(WindowRecording{});
}

DevicePtr CreateWindowDevice(const WindowRecording& recording) {
  DevicePtr device(new Device);
  device->host = std::make_unique<WindowHost>("Vesper Dome", false, recording);
  return device;
}

DevicePtr CreateTextWindowDevice(const std::string& title) {
  DevicePtr device(new Device);
  device->host = std::make_unique<WindowHost>(title, true);
  std::string reason;
  if (!StartTextScreen(*device, reason)) throw ProgramStop{kExitBgiError, reason};
  return device;
}
