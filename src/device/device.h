// The device: one graphics screen of paletted pages, the keyboard, the
// speaker, the clock, a pseudo-random generator and the text screen.
//
// Every program of the system makes one Device and passes it explicitly to
// every procedure that draws, reads keys, sounds or waits. The rasteriser is
// the same for every host; only the host differs:
//   window    an SDL2 window shows the visual page at 4:3, keys come from
//             it, sound goes to SDL audio, waits are real;
//   headless  keys come from a key script, time is virtual (a wait advances a
//             clock at once), sounds and text-screen output go to an events
//             log, pages can be written as PNG;
//   console   the text screen only (the setup program): the terminal, or
//             plain standard input and output when they are not a terminal.
//
// The graphics operations are in device/graph.h, the keyboard, speaker,
// clock and text screen in device/console.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Device;
struct DeviceDeleter {
  void operator()(Device* device) const;
};
using DevicePtr = std::unique_ptr<Device, DeviceDeleter>;

// The real window (opened by InitGraph; the title is "Vesper Dome").
DevicePtr CreateWindowDevice();

// The headless twin. `keyScript` uses the key-script syntax (below);
// snapshots named in it are written into `outDir` (which must exist).
//
// Key script: characters as typed; {Enter} {Esc} {Backspace} {Tab} {Space}
// {F1} ... {F10} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins}
// {Del}; {{} and {}} the braces themselves; {snap NAME} writes NAME.png of
// the visible page; {idle MS} makes the key test report no key until MS of
// virtual time have passed (at most kMaxIdleMs, 24 hours, key_script.h);
// line breaks are ignored. Directives take effect in order, each after the
// one before it ({idle 400}{snap a} takes the picture once the 400 ms have
// passed). A "{" without its "}" is refused.
// When the script is used up while the program reads a key, the device
// writes final.png into outDir and throws ProgramStop{kExitScriptExhausted,
// ...}; a snapshot that cannot be written throws
// ProgramStop{kExitOutputNotWritten, ...}.
DevicePtr CreateHeadlessDevice(std::string keyScript, const std::string& outDir);

// Text screen, keyboard lines and timing on the terminal, no graphics.
DevicePtr CreateConsoleDevice();

// The text screen alone in a window of its own, for the setup program
// where there is no terminal: the PC's 80 × 25 text mode (8 × 8 font,
// light grey on black, shown at 4:3), keys from the window, lines echoed
// and edited at a blinking cursor. The window, titled `title`, opens at
// once; when it cannot, ProgramStop{kExitBgiError, reason} is thrown.
// Closing the window ends the input: a line being read reports the end of
// input, a key being waited for stops the program (exit code 0).
DevicePtr CreateTextWindowDevice(const std::string& title);

// Gives the device's window a new title (no effect without a window).
void SetWindowTitle(Device& device, const std::string& title);

// --- Inspection (all hosts; mostly used by tests and the headless runner) --

// The events log: one line per sound, silence, wait, text-screen output and
// snapshot, each prefixed with the virtual (headless) or real time in ms,
// e.g. "120 sound 440", "620 nosound", "620 delay 500", "700 text HELLO".
const std::vector<std::string>& DeviceEvents(const Device& device);
// Writes the events log, one line each, to `path`.
bool WriteDeviceEvents(const Device& device, const std::string& path);

// Milliseconds since the device was created (virtual when headless).
long long DeviceTimeMs(const Device& device);

// Raw page access: width × height bytes of palette indices, row by row.
int PageWidth(const Device& device);
int PageHeight(const Device& device);
const unsigned char* PagePixels(const Device& device, int page);

// Writes the visible page (or a given page) as an RGB PNG with the palette
// and background colour applied, at the page's own size.
bool WriteVisiblePng(const Device& device, const std::string& path);
bool WritePagePng(const Device& device, int page, const std::string& path);

// The RGB colour (0xRRGGBB) that a pixel value shows as on the screen now
// (pixel value 0 shows the background colour).
unsigned DisplayedColour(const Device& device, int pixelValue);
