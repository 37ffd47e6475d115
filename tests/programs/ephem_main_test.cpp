// vdome-ephem as a user runs it: its output lines and its exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct EphemRun {
  int exitCode;
  std::string out;
};

EphemRun RunEphem(const std::string& arguments) {
  std::string command = std::string(VDOME_EPHEM) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// name → the words after it (the series lines keyed "series NAME").
std::map<std::string, std::vector<std::string>> Lines(const std::string& out) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, word;
    words >> name;
    if (name == "series") {
      words >> word;
      name += " " + word;
    }
    while (words >> word) lines[name].push_back(word);
  }
  return lines;
}

TEST(VdomeEphem, PrintsEveryValueForJ2000) {
  EphemRun run = RunEphem("2000 1 1 12.00 0 34");
  ASSERT_EQ(run.exitCode, 0);
  auto lines = Lines(run.out);
  const char* single[] = {"julianDay",
                          "julianDayAt0h",
                          "localSiderealTime",
                          "utDay",
                          "d",
                          "T",
                          "obliquity",
                          "nutationInLongitude",
                          "moonElongation",
                          "illuminatedFraction",
                          "phaseWord",
                          "sunriseSiderealTime",
                          "sunsetSiderealTime",
                          "dayLength"};
  for (const char* name : single) EXPECT_EQ(lines[name].size(), 1u) << name;
  const char* bodies[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                          "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  EXPECT_EQ(lines["series Earth"].size(), 3u);
  EXPECT_EQ(lines["series Earth"][1], "0");
  for (const char* body : bodies) {
    EXPECT_EQ(lines[std::string("series ") + body].size(), 3u) << body;
    EXPECT_EQ(lines[body].size(), 2u) << body;
  }
  EXPECT_EQ(lines.size(), 14u + 11u + 10u);
  EXPECT_EQ(lines["julianDay"][0], "2451545");
  EXPECT_NEAR(std::stod(lines["obliquity"][0]), 23.4, 0.05);
  EXPECT_NEAR(std::stod(lines["nutationInLongitude"][0]), -13.9, 0.05);
  EXPECT_NEAR(std::stod(lines["Jupiter"][0]), 1.59, 0.005);
  EXPECT_EQ(lines["phaseWord"][0], "Waning");
  // At least 10 significant digits.
  EXPECT_GE(lines["localSiderealTime"][0].size(), 11u);
}

TEST(VdomeEphem, BadArgumentsGiveUsageAndExitCodeTwo) {
  const char* bad[] = {
      "",                       // none
      "2000 1 1 12.00 0",       // five
      "2000 1 1 12.00 0 34 7",  // seven
      "year 1 1 12.00 0 34",    // not a number
      "2000 13 1 12.00 0 34",   // month
      "2000 0.5 1 12.00 0 34",
      "2000 1 0 12.00 0 34",  // day
      "2000 1 32 12.00 0 34",
      "2000 1 1 24 0 34",       // clock
      "2000 1 1 12.00 13 34",   // zone
      "2000 1 1 12.00 0 90.5",  // latitude
      "40000 1 1 12.00 0 34",   // year beyond 16 bits
  };
  for (const char* arguments : bad) EXPECT_EQ(RunEphem(arguments).exitCode, 2) << arguments;
}

TEST(VdomeEphem, TheDialogsLimitsAreAccepted) {
  for (const char* arguments : {"1989 12 31 23.99 -12 -90", "1989 1 0.5 0 12 90"})
    EXPECT_EQ(RunEphem(arguments).exitCode, 0) << arguments;
}

}  // namespace
