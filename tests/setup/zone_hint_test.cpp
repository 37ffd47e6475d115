// The answer to the time-zone question for this computer's own zone, from
// the system's time-zone data (Debian's tzdata) for named zones.
#include "setup/zone_hint.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

TEST(ZoneHint, NamedZonesGiveTheirStandardTimesAnswer) {
  struct Case {
    const char* zone;
    long standardSecondsEast;
    const char* hint;
  };
  const Case cases[] = {
      // Summer time in July (north) or January (south) is not counted.
      {"Europe/Berlin", 3600,
       "this computer: answer -1 (east of Greenwich is negative; standard time)"},
      {"America/New_York", -18000,
       "this computer: answer 5 (west of Greenwich is positive; standard time)"},
      {"Asia/Tokyo", 32400,
       "this computer: answer -9 (east of Greenwich is negative; standard time)"},
      {"Australia/Sydney", 36000,
       "this computer: answer -10 (east of Greenwich is negative; standard time)"},
      {"Asia/Kolkata", 19800, "this computer: UTC+5:30, not a whole hour; answer -5 or -6"},
      {"UTC", 0, "this computer: answer 0 (Greenwich; standard time)"},
      // The data marks Ireland's winter time (GMT) as its daylight saving;
      // its clocks still go forward for the summer.
      {"Europe/Dublin", 0, "this computer: answer 0 (Greenwich; standard time)"},
      {"America/St_Johns", -12600, "this computer: UTC-3:30, not a whole hour; answer 3 or 4"},
      {"Asia/Kathmandu", 20700, "this computer: UTC+5:45, not a whole hour; answer -5 or -6"},
      {"Pacific/Tongatapu", 46800,
       "this computer: UTC+13, beyond the zones the setup takes (-12 to 12)"},
      {"Pacific/Chatham", 45900, "this computer: UTC+12:45, not a whole hour; answer -12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    ZoneScope zone(c.zone);
    EXPECT_EQ(StandardUtcOffsetSeconds(kYear), c.standardSecondsEast);
    EXPECT_EQ(ZoneHintText(StandardUtcOffsetSeconds(kYear)), c.hint);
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
