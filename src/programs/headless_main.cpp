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
#include "common/data_file.h"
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
             "number of arguments than two or an unreadable script (one that is not\n"
             "a regular file, or longer than 16 MiB), 65 for an error in the script,\n"
             "73 when OUTDIR or a snapshot or recording in it cannot be written; 2\n"
             "for an unknown option.\n"});

// A key script is at most this long (16 MiB, some six million keys; the
// soak's are 2000 keys): a longer one, or a device such as /dev/zero that
// never ends, is refused before it fills the memory.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// The whole script from `file`, or the reason it cannot be used.
bool ReadScript(std::FILE* file, std::string& script, std::string& reason) {
  std::vector<unsigned char> bytes;
  if (!ReadAtMost(file, kMaxScriptBytes, bytes)) {
    reason = std::strerror(errno);
    return false;
  }
  if (bytes.size() > kMaxScriptBytes) {
    reason = "longer than 16 MiB (16777216 bytes)";
    return false;
  }
  script.assign(bytes.begin(), bytes.end());
  return true;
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
  std::string reason;
  bool read = false;
  if (scriptPath == "-") {
    read = ReadScript(stdin, script, reason);
  } else {
    // Only a regular file: a pipe with no writer would hold the open for
    // ever (a script from a pipe comes through "-").
    int error = 0;
    std::FILE* file = OpenDataFile(scriptPath, error);
    if (file == nullptr) {
      reason = FileErrorReason(error);
    } else {
      read = ReadScript(file, script, reason);
      std::fclose(file);
    }
  }
  if (!read) {
    std::cerr << "vdome-headless: cannot read the key script "
              << (scriptPath == "-" ? std::string("from standard input") : scriptPath) << ": "
              << reason << "\n";
    return kExitUsage;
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
