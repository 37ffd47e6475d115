// Whole runs of vdome-headless and vdome-scene against a recorded
// reference: the pixels of every picture, the events log and the exit code.
// A change of any of them fails the run's case and names the file, which
// stays with the run's other outputs in test-failures/NAME/ of the build
// folder (see FailureFolder); a change that is meant is recorded again with
//   VDOME_RECORD_REFERENCE=1 ctest --test-dir build -R Reference
// which rewrites tests/programs/reference/NAME.txt.
//
// The scripts end with "9" (exit code 0) and use no {idle}: what the
// runner does when a script is used up, and where a snapshot falls after
// an idle stretch, play no part in these pictures. Every key of the menu
// bar has a script of its own, each screen snapped while it waits for a
// key and again once it is left; every run has all the data files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/rgb_image.h"
#include "support/run_folder.h"

namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: a fixed, dependency-free digest of a file's content.
uint64_t Digest(const unsigned char* bytes, size_t size) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// One line per output file, sorted by name: "NAME.png WxH DIGEST" over the
// decoded RGB pixels (independent of the PNG encoder), "events.log BYTES
// DIGEST" over the log's bytes; then "exit CODE".
std::map<std::string, std::string> Describe(const std::string& outDir, int exitCode) {
  std::map<std::string, std::string> lines;
  for (const auto& entry : fs::directory_iterator(outDir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".png") {
      RgbImage image;
      if (!ReadPng(entry.path().string(), image)) {
        lines[name] = "unreadable";
        continue;
      }
      lines[name] = std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
                    Hex(Digest(image.rgb.data(), image.rgb.size()));
    } else if (name == "events.log") {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const std::string bytes = text.str();
      lines[name] = std::to_string(bytes.size()) + " " +
                    Hex(Digest(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    }
  }
  lines["exit"] = std::to_string(exitCode);
  return lines;
}

std::string ReferencePath(const std::string& name) {
  return std::string(VDOME_REFERENCE_DIR) + "/" + name + ".txt";
}

std::map<std::string, std::string> ReadReference(const std::string& name) {
  std::map<std::string, std::string> lines;
  std::ifstream in(ReferencePath(name));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    lines[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
  }
  return lines;
}

// Where a run that differs from its reference leaves its outputs:
// test-failures/NAME/ in the build folder, with the reference beside them
// as expected.txt and what the run gave as produced.txt. A run that
// matches removes the folder, so that only the cases that fail now have one.
std::string FailureFolder(const std::string& name) {
  return std::string(VDOME_FAILURE_DIR) + "/" + name;
}

bool WriteLines(const std::string& path, const std::string& name,
                const std::map<std::string, std::string>& lines) {
  std::ofstream out(path, std::ios::trunc);
  out << "# " << name << ": file, size, FNV-1a digest (pixels or bytes); exit code\n";
  for (const auto& [file, text] : lines) out << file << " " << text << "\n";
  return out.good();
}

// Copies every output of the run and both descriptions into the failure
// folder; returns the folder.
std::string KeepOutputs(const std::string& name, const std::string& outDir,
                        const std::map<std::string, std::string>& have) {
  const std::string kept = FailureFolder(name);
  std::error_code ignored;
  fs::remove_all(kept, ignored);
  fs::create_directories(kept);
  for (const auto& entry : fs::directory_iterator(outDir)) {
    fs::copy_file(entry.path(), fs::path(kept) / entry.path().filename());
  }
  fs::copy_file(ReferencePath(name), fs::path(kept) / "expected.txt");
  WriteLines(kept + "/produced.txt", name, have);
  return kept;
}

// Compares a run's outputs with its reference, naming each difference and
// the folder where the run's files are kept; or records them when
// VDOME_RECORD_REFERENCE is set.
void CheckAgainstReference(const std::string& name, const std::string& outDir, int exitCode) {
  const auto have = Describe(outDir, exitCode);
  std::error_code ignored;
  fs::remove_all(FailureFolder(name), ignored);
  if (std::getenv("VDOME_RECORD_REFERENCE")) {
    ASSERT_TRUE(WriteLines(ReferencePath(name), name, have))
        << "cannot write " << ReferencePath(name);
    return;
  }
  const auto want = ReadReference(name);
  ASSERT_FALSE(want.empty()) << "no reference recorded at " << ReferencePath(name);
  if (want == have) return;
  const std::string kept = KeepOutputs(name, outDir, have);
  for (const auto& [file, text] : want) {
    const auto found = have.find(file);
    if (found == have.end()) {
      ADD_FAILURE() << name << ": " << file << " was not written (outputs kept in " << kept << "/)";
    } else if (found->second != text) {
      ADD_FAILURE() << name << ": " << file << " differs: expected " << text << ", produced "
                    << found->second << "; kept as " << kept << "/" << file;
    }
  }
  for (const auto& [file, text] : have) {
    if (!want.count(file)) {
      ADD_FAILURE() << name << ": " << file << " is new (" << text << "); kept as " << kept << "/"
                    << file;
    }
  }
}

// --- vdome on the headless device --------------------------------------------

const std::string kFirstSky = "1111989{Enter}2{Enter}28{Enter}20.45{Enter}";

struct ScriptCase {
  const char* name;
  char graphicsChoice;  // the configuration's card: '1' EGA, '2' CGA, '3' VGA
  std::string keys;
};

const ScriptCase kScripts[] = {
    // The title, the first dialog, the first sky with the menu bar, the end.
    {"StartUpEga", '1', "{snap title}x{snap dialog}" + kFirstSky + "{snap sky}9"},
    {"StartUpCga", '2', "{snap title}x{snap dialog}" + kFirstSky + "{snap sky}9"},
    {"StartUpVga", '3', "{snap title}x{snap dialog}" + kFirstSky + "{snap sky}9"},
    // Rejected answers (a latitude beyond 90, month 13) and a typed place
    // facing west, zone -1.
    {"WrongAnswers", '1',
     "x1295{Enter}{snap latitude}51.5{Enter}41989{Enter}13{Enter}{snap month}2{Enter}28{Enter}"
     "20.45{Enter}-1{Enter}{snap sky}9"},
    // Menu key 1 hides the bar, Escape brings it back.
    {"MenuHiddenAndShown", '1', "x" + kFirstSky + "1{snap hidden}{Esc}{snap shown}9"},
    {"NineEnds", '1', "x" + kFirstSky + "9"},
    // Periodic pictures two hours apart, across the end of February.
    {"PeriodicTwoHours", '1',
     "x22{Enter}111989{Enter}2{Enter}28{Enter}20.45{Enter}{snap first}a{snap second}a"
     "{snap third}{Esc}{snap menu}9"},
    // 2: the options list, the year and the hour marked, both asked, and
    // the sky of 1990 at 5.30 in the morning.
    {"OptionsYearAndHour", '1',
     "x" + kFirstSky +
         "2{snap list}2{snap yearMarked}5{snap hourMarked}9{snap yearAsked}"
         "1990{Enter}{snap hourAsked}5.30{Enter}{snap changedSky}9"},
    // 3: the time and position table, left with Escape.
    {"TimeAndPositionTable", '1', "x" + kFirstSky + "3{snap table}{Esc}{snap left}9"},
    // 4: the constellations in view facing east on 1 December 1989 at
    // 21.30, Orion (7) traced, its label hidden with F1, the list again,
    // Escape.
    {"ConstellationOrion", '1',
     "x1131989{Enter}12{Enter}1{Enter}21.30{Enter}4{snap list}7{Enter}{snap traced}"
     "{F1}{snap labelHidden}x{snap listAgain}{Esc}{snap left}9"},
    // 5: facing west on 28 February 1989 Mars and Jupiter are in view:
    // each ringed and named, the prompts between, the end of the pass.
    {"PlanetFinderWest", '1',
     "x1141989{Enter}2{Enter}28{Enter}20.45{Enter}5{snap mars}a{snap marsPrompt}b{snap jupiter}"
     "c{snap jupiterPrompt}d{snap passEnded}{Esc}{snap left}9"},
    // 6: the compass label facing south, two turns to the left, a tilt
    // up, Escape.
    {"ScrollTurnAndTilt", '1',
     "x1121989{Enter}12{Enter}1{Enter}21.30{Enter}6{snap label}{Left}{snap turnedOnce}{Left}"
     "{snap turnedTwice}{Up}{snap tiltedUp}{Esc}{snap left}9"},
    // 7: the Moon a day past first quarter, left with any key.
    {"MoonViewWaxing", '1',
     "x1131989{Enter}3{Enter}14{Enter}20.00{Enter}7{snap moon}x{snap left}9"},
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
  *out << c.name;
}

class ReferenceScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ReferenceScript, OutputsAsRecorded) {
  const ScriptCase& c = GetParam();
  RunFolder folder(AllDataFiles());
  folder.WriteConfig(ConfigFor(c.graphicsChoice));
  const std::string outDir = folder.path() + "/out";
  fs::create_directory(outDir);
  const int code = RunCommand(BinPath("vdome-headless") + " - " + outDir, c.keys, nullptr);
  CheckAgainstReference(c.name, outDir, code);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReferenceScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// --- vdome-scene ---------------------------------------------------------------

struct SceneCase {
  const char* name;
  const char* arguments;  // ADAPTER LAT YEAR MONTH DAY CLOCK ZONE FACING ELEVATION
};

const SceneCase kScenes[] = {
    {"SceneEgaEastEvening", "ega 34 1989 1 15 20.00 8 east 0"},
    {"SceneCgaNorthHigh", "cga 51.5 1992 2 29 23.30 0 north 45"},
    {"SceneVgaSouthZenith", "vga -33.9 1989 6 21 2.00 -10 south 90"},
    {"SceneEgaWestByDay", "ega 34 1989 1 15 12.00 8 west 22.5"},
    // The Moon's phase picture at symbol size: full, then a crescent.
    {"SceneEgaFullMoonRising", "ega 34 1989 1 21 20.00 8 east 22.5"},
    {"SceneVgaCrescentMoon", "vga 34 1989 2 10 19.00 8 west 0"},
};

void PrintTo(const SceneCase& c, std::ostream* out) {
  *out << c.name;
}

class ReferenceScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ReferenceScene, PictureAsRecorded) {
  const SceneCase& c = GetParam();
  RunFolder folder;
  const std::string outDir = folder.path() + "/out";
  fs::create_directory(outDir);
  const int code = RunCommand(
      BinPath("vdome-scene") + " " + c.arguments + " " + outDir + "/scene.png " + folder.path(), "",
      nullptr);
  CheckAgainstReference(c.name, outDir, code);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceScene, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
