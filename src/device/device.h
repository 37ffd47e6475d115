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
// A program gets its device from the hosts (hosts/hosts.h), which make one
// for each platform. The graphics operations are in device/graph.h, the
// keyboard, speaker, clock and text screen in device/console.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Device;
struct DeviceDeleter {
  void operator()(Device* device) const;
};
using DevicePtr = std::unique_ptr<Device, DeviceDeleter>;

// Gives the device's window a new title (no effect without a window).
void SetWindowTitle(Device& device, const std::string& title);

// Ends the recordings the device's host keeps, once the program is over;
// false when one the command line asked for could not be written (the
// host has said why on standard error).
bool EndScreenRecordings(Device& device);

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

// The RGB colour (0xRRGGBB) that a pixel value shows as on the screen now
// (pixel value 0 shows the background colour).
unsigned DisplayedColour(const Device& device, int pixelValue);
// The colour (0xRRGGBB) of index 0..15 of the standard 16-colour palette;
// every pixel the screen shows is one of these.
unsigned StandardColour(int index);
