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

// One row of zone_hint_cases.txt: "MINUTES_WEST HINT".
struct ZoneHintCase {
  long minutesWest = 0;
  std::string hint;
};

std::vector<ZoneHintCase> ZoneHintCases() {
  std::ifstream file(VDOME_ZONE_HINT_CASES);
  std::vector<ZoneHintCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ZoneHintCase c;
    words >> c.minutesWest >> std::ws;
    std::getline(words, c.hint);
    if (!words && !words.eof()) ADD_FAILURE() << "unreadable case: " << line;
    if (c.hint.empty()) ADD_FAILURE() << "a case without its hint: " << line;
    cases.push_back(c);
  }
  return cases;
}

// The table that the page's test takes too: the page gives the same hint
// by the same rule (web/standard-zone.js), so it never suggests an answer
// the setup refuses.
TEST(ZoneHint, EachStandardOffsetGivesTheHintOfTheSetupsZones) {
  const std::vector<ZoneHintCase> cases = ZoneHintCases();
  ASSERT_FALSE(cases.empty()) << VDOME_ZONE_HINT_CASES;
  constexpr long kSecondsPerMinute = 60;
  for (const ZoneHintCase& c : cases) {
    EXPECT_EQ(ZoneHintText(-c.minutesWest * kSecondsPerMinute), c.hint) << c.minutesWest;
  }
}

TEST(ZoneHint, ThisComputerIsTheZoneOfTheProcess) {
  ZoneScope zone("America/Los_Angeles");
  EXPECT_EQ(ThisComputersZoneHint(),
            "this computer: answer 8 (west of Greenwich is positive; standard time)");
}

// A TZ the system's time-zone data does not know is taken as UTC by the C
// library, without a word: the hint says the zone is unknown instead of
// suggesting Greenwich. A zone the data knows, or a zone written out in the
// POSIX form, gives its answer.
TEST(ZoneHint, AnUnknownZoneIsSaidToBeUnknown) {
  struct Case {
    const char* tz;
    const char* hint;
  };
  const Case cases[] = {
      {"Nowhere/Land",
       "this computer: zone unknown, east of Greenwich is negative (TZ=Nowhere/Land)"},
      {":Atlantis", "this computer: zone unknown, east of Greenwich is negative (TZ=:Atlantis)"},
      {"Europe/Berlin", "this computer: answer -1 (east of Greenwich is negative; standard time)"},
      {":Europe/Berlin", "this computer: answer -1 (east of Greenwich is negative; standard time)"},
      {"EST5EDT", "this computer: answer 5 (west of Greenwich is positive; standard time)"},
      {"<+0530>-5:30", "this computer: UTC+5:30, not a whole hour; answer -5 or -6"},
      {"UTC", "this computer: answer 0 (Greenwich; standard time)"},
      // An empty TZ is UTC by the C library's own rule.
      {"", "this computer: answer 0 (Greenwich; standard time)"},
  };
  for (const Case& c : cases) {
    ZoneScope zone(c.tz);
    EXPECT_EQ(ThisComputersZoneHint(), c.hint) << c.tz;
  }
  // The hint stands on the setup's status line, one row of the 80-column
  // text screen (in the window and on the terminal): the rule to answer by
  // is within it however long the unknown name is.
  constexpr size_t kStatusLineColumns = 80;
  for (const std::string& tz :
       {std::string("Mars/Olympus"), std::string("Europe/Berln"), std::string(64, 'x')}) {
    ZoneScope zone(tz);
    EXPECT_NE(
        ThisComputersZoneHint().substr(0, kStatusLineColumns).find("east of Greenwich is negative"),
        std::string::npos)
        << ThisComputersZoneHint();
  }
}

}  // namespace
