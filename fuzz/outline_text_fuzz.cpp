// moon.dat and mface.dat: any text is drawn through both mappings of the
// outline reader on the headless screen without a stop or a fault.
#include <cstdint>

#include "device/device.h"
#include "device/graph.h"
#include "fuzz_folder.h"
#include "hosts/hosts.h"
#include "screens/outline_file.h"
#include "screens/outline_mapping.h"
#include "state/observing_state.h"
#include "support/ega_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("moon.dat", data, size);
  static DevicePtr device = [] {
    DevicePtr d = CreateHeadlessDevice("", ".");
    InitGraph(*d, kDriverEga, 1, "");
    return d;
  }();
  const ObservingState state = EgaDialogState();
  ClearViewPort(*device);
  OutlineMapping view = MoonViewMapping(state);
  DrawOutlineFile(*device, "moon.dat", view);
  FUZZ_CHECK(view.anchored);
  OutlineMapping face = MoonFaceMapping(state);
  DrawOutlineFile(*device, "moon.dat", face);
  return 0;
}
