// The browser host: the page's canvas is the window. The visual page goes
// to the page as RGBA pixels, the page's key events arrive as PC key codes,
// tones go to the page's square-wave oscillator, and every wait yields to
// the browser (the program runs as one asynchronous call; a wait unwinds it
// and the browser resumes it when the time has passed).
//
// The page (web/programs.js) defines the functions of `Module.vdomeHost`
// that this file calls: present, nextKey, sound, noSound, text, textClear,
// textGoto, readLine, startKeys. For screen readers the page may also define
// `Module.vdomeScreenText(text)`, given the screen's whole text whenever
// it changed before a wait, and `Module.vdomeAnnounce(words)`, given each
// announcement in order (device/screen_text.h); a page without them gets
// no such calls. Scaling to 4:3, full screen, screenshots and the
// keyboard's translation are the page's; the program sees only key codes.
//
// The same file gives the console device of the setup program: its text
// screen is a text area on the page and its lines come from the page's
// input field (or from the default answers the page feeds it).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/program_stop.h"
#include "device/device.h"
#include "device/device_internal.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"

namespace {

// A wait for a key looks at the page's key queue this often, in ms; the
// browser draws and delivers events in between.
constexpr int kKeyPollMs = 10;
// What the page's nextKey gives when the page ends the program (its Setup
// button): the program ends as after "9", with exit code 0, as a desktop
// window's closing ends it.
constexpr int kPageEndsProgram = -2;
// The page is shown no more often than this (about the display's rate).
constexpr double kFrameMs = 1000.0 / 60.0;

// clang-format off
EM_JS(void, PagePresent, (const uint8_t* rgba, int width, int height), {
  Module.vdomeHost.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, PageNextKey, (int wait), { return Module.vdomeHost.nextKey(wait !== 0); });
EM_JS(void, PageSound, (int hertz), { Module.vdomeHost.sound(hertz); });
EM_JS(void, PageNoSound, (), { Module.vdomeHost.noSound(); });
EM_JS(void, PageText, (const char* text), { Module.vdomeHost.text(UTF8ToString(text)); });
EM_JS(void, PageTextClear, (), { Module.vdomeHost.textClear(); });
EM_JS(void, PageTextGoto, (int column, int row), { Module.vdomeHost.textGoto(column, row); });
// The window's title (the screen shown and its way out) for the page's
// status line; a page host without one passes it over.
EM_JS(void, PageTitle, (const char* title), {
  if (Module.vdomeHost.title) Module.vdomeHost.title(UTF8ToString(title));
});
// The next line typed on the page: 1 with the line copied into `buffer`
// (at most `size` - 1 bytes), 0 while none is ready, -1 at the end of input (the page's
// readLine gives a string, null or false).
EM_JS(int, PageReadLine, (char* buffer, int size), {
  const line = Module.vdomeHost.readLine();
  if (line === false) return -1;
  if (line === null) return 0;
  stringToUTF8(line, buffer, size);
  return 1;
});
// The screen-reader calls, made only when the page defined them.
EM_JS(void, PageScreenText, (const char* text), {
  if (typeof Module.vdomeScreenText === 'function') Module.vdomeScreenText(UTF8ToString(text));
});
EM_JS(void, PageAnnounce, (const char* words), {
  if (typeof Module.vdomeAnnounce === 'function') Module.vdomeAnnounce(UTF8ToString(words));
});
// The key codes queued before the program's first key (those of --now and
// --keys), for the page's Share address: the moment and the answers that
// --now computed from the clock, so that the address opens this very sky.
EM_JS(void, PageStartKeys, (const int* codes, int count), {
  Module.vdomeHost.startKeys(Array.from(HEAP32.subarray(codes >> 2, (codes >> 2) + count)));
});
// clang-format on

constexpr int kLineBufferBytes = 4096;

class BrowserHost : public Host {
 public:
  explicit BrowserHost(bool graphics) : graphics_(graphics), start_(emscripten_get_now()) {}

  bool OpenScreen(Device& device, std::string& reason) override {
    if (!graphics_) {
      reason = "the console has no graphics screen";
      return false;
    }
    rgba_.assign(static_cast<size_t>(device.width) * device.height * 4, 0);
    // The screen opens before the title takes its key: every queued key
    // is still unread here.
    const std::vector<int> queued(device.queuedKeys.begin(), device.queuedKeys.end());
    PageStartKeys(queued.data(), static_cast<int>(queued.size()));
    return true;
  }
  void CloseScreen(Device&) override {}

  void Present(Device& device) override {
    if (!device.started || !device.visualDirty) return;
    const double now = emscripten_get_now();
    if (now - lastFrameMs_ < kFrameMs) return;
    lastFrameMs_ = now;
    Render(device);
  }

  int NextKey(Device& device, bool wait) override {
    for (;;) {
      Present(device);
      const int key = PageNextKey(wait ? 1 : 0);
      if (key == kPageEndsProgram) throw ProgramStop{kExitNormal, ""};
      if (key >= 0 || !wait) return key;
      Yield(device, kKeyPollMs);
    }
  }

  void Sound(Device&, int hertz) override { PageSound(hertz); }
  void NoSound(Device&) override { PageNoSound(); }
  void SetTitle(const std::string& title) override { PageTitle(title.c_str()); }

  void Delay(Device& device, int milliseconds) override {
    const double deadline = emscripten_get_now() + (milliseconds > 0 ? milliseconds : 0);
    for (double left = deadline - emscripten_get_now(); left > 0;
         left = deadline - emscripten_get_now()) {
      Yield(device, static_cast<int>(left + 0.999));
    }
  }

  long long NowMs(const Device&) const override {
    return static_cast<long long>(emscripten_get_now() - start_);
  }

  // The text screen is the page's text panel while graphics are not
  // started; while they are, the device core draws its output on the page.
  void TextClear(Device& device) override {
    if (!device.started) PageTextClear();
  }
  void TextGoto(Device& device, int column, int row) override {
    if (!device.started) PageTextGoto(column, row);
  }
  void TextWrite(Device& device, const std::string& text) override {
    if (!device.started) PageText(text.c_str());
  }
  void ScreenTextChanged(Device&, const std::string& text) override {
    PageScreenText(text.c_str());
  }
  void Announce(Device&, const std::string& words) override { PageAnnounce(words.c_str()); }
  bool HearsAnnouncements() const override { return true; }

  bool TextReadLine(Device& device, std::string& line) override {
    std::vector<char> buffer(kLineBufferBytes);
    for (;;) {
      const int got = PageReadLine(buffer.data(), kLineBufferBytes);
      if (got > 0) {
        line = buffer.data();
        return true;
      }
      if (got < 0) return false;
      Yield(device, kKeyPollMs);
    }
  }

 private:
  // Shows what has changed, then gives the browser `ms` of its time.
  void Yield(Device& device, int ms) {
    if (device.started && device.visualDirty) {
      lastFrameMs_ = emscripten_get_now();
      Render(device);
    }
    emscripten_sleep(ms > 0 ? ms : 0);
  }

  // The visual page with the palette and background colour applied.
  void Render(Device& device) {
    device.visualDirty = false;
    const int count = device.width * device.height;
    rgba_.resize(static_cast<size_t>(count) * 4);
    unsigned colours[16];
    for (int value = 0; value < 16; ++value) colours[value] = DisplayedColour(device, value);
    const std::vector<uint8_t>& page = device.pages[device.visualPage];
    for (int i = 0; i < count; ++i) {
      const unsigned rgb = colours[page[i] & 15];
      rgba_[4 * i] = static_cast<uint8_t>(rgb >> 16);
      rgba_[4 * i + 1] = static_cast<uint8_t>(rgb >> 8);
      rgba_[4 * i + 2] = static_cast<uint8_t>(rgb);
      rgba_[4 * i + 3] = 255;
    }
    PagePresent(rgba_.data(), device.width, device.height);
  }

  bool graphics_;
  double start_;
  double lastFrameMs_ = -1e9;
  std::vector<uint8_t> rgba_;
};

// The browser's file system starts with a file-creation mask that denies
// everything; a desktop process starts with 022, so files are created
// readable by all and writable by their owner.
void UseDesktopFileMask() {
  umask(022);
}

}  // namespace

// The page saves its pictures from the canvas (its Screenshot button); the
// browser build writes no PNG files, so a snapshot asked of a headless
// device there fails as a picture that could not be written.
bool WritePagePng(const Device&, int, const std::string&) {
  return false;
}
bool WriteVisiblePng(const Device&, const std::string&) {
  return false;
}

// In the browser the page's canvas is the program's window.
DevicePtr CreateWindowDevice() {
  UseDesktopFileMask();
  DevicePtr device(new Device);
  device->host = std::make_unique<BrowserHost>(true);
  return device;
}

// The browser's build records nothing (it has no giflib): a recording
// asked for on the command line is not made, and a time-lapse is refused.
DevicePtr CreateWindowDevice(const WindowRecording&) {
  return CreateWindowDevice();
}
bool MakeTimeLapse(Device&, const std::string&, int, int, int, std::string& reason) {
  reason = "the browser's build makes no recordings";
  return false;
}

// The setup program's text screen on the page.
DevicePtr CreateConsoleDevice() {
  UseDesktopFileMask();
  DevicePtr device(new Device);
  device->host = std::make_unique<BrowserHost>(false);
  return device;
}

// The page's text panel is the text screen's window there.
DevicePtr CreateTextWindowDevice(const std::string&) {
  return CreateConsoleDevice();
}
