// vdome-headless SCRIPT OUTDIR: the real vdome on the headless device.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "common/command_line.h"
#include "common/program_stop.h"
#include "device/device.h"
#include "hosts/hosts.h"
#include "hosts/png_writer.h"
#include "shell/main_program.h"
#include "state/observing_state.h"

namespace {

const ProgramUsage kCommandLine = DescribeProgram(
    {.name = "vdome-headless",
     .synopsis = "SCRIPT OUTDIR",
     .help = "\n"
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
             "  {{} {}}      the braces themselves\n"
             "  {snap NAME}  write OUTDIR/NAME.png of the visible page\n"
             "  {text NAME}  write OUTDIR/NAME.txt, the words on the visible page,\n"
             "               one line a screen row, in reading order\n"
             "  {idle MS}    the key test reports no key until MS ms have passed\n"
             "               (at most 86400000, 24 hours)\n"
             "  {record NAME} record the visible page into OUTDIR/NAME.gif, an\n"
             "               animated GIF of 1280x960 frames on the virtual clock,\n"
             "               up to {stop} or the end ({record NAME 640x480}: smaller)\n"
             "  {stop}       end the recording\n"
             "Directives take effect in order, each after the one before it: the\n"
             "snapshot of {idle 400}{snap a} is taken once the 400 ms have passed.\n"
             "\n"
             "Exit code: vdome's own (0 after \"9\", 2/5/100 for file errors); 86\n"
             "when the script is used up while vdome waits for a key; 64 for another\n"
             "number of arguments than two or an unreadable script, 65 for an error\n"
             "in the script, 73 when OUTDIR or a snapshot or recording in it cannot be\n"
             "written; 2 for an unknown option.\n"});

// The whole of a stream as text, read in blocks.
bool ReadAll(std::FILE* file, std::string& text) {
  char block[65536];
  size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
  return std::ferror(file) == 0;
}

// The output folder must exist and take new files before anything runs.
bool CheckOutputFolder(const std::string& outDir) {
  struct stat status;
  const char* reason = nullptr;
  if (stat(outDir.c_str(), &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISDIR(status.st_mode)) {
    reason = "not a folder";
  } else if (access(outDir.c_str(), W_OK | X_OK) != 0) {
    reason = std::strerror(errno);
  }
  if (reason == nullptr) return true;
  std::cerr << "vdome-headless: cannot write into the output folder " << outDir << ": " << reason
            << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  const int answered = ParseCommandLine(argc, argv, kCommandLine, arguments);
  if (answered != kProgramGoesOn) return answered;
  if (arguments.size() != 2) {
    std::cerr << kCommandLine.usage << kCommandLine.help;
    return kExitUsage;
  }
  const std::string& scriptPath = arguments[0];
  std::string script;
  if (scriptPath == "-") {
    if (!ReadAll(stdin, script)) {
      std::cerr << "vdome-headless: cannot read the key script from standard input\n";
      return kExitUsage;
    }
  } else {
    std::FILE* file = std::fopen(scriptPath.c_str(), "rb");
    const bool read = file != nullptr && ReadAll(file, script);
    if (file != nullptr) std::fclose(file);
    if (!read) {
      std::cerr << "vdome-headless: cannot read the key script " << scriptPath << "\n";
      return kExitUsage;
    }
  }
  const std::string outDir = arguments[1];
  if (!CheckOutputFolder(outDir)) return kExitOutputNotWritten;
  try {
    DevicePtr device = CreateHeadlessDevice(std::move(script), outDir);
    ObservingState state;
    int code = RunVdomeProgram(state, *device);
    // A run that stopped before the graphics started has no picture.
    if (code != kExitScriptExhausted && code != kExitOutputNotWritten && PageWidth(*device) > 0 &&
        !WriteVisiblePng(*device, outDir + "/final.png")) {
      std::cerr << "vdome-headless: cannot write " << outDir << "/final.png\n";
      code = kExitOutputNotWritten;
    }
    if (!WriteDeviceEvents(*device, outDir + "/events.log")) {
      std::cerr << "vdome-headless: cannot write " << outDir << "/events.log\n";
      code = kExitOutputNotWritten;
    }
    return code;
  } catch (const ProgramStop& stop) {
    if (!stop.message.empty()) std::cerr << stop.message << "\n";
    return stop.exitCode;
  }
}
