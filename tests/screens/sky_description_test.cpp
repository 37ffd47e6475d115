// The sky in words against the screens a sighted user reads: for real
// scenes, the bodies the description names on the screen are the bodies
// the planet finder marks, in its order, and the compass point and height
// it gives each, and whether the Sun and the Moon are up, agree with the
// places worked out here from the right ascensions, declinations and
// sidereal time the time and position table prints. All of it is read
// from the announcements, as a screen reader gets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "device/screen_text.h"
#include "screens/planet_finder.h"
#include "screens/time_position_table.h"
#include "screens_fixture.h"
#include "support/sky_scene.h"

namespace {

constexpr double kPi = 3.14159265358979;
// Places this close to a border between two compass points or two
// heights may be named by either: the table prints the sidereal time to
// the minute and the places to the second.
constexpr double kBorderDegrees = 1.5;

const char* const kPoints[16] = {"north", "north northeast", "northeast", "east northeast",
                                 "east",  "east southeast",  "southeast", "south southeast",
                                 "south", "south southwest", "southwest", "west southwest",
                                 "west",  "west northwest",  "northwest", "north northwest"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& text, const std::string& by) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (size_t next; (next = text.find(by, at)) != std::string::npos; at = next + by.size())
    parts.push_back(text.substr(at, next - at));
  parts.push_back(text.substr(at));
  return parts;
}

// A body's place as the table gives it and as worked out from it.
struct TablePlace {
  double raHours = 0, decDegrees = 0;
  double altitude = 0, azimuth = 0;
};

// Altitude and azimuth (from north through east) by the standard
// spherical formulas.
void WorkOutPlace(TablePlace& p, double latitude, double siderealHours) {
  const double h = (siderealHours - p.raHours) * 15.0 * kPi / 180.0;
  const double d = p.decDegrees * kPi / 180.0, f = latitude * kPi / 180.0;
  p.altitude =
      std::asin(std::sin(f) * std::sin(d) + std::cos(f) * std::cos(d) * std::cos(h)) * 180.0 / kPi;
  double az = std::atan2(-std::cos(d) * std::sin(h),
                         std::sin(d) * std::cos(f) - std::cos(d) * std::cos(h) * std::sin(f));
  az = az * 180.0 / kPi;
  p.azimuth = az < 0 ? az + 360.0 : az;
}

// The compass points an azimuth may be called: its own, and the
// neighbour's when it lies near the border.
std::vector<std::string> PointsFor(double azimuth) {
  std::vector<std::string> names;
  for (double shift : {0.0, -kBorderDegrees, kBorderDegrees}) {
    const int point = static_cast<int>(std::lround((azimuth + shift) / 22.5)) % 16;
    names.push_back(kPoints[(point + 16) % 16]);
  }
  return names;
}

