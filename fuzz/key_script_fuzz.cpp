// The headless runner's key scripts: a script is either refused whole with
// the script error, or every item it yields is a key code, a snapshot's,
// text's or recording's name inside the output folder, a stop or an idle
// time, and a device can use it up.
#include <cstdint>
#include <string>

#include "common/program_stop.h"
#include "device/console.h"
#include "device/device.h"
#include "device/graph.h"
#include "fuzz_folder.h"
#include "hosts/hosts.h"
#include "hosts/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterFuzzFolder();
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptItem> items;
  try {
    items = ParseKeyScript(script);
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.exitCode == kExitBadKeyScript);
    return 0;
  }
  for (const ScriptItem& item : items) {
    if (item.kind == ScriptItem::kKey) FUZZ_CHECK(item.code >= 0 && item.code <= 255);
    if (item.kind == ScriptItem::kSnap || item.kind == ScriptItem::kText ||
        item.kind == ScriptItem::kRecord) {
      FUZZ_CHECK(!item.name.empty() && item.name.find('/') == std::string::npos &&
                 item.name.find('\0') == std::string::npos);
    }
    if (item.kind == ScriptItem::kIdle) FUZZ_CHECK(item.ms >= 0);
  }
  // Used up through key tests, key reads and line reads in turn; pictures
  // are not written (the screen is never started).
  DevicePtr device = CreateHeadlessDevice(script, ".");
  int reads = 0;
  try {
    for (;; ++reads) {
      if (reads % 3 == 0) KeyPressed(*device);
      if (reads % 3 == 1) ReadKey(*device);
      std::string line;
      if (reads % 3 == 2 && !ReadLine(*device, line)) break;
      FUZZ_CHECK(reads <= static_cast<int>(3 * items.size() + 400));
    }
  } catch (const ProgramStop& stop) {
    // A recording that ends before any picture was shown has no frame to
    // write, and says so with its code.
    bool records = false;
    for (const ScriptItem& item : items) records = records || item.kind == ScriptItem::kRecord;
    FUZZ_CHECK(stop.exitCode == kExitScriptExhausted ||
               (records && stop.exitCode == kExitOutputNotWritten));
  }
  return 0;
}
