// vdome-headless SCRIPT OUTDIR: the real vdome on the headless device.
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/program_stop.h"
#include "device/device.h"
#include "shell/main_program.h"
#include "shell/observing_state.h"

namespace {

const char* const kHelp =
    "usage: vdome-headless SCRIPT OUTDIR\n"
    "\n"
    "Runs vdome in the current directory on the headless device: keys come\n"
    "from the key script in the file SCRIPT (\"-\" reads it from standard\n"
    "input), time is virtual, and OUTDIR receives the snapshots, final.png\n"
    "(the visible page at the end) and events.log (sounds, waits and\n"
    "text-screen output, each with its virtual time in ms).\n"
    "\n"
    "Key script: characters stand for themselves; line breaks are ignored;\n"
    "named keys in braces:\n"
    "  {Enter} {Esc} {Backspace} {Tab} {Space}\n"
    "  {F1} ... {F10} {Up} {Down} {Left} {Right} {Home} {End}\n"
    "  {PgUp} {PgDn} {Ins} {Del}\n"
    "  {snap NAME}  write OUTDIR/NAME.png of the visible page\n"
    "  {idle MS}    the key test reports no key until MS ms have passed\n"
    "\n"
    "Exit code: vdome's own (0 after \"9\", 2/5/100 for file errors), or 86\n"
    "when the script is used up while vdome waits for a key.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kHelp;
    return 0;
  }
  if (argc != 3) {
    std::cerr << kHelp;
    return 2;
  }
  std::stringstream script;
  if (std::strcmp(argv[1], "-") == 0) {
    script << std::cin.rdbuf();
  } else {
    std::ifstream file(argv[1]);
    if (!file) {
      std::cerr << "vdome-headless: cannot read the key script " << argv[1] << "\n";
      return 2;
    }
    script << file.rdbuf();
  }
  const std::string outDir = argv[2];
  try {
    DevicePtr device = CreateHeadlessDevice(script.str(), outDir);
    ObservingState state;
    const int code = RunVdomeProgram(state, *device);
    if (code != kExitScriptExhausted) WriteVisiblePng(*device, outDir + "/final.png");
    WriteDeviceEvents(*device, outDir + "/events.log");
    return code;
  } catch (const ProgramStop& stop) {
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    return stop.exitCode;
  }
}