std::vector<std::string> HeightsFor(double altitude) {
  std::vector<std::string> names;
  for (double shift : {0.0, -kBorderDegrees, kBorderDegrees}) {
    const double a = altitude + shift;
    names.push_back(a < 30 ? "low" : a < 60 ? "half-way up" : "high");
  }
  return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct DescribedScene {
  const char* name;
  SkyScene scene;
  bool sunUp;  // what the case is there to show
  bool moonUp;
};

void PrintTo(const DescribedScene& c, std::ostream* out) {
  *out << c.name;
}

class SkyDescriptionTest : public ::testing::TestWithParam<DescribedScene> {
 protected:
  void SetUp() override { std::filesystem::current_path(VDOME_DATA_DIR); }
  void TearDown() override { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_P(SkyDescriptionTest, NamesWhatTheFinderMarksWhereTheTablePutsIt) {
  const DescribedScene& c = GetParam();
  // Escape only moves the finder on, but at its last prompt, where it
  // ends it; one more leaves the table.
  Screen screen(std::string(30, '\x1b'), c.scene.graphicsChoice);
  std::ostringstream heard;
  SetAnnouncementStream(screen.device(), &heard);
  ShowRealSky(screen, c.scene);
  const std::vector<std::string> description = Lines(heard.str());
  heard.str("");
  ShowPlanetFinder(screen.state, screen.device());
  const std::vector<std::string> finder = Lines(heard.str());
  heard.str("");
  ShowTimeAndPositionTable(screen.state, screen.device());
  const std::vector<std::string> table = Lines(heard.str());
  SetAnnouncementStream(screen.device(), nullptr);

  std::string said;
  for (const std::string& line : description) said += line + "\n";
  SCOPED_TRACE("the description:\n" + said);
  ASSERT_EQ(description.size(), 6u);

  // The bodies the finder names, in its order.
  const ObservingState& s = screen.state;
  std::vector<std::string> marked;
  for (const std::string& line : finder)
    for (int k = 1; k <= 10; ++k)
      if (line == s.bodyName[k]) marked.push_back(line);

  // The table's places and sidereal time, as printed.
  std::map<std::string, TablePlace> places;
  double sidereal = -1, lit = -1;
  const std::regex row(R"(^(\w+) (\d\d) (\d\d) (\d\d) ([+-]?)(\d\d) (\d\d) (\d\d)$)");
  const std::regex time(R"(Sidereal +(\d+): ?(\d+))");
  const std::regex moon(R"(MOON: \w+ +([0-9.]+) Illuminated)");
  for (const std::string& line : table) {
    std::smatch m;
    if (std::regex_match(line, m, row)) {
      TablePlace p;
      p.raHours = std::stoi(m[2]) + std::stoi(m[3]) / 60.0 + std::stoi(m[4]) / 3600.0;
      p.decDegrees = std::stoi(m[6]) + std::stoi(m[7]) / 60.0 + std::stoi(m[8]) / 3600.0;
      if (m[5] == "-") p.decDegrees = -p.decDegrees;
      places[m[1]] = p;
    } else if (std::regex_search(line, m, time)) {
      sidereal = std::stoi(m[1]) + std::stoi(m[2]) / 60.0;
    } else if (std::regex_search(line, m, moon)) {
      lit = std::stod(m[1]);
    }
  }
  ASSERT_EQ(places.size(), 10u) << "the table's rows were not all read";
  ASSERT_GE(sidereal, 0);
  for (auto& [name, place] : places) WorkOutPlace(place, s.latitude.ToDouble(), sidereal);

  // The case shows what it is there for.
  EXPECT_EQ(places["Sun"].altitude > 0, c.sunUp);
  EXPECT_EQ(places["Moon"].altitude > 0, c.moonUp);

  // Day or night, and the Sun and the Moon up or down.
  EXPECT_NE(description[0].find(c.sunUp ? ". Day." : ". Night."), std::string::npos);
  EXPECT_EQ(description[2].rfind(c.sunUp ? "The Sun is up, " : "The Sun is down.", 0), 0u);
  EXPECT_EQ(description[3].rfind(c.moonUp ? "The Moon is up, " : "The Moon is down;", 0), 0u);
  // The Moon's phase as the table gives it.
  std::smatch percent;
  ASSERT_TRUE(std::regex_search(description[3], percent, std::regex(R"((\d+)% lit)")));
  EXPECT_NEAR(std::stoi(percent[1]), lit * 100, 1.0);

  // Every body on the screen: the finder's, in its order, each where the
  // table puts it.
  std::vector<std::string> named;
  const std::string& bodies = description[4];
  if (bodies != "No Sun, Moon or planet on the screen.") {
    ASSERT_EQ(bodies.rfind("On the screen: ", 0), 0u);
    const std::string list = bodies.substr(15, bodies.size() - 16);
    const std::regex entry(R"(^(\w+), (low|half-way up|high) in the ([a-z ]+)$)");
    for (const std::string& part : Split(list, "; ")) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(part, m, entry)) << part;
      named.push_back(m[1]);
      const TablePlace& p = places[m[1]];
      EXPECT_TRUE(Holds(PointsFor(p.azimuth), m[3]))
          << m[1] << " at azimuth " << p.azimuth << " called " << m[3];
      EXPECT_TRUE(Holds(HeightsFor(p.altitude), m[2]))
          << m[1] << " at altitude " << p.altitude << " called " << m[2];
    }
  }
  EXPECT_EQ(named, marked);
  // The Sun and the Moon, when up, where the table puts them.
  for (const auto& [body, line] : {std::pair{"Sun", description[2]}, {"Moon", description[3]}}) {
    std::smatch m;
    if (!std::regex_search(line, m,
                           std::regex(R"(is up, (low|half-way up|high) in the ([a-z ]+)[.;])")))
      continue;
    EXPECT_TRUE(Holds(PointsFor(places[body].azimuth), m[2])) << body;
    EXPECT_TRUE(Holds(HeightsFor(places[body].altitude), m[1])) << body;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, SkyDescriptionTest,
    ::testing::Values(
        DescribedScene{"Greenwich evening facing east",
                       Scene('1', 51.48, 1989, 12, 1, 20.00, 0, '3', 0), false, false},
        DescribedScene{"noon at 34 N facing south",
                       Scene('1', 34.05, 1989, 2, 28, 12.00, 8, '2', 0), true, false},
        DescribedScene{"full Moon at midnight 52 N overhead",
                       Scene('1', 52, 1989, 12, 12, 0.00, 0, '1', 90), false, true},
        DescribedScene{"winter night 33.9 S south, 45 up",
                       Scene('1', -33.9, 1989, 8, 10, 21.00, -10, '2', 45), false, true},
        DescribedScene{"evening Moon at 34 N facing south on VGA",
                       Scene('3', 34.05, 1989, 3, 14, 20.00, 8, '2', 0), false, true},
        DescribedScene{"summer morning 40.7 N east, 22.5 up on CGA",
                       Scene('2', 40.7, 1989, 6, 21, 7.30, 5, '3', 22.5), true, false}),
    [](const ::testing::TestParamInfo<DescribedScene>& info) { return CaseName(info.param.name); });

// The evening of the manual at Greenwich: the description says where the
// view looks and names Jupiter, low in the east northeast.
TEST_F(SkyDescriptionTest, GreenwichFacingEastNamesJupiter) {
  Screen screen("", '1');
  std::ostringstream heard;
  SetAnnouncementStream(screen.device(), &heard);
  ShowRealSky(screen, Scene('1', 51.48, 1989, 12, 1, 20.00, 0, '3', 0));
  SetAnnouncementStream(screen.device(), nullptr);
  const std::vector<std::string> lines = Lines(heard.str());
  ASSERT_EQ(lines.size(), 6u) << heard.str();
  EXPECT_EQ(lines[0], "1 December 1989, 20:00, zone 0, latitude 51.48 north. Night.");
  EXPECT_EQ(lines[1], "Facing east, from the horizon.");
  EXPECT_EQ(lines[4], "On the screen: Jupiter, low in the east northeast.");
}

}  // namespace
