#include "shell/main_program.h"

#include "astro/body_tables.h"
#include "common/config_record.h"
#include "common/program_stop.h"
#include "device/console.h"
#include "device/graph.h"
#include "shell/change_parameters.h"
#include "shell/configuration.h"
#include "shell/menu_bar.h"
#include "shell/menu_layout.h"
#include "shell/periodic_mode.h"
#include "shell/startup_dialogs.h"
#include "shell/title_sequence.h"
#include "sky/sky_drawing.h"
#include "sky/sky_sounds.h"
#include "sky/star_catalogue.h"
#include "state/observing_state.h"

int RunVdome(ObservingState& state, Device& device, ConfigurationSource configuration) {
  ClrScr(device);
  if (configuration == ConfigurationSource::kReadAtStart) ReadConfiguration(state);
  InitialiseDisplay(state, device);
  LoadStarCatalogue(state);
  SoundDoneTone(device);  // the start-up chirp
  FillBodyTables(state);
  state.firstRun = true;
  state.menuChoice = '0';
  state.viewElevation = 0_r;
  ClearChangeFlags(state);
  LayoutMenuAndDialog(state, device);

  // The questions are asked in the dialog box over the title screen.
  RunStartupDialogs(state, device);
  RedrawWholeSky(state, device);
  // The first picture leaves this copy to us; every later one makes it.
  GetImage(device, state.menuLeft, state.menuTop, state.menuRight, state.menuBottom,
           state.menuImage.data());
  state.firstRun = false;
  if (state.viewingMode == '2') RunPeriodicUpdates(state, device);

  // The main loop: the menu bar, and the periodic mode while it is chosen.
  do {
    ClearChangeFlags(state);
    RunMenu(state, device);
    if (state.viewingMode == '2') RunPeriodicUpdates(state, device);
  } while (state.menuChoice != '9');

  CloseGraph(device);
  return kExitNormal;
}

namespace {

// The configuration's values are taken as they are; a default place far
// outside any real one can carry the computation beyond the range of the
// reals. The stop then says where the value came from and what mends it.
std::string StopMessage(const ObservingState& state, const ProgramStop& stop) {
  const bool defaultPlaceOutOfRange = state.defaultLatitude < -90_r ||
                                      state.defaultLatitude > 90_r || state.defaultTimeZone < -12 ||
                                      state.defaultTimeZone > 12;
  if (stop.exitCode != kExitFloatOverflow || state.locationChoice != '1' ||
      !defaultPlaceOutOfRange) {
    return stop.message;
  }
  return stop.message + ": the default latitude (" + FormatReal48(state.defaultLatitude, 0, 2) +
         ") or time zone (" + std::to_string(state.defaultTimeZone) + ") of " + kConfigFileName +
         " is out of range; vdomecfg writes a new " + kConfigFileName;
}

}  // namespace

int RunVdomeProgram(ObservingState& state, Device& device, ConfigurationSource configuration) {
  try {
    return RunVdome(state, device, configuration);
  } catch (const ProgramStop& stop) {
    if (GraphStarted(device)) CloseGraph(device);
    const std::string message = StopMessage(state, stop);
    if (!message.empty()) WriteLine(device, message);
    return stop.exitCode;
  }
}
