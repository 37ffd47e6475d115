#include "shell/main_program.h"

#include "common/program_stop.h"
#include "device/console.h"
#include "device/graph.h"
#include "shell/configuration.h"
#include "shell/menu_layout.h"
#include "shell/observing_state.h"
#include "shell/startup.h"
#include "sky/star_catalogue.h"

int RunVdome(ObservingState& state, Device& device) {
  ClrScr(device);
  ReadConfiguration(state);
  InitialiseDisplay(state, device);
  LoadStarCatalogue(state);
  SoundChirp(device);
  FillBodyTables(state);
  state.firstRun = true;
  state.menuChoice = '0';
  state.viewElevation = 0_r;
  ClearChangeFlags(state);
  LayoutMenuAndDialog(state, device);

  // --- Steps 11-16: the start-up dialogs, the first sky and the main loop.
  // Until they exist, keys are read until "9".
  do {
    state.menuChoice = static_cast<char>(ReadKey(device));
  } while (state.menuChoice != '9');
  // --- End of steps 11-16.

  CloseGraph(device);
  return 0;
}

int RunVdomeProgram(ObservingState& state, Device& device) {
  try {
    return RunVdome(state, device);
  } catch (const ProgramStop& stop) {
    if (GraphStarted(device)) CloseGraph(device);
    if (!stop.message.empty()) WriteLine(device, stop.message);
    return stop.exitCode;
  }
}
