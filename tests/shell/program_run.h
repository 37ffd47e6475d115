// The whole vdome program on the headless device, run to its end or to
// the end of its key script, with what the tests read from the run.
#pragma once

#include <string>

#include "device/device.h"
#include "state/observing_state.h"
#include "support/rgb_image.h"
#include "support/run_folder.h"

struct ProgramRun {
  RunFolder folder;
  DevicePtr device;
  ObservingState state;
  int exitCode = -1;
  // What a screen reader was given to say, one line a line.
  std::string said;

  // Runs vdome in a fresh run folder with the configuration of card
  // graphicsChoice and the keys of the key script.
  explicit ProgramRun(const std::string& keys, char graphicsChoice = '1', char crickets = 'n');

  // Pixels of value `colour` in a screen rectangle of a page (inclusive).
  int Count(int page, int x1, int y1, int x2, int y2, int colour) const;
  // Events of the device's log that contain `word`.
  int Events(const std::string& word) const;
  // Events that end with `tail` (" delay 5" and not " delay 500").
  int EventsEnding(const std::string& tail) const;
  // The snapshot {snap NAME} of the key script (empty when there is none).
  RgbImage Snapshot(const std::string& name) const;
};

// The menu bar on a page: its top edge in the frame colour and text on the
// two rows where its lines begin, nothing white between them.
bool MenuBarOn(const ProgramRun& run, int page);
