#include "program_run.h"

#include <sstream>

#include "common/program_stop.h"
#include "device/graph.h"
#include "device/screen_text.h"
#include "hosts/hosts.h"
#include "shell/main_program.h"
#include "support/event_count.h"
#include "support/pixel_count.h"

ProgramRun::ProgramRun(const std::string& keys, char graphicsChoice, char crickets) {
  ConfigRecord config = ConfigFor(graphicsChoice);
  config.cricketSounds = crickets;
  folder.WriteConfig(config);
  device = CreateHeadlessDevice(keys, folder.path());
  std::ostringstream heard;
  SetAnnouncementStream(*device, &heard);
  try {
    exitCode = RunVdome(state, *device);
  } catch (const ProgramStop& stop) {
    exitCode = stop.exitCode;
  }
  SetAnnouncementStream(*device, nullptr);
  said = heard.str();
}

int ProgramRun::Count(int page, int x1, int y1, int x2, int y2, int colour) const {
  return CountPagePixels(*device, page, x1, y1, x2, y2, colour);
}

int ProgramRun::Events(const std::string& word) const {
  return CountEvents(*device, word);
}

int ProgramRun::EventsEnding(const std::string& tail) const {
  return CountEventsEnding(*device, tail);
}

RgbImage ProgramRun::Snapshot(const std::string& name) const {
  RgbImage image;
  ReadPng(folder.path() + "/" + name + ".png", image);
  return image;
}

bool MenuBarOn(const ProgramRun& run, int page) {
  const ObservingState& s = run.state;
  const int frame = s.frameColour;
  return run.Count(page, s.menuLeft, s.menuTop, s.menuRight, s.menuTop, frame) ==
             s.menuRight - s.menuLeft + 1 &&
         run.Count(page, s.menuLeft + 1, s.menuTop + 5, s.menuRight - 1, s.menuTop + 5, kWhite) >
             0 &&
         run.Count(page, s.menuLeft + 1, s.menuTop + 13, s.menuRight - 1, s.menuTop + 13, kWhite) ==
             0 &&
         run.Count(page, s.menuLeft + 1, s.menuTop + 14, s.menuRight - 1, s.menuTop + 14, kWhite) >
             0;
}
