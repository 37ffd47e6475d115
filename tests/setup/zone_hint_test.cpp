// The answer to the time-zone question for this computer's own zone, from
// the system's time-zone data (Debian's tzdata) for named zones.
#include "setup/zone_hint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kYear = 2026;

// TZ set for one scope, and put back as it was.
class ZoneScope {
 public:
  explicit ZoneScope(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone.c_str(), 1);
    tzset();
  }
  ~ZoneScope() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

// One row of standard_zone_cases.txt: "ZONE YYYY-MM MINUTES_WEST".
struct StandardZoneCase {
  std::string zone;
  int year = 0;
  int month = 0;
  long minutesWest = 0;
};

std::vector<StandardZoneCase> StandardZoneCases() {
  std::ifstream file(VDOME_STANDARD_ZONE_CASES);
  std::vector<StandardZoneCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    StandardZoneCase c;
    char dash = 0;
    words >> c.zone >> c.year >> dash >> c.month >> c.minutesWest;
    if (!words || dash != '-') ADD_FAILURE() << "unreadable case: " << line;
    cases.push_back(c);
  }
  return cases;
}

// The table that the page's test takes too (the same rule in
// web/standard-zone.js).
TEST(ZoneHint, NamedZonesGiveTheirStandardOffset) {
  const std::vector<StandardZoneCase> cases = StandardZoneCases();
  ASSERT_FALSE(cases.empty()) << VDOME_STANDARD_ZONE_CASES;
  constexpr long kSecondsPerMinute = 60;
  for (const StandardZoneCase& c : cases) {
    SCOPED_TRACE(c.zone + " from " + std::to_string(c.year) + "-" + std::to_string(c.month));
    ZoneScope zone(c.zone);
    EXPECT_EQ(StandardUtcOffsetSeconds(c.year, c.month), -c.minutesWest * kSecondsPerMinute);
  }
}

TEST(ZoneHint, NamedZonesGiveTheirStandardTimesAnswer) {
  struct Case {
    const char* zone;
    const char* hint;
  };
  const Case cases[] = {
      {"Europe/Berlin", "this computer: answer -1 (east of Greenwich is negative; standard time)"},
      {"America/New_York",
       "this computer: answer 5 (west of Greenwich is positive; standard time)"},
      {"Australia/Sydney",
       "this computer: answer -10 (east of Greenwich is negative; standard time)"},
      {"Asia/Kolkata", "this computer: UTC+5:30, not a whole hour; answer -5 or -6"},
      {"UTC", "this computer: answer 0 (Greenwich; standard time)"},
      {"Europe/Dublin", "this computer: answer 0 (Greenwich; standard time)"},
      {"America/St_Johns", "this computer: UTC-3:30, not a whole hour; answer 3 or 4"},
      {"Asia/Kathmandu", "this computer: UTC+5:45, not a whole hour; answer -5 or -6"},
      {"Pacific/Tongatapu", "this computer: UTC+13, beyond the zones the setup takes (-12 to 12)"},
      {"Pacific/Chatham", "this computer: UTC+12:45, not a whole hour; answer -12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ZoneScope zone(c.zone);
    EXPECT_EQ(ZoneHintText(StandardUtcOffsetSeconds(kYear, 1)), c.hint);
  }
}

TEST(ZoneHint, ThisComputerIsTheZoneOfTheProcess) {
  ZoneScope zone("America/Los_Angeles");
  EXPECT_EQ(ThisComputersZoneHint(),
            "this computer: answer 8 (west of Greenwich is positive; standard time)");
}

TEST(ZoneHint, TheSetupsWholeZonesEndAtTwelveHoursEitherSide) {
  struct Case {
    long secondsEast;
    const char* hint;
  };
  const Case cases[] = {
      {12 * 3600, "this computer: answer -12 (east of Greenwich is negative; standard time)"},
      {-12 * 3600, "this computer: answer 12 (west of Greenwich is positive; standard time)"},
      {14 * 3600, "this computer: UTC+14, beyond the zones the setup takes (-12 to 12)"},
      {-11 * 3600 - 1800, "this computer: UTC-11:30, not a whole hour; answer 11 or 12"},
      {-12 * 3600 - 1800, "this computer: UTC-12:30, not a whole hour; answer 12"},
      {13 * 3600 + 2700,
       "this computer: UTC+13:45, not a whole hour, beyond the zones the setup takes (-12 to 12)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoneHintText(c.secondsEast), c.hint) << c.secondsEast;
}

}  // namespace
