// The hosts: how a program gets its device. Each makes a Device whose
// rasteriser is the device's own and whose Host (device/device_internal.h)
// is the platform's: on the desktop the SDL2 window (window_host.cpp), the
// terminal (console_host.cpp) and the headless twin (headless_host.cpp);
// in the browser the page (browser_host.cpp) and the headless twin.
// Only the programs, and whatever else must make a device (the tests, the
// benchmarks, the tools), include this.
#pragma once

#include <string>

#include "device/device.h"
#include "device/picture.h"

// What the window records (hosts/gif_writer.h): `path` "" for nothing
// from the start; Ctrl+F6 starts and stops a recording of its own in the
// current folder all the same, named as the screenshots are with ".gif".
struct WindowRecording {
  std::string path;  // everything the window shows, from its first picture to its end
  int width = kPictureWidth, height = kPictureHeight;  // the frames' size, Ctrl+F6's too
};

// The real window (opened by InitGraph; the title is "Vesper Dome").
// EndScreenRecordings (device/device.h) ends its recordings.
DevicePtr CreateWindowDevice();
DevicePtr CreateWindowDevice(const WindowRecording& recording);

// A time-lapse: the periodic mode's pictures as the frames of an animated
// GIF, each standing kTimeLapseFrameMs, on `device` (the window's or the
// headless twin's, which make the same file). From here on the device's
// waits do not wait and its tones are silent, its key tests report no
// key until `steps` pictures are shown, then Escape, and "9" to every
// read after; a read that waits before then (keys that did not start the
// periodic mode) stops the program with kExitBadKeyScript. False, with
// the reason, when the file cannot be begun. EndScreenRecordings is false
// when fewer pictures were shown or the file could not be written.
constexpr int kTimeLapseFrameMs = 500;
bool MakeTimeLapse(Device& device, const std::string& path, int steps, int width, int height,
                   std::string& reason);

// The headless twin. `keyScript` uses the key-script syntax (below);
// snapshots named in it are written into `outDir` (which must exist).
//
// Key script: characters as typed; {Enter} {Esc} {Backspace} {Tab} {Space}
// {F1} ... {F10} {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins}
// {Del}; {{} and {}} the braces themselves; {snap NAME} writes NAME.png of
// the visible page; {text NAME} writes NAME.txt, the visible page's text
// (device/screen_text.h) and a line break; {idle MS} makes the key test report no key until MS of
// virtual time have passed (at most kMaxIdleMs, 24 hours, hosts/key_script.h);
// {record NAME} records the visible page into NAME.gif up to {stop} or the
// run's end ({record NAME 640x480} smaller; hosts/gif_writer.h);
// line breaks are ignored. Directives take effect in order, each after the
// one before it ({idle 400}{snap a} takes the picture once the 400 ms have
// passed). A "{" without its "}" is refused.
// When the script is used up while the program reads a key, the device
// writes final.png into outDir and throws ProgramStop{kExitScriptExhausted,
// ...}; a snapshot or a recording that cannot be written throws
// ProgramStop{kExitOutputNotWritten, ...}.
DevicePtr CreateHeadlessDevice(std::string keyScript, const std::string& outDir);

// Text screen, keyboard lines and timing on the terminal, no graphics.
DevicePtr CreateConsoleDevice();

// The text screen alone in a window of its own, for the setup program
// where there is no terminal: the PC's 80 × 25 text mode (8 × 8 font,
// light grey on black) and under it a row for the status line
// (SetStatusLine), the two shown at 4:3; keys from the window, lines
// echoed and edited at a blinking cursor. The window, titled `title`, opens at
// once; when it cannot, ProgramStop{kExitBgiError, reason} is thrown.
// Closing the window ends the input: a line being read reports the end of
// input, a key being waited for stops the program (exit code 0).
DevicePtr CreateTextWindowDevice(const std::string& title);
