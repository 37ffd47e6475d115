// vdome-scene's nine words: each wrong one is refused with exit code 2 and
// a line that names it, the first wrong one when there are several; the
// edges of every range and the other spellings are taken, so that the run
// goes on to the star catalogue (missing here, which ends it quickly).
#include <gtest/gtest.h>

#include <string>

#include "support/run_folder.h"

namespace {

// Exit code and standard error of vdome-scene with `words` in a run folder
// without data files, the folder given as DATADIR.
int RunScene(const RunFolder& folder, const std::string& words, std::string& errors) {
  return RunCommand(BinPath("vdome-scene") + " " + words + " " + folder.path() + "/scene.png " +
                        folder.path() + " 2>&1 >/dev/null",
                    "", &errors);
}

TEST(SceneOptionsTest, EachWordIsRefusedByNameOrTakenUpToItsEdges) {
  RunFolder folder(kNoDataFiles);
  struct Case {
    const char* words;  // ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION
    const char* line;   // on standard error
  };
  const char* const kTaken = "Runtime error 2: vdome.xyz";
  const Case cases[] = {
      {"bga 34 1989 1 15 20.00 8 east 0", "vdome-scene: adapter must be ega, cga or vga: bga"},
      {"ega north 1989 1 15 20.00 8 east 0", "vdome-scene: not a number for the latitude: north"},
      {"ega 90.5 1989 1 15 20.00 8 east 0", "vdome-scene: latitude outside -90 … 90: 90.5"},
      {"ega 34 1989.5 1 15 20.00 8 east 0", "vdome-scene: not a year: 1989.5"},
      {"ega 34 1989 x 15 20.00 8 east 0", "vdome-scene: not a number for the month: x"},
      {"ega 34 1989 13 15 20.00 8 east 0", "vdome-scene: month outside 1 … 12: 13"},
      {"ega 34 1989 1 x 20.00 8 east 0", "vdome-scene: not a number for the day: x"},
      {"ega 34 1989 1 0 20.00 8 east 0", "vdome-scene: day outside 0 … 31: 0"},
      {"ega 34 1989 1 31.5 20.00 8 east 0", "vdome-scene: day outside 0 … 31: 31.5"},
      {"ega 34 1989 1 15 x 8 east 0", "vdome-scene: not a number for the clock: x"},
      {"ega 34 1989 1 15 24 8 east 0", "vdome-scene: clock outside 0 … 23.59: 24"},
      {"ega 34 1989 1 15 -0.01 8 east 0", "vdome-scene: clock outside 0 … 23.59: -0.01"},
      {"ega 34 1989 1 15 20.00 x east 0", "vdome-scene: not a number for the zone: x"},
      {"ega 34 1989 1 15 20.00 -13 east 0", "vdome-scene: zone outside -12 … 12: -13"},
      {"ega 34 1989 1 15 20.00 8 up 0",
       "vdome-scene: facing must be north, south, east or west: up"},
      {"ega 34 1989 1 15 20.00 8 east x", "vdome-scene: not a number for the elevation: x"},
      {"ega 34 1989 1 15 20.00 8 east 30",
       "vdome-scene: elevation must be 0, 22.5, 45, 67.5 or 90: 30"},
      // Several wrong: the first is named.
      {"ega 91 1989 13 15 20.00 8 up 0", "vdome-scene: latitude outside -90 … 90: 91"},
      // The edges and the other spellings, in either case.
      {"VGA -90 1989 12 31 23.59 -12 N 90", kTaken},
      {"1 90 1989 1 0.5 0 12 w 67.5", kTaken},
      {"3 0 1989 6 1 0 0 4 22.5", kTaken},
      {"Cga 0 1989 6 1 12 8 S 45", kTaken},
  };
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_EQ(RunScene(folder, c.words, errors), 2) << c.words << ": " << errors;
    EXPECT_EQ(errors.rfind(c.line, 0), 0u) << c.words << ": " << errors;
  }
}

}  // namespace
