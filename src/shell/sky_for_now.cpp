#include "shell/sky_for_now.h"

#include <cstdio>
#include <limits>

#include "common/program_stop.h"

namespace {

constexpr long long kSecondsPerHour = 3600;
constexpr long long kSecondsPerDay = 86400;
constexpr long long kSecondsPerMinute = 60;

// The Gregorian calendar's 400-year cycle, in days, and the days from
// 0000-03-01 to 1970-01-01 (the count below starts its years in March, so
// that a leap day ends its year).
constexpr long long kDaysPerEra = 146097;
constexpr long long kDaysFrom0000March1To1970 = 719468;

struct CivilDate {
  long long year;
  int month;  // 1 ... 12
  int day;    // 1 ... 31
};

// The Gregorian date of day `days` since 1970-01-01, for any day (before
// 1970 too): eras of 400 years, then years of 365 days with the leap days
// of every fourth year but the century years not divisible by 400.
CivilDate CivilDateOfDay(long long days) {
  days += kDaysFrom0000March1To1970;
  const long long era = (days >= 0 ? days : days - (kDaysPerEra - 1)) / kDaysPerEra;
  const long long dayOfEra = days - era * kDaysPerEra;  // 0 ... 146096
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // 0 ... 399
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;  // 0 = March ... 11 = February
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  date.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  date.year = yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

// Division rounding toward minus infinity, for moments before 1970.
long long FloorDivide(long long value, long long divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}
// The answers that lead to the date: the title's key, viewing mode 1 (a
// sky for a date) and place 1 (the default place).
constexpr const char* kTitleKey = "{Enter}";
constexpr char kSkyForADate = '1';
constexpr char kPeriodicMode = '2';
constexpr char kDefaultPlace = '1';
// The year question takes a 16-bit integer: a year outside would be
// refused, and the answers after it would go to the wrong questions.
constexpr long long kFirstAskableYear = std::numeric_limits<int16_t>::min();
constexpr long long kLastAskableYear = std::numeric_limits<int16_t>::max();
// A million years of seconds, far beyond the askable years.
constexpr long long kFarthestSeconds = 1000000LL * 366 * kSecondsPerDay;

}  // namespace

char HorizonChoiceOf(const std::string& facing) {
  if (facing == "north") return '1';
  if (facing == "south") return '2';
  if (facing == "east") return '3';
  if (facing == "west") return '4';
  return 0;
}

std::string SkyForNowKeys(int16_t defaultTimeZone, long long utc, char horizonChoice,
                          const std::string& periodicHours) {
  // The zone's standard time, summer time never counted: the calendar of
  // that moment read as if it were UTC gives the zone's date and clock.
  // The calendar is counted here in 64 bits, not by the C library, whose
  // time_t has 32 bits in the browser.
  // A clock beyond a million years either way has no year worth
  // counting (and the sums below stay far from overflowing).
  const bool counted = utc > -kFarthestSeconds && utc < kFarthestSeconds;
  const long long local =
      counted ? utc - static_cast<long long>(defaultTimeZone) * kSecondsPerHour : 0;
  const long long day = FloorDivide(local, kSecondsPerDay);
  const long long secondOfDay = local - day * kSecondsPerDay;
  const CivilDate date = CivilDateOfDay(day);
  if (!counted || date.year < kFirstAskableYear || date.year > kLastAskableYear) {
    StopWithRuntimeError(kExitRangeCheck,
                         "--now: the year of this moment in the default place's standard time" +
                             (counted ? ", " + std::to_string(date.year) + "," : std::string()) +
                             " is beyond the year question's range (" +
                             std::to_string(kFirstAskableYear) + " to " +
                             std::to_string(kLastAskableYear) + "); no key was typed");
  }
  const int hour = static_cast<int>(secondOfDay / kSecondsPerHour);
  const int minute = static_cast<int>(secondOfDay % kSecondsPerHour / kSecondsPerMinute);
  char dateAndTime[96];
  std::snprintf(dateAndTime, sizeof dateAndTime, "%lld{Enter}%d{Enter}%d{Enter}%02d.%02d{Enter}",
                date.year, date.month, date.day, hour, minute);
  const std::string mode = periodicHours.empty()
                               ? std::string(1, kSkyForADate)
                               : std::string(1, kPeriodicMode) + periodicHours + "{Enter}";
  return std::string(kTitleKey) + mode + kDefaultPlace + horizonChoice + dateAndTime;
}
