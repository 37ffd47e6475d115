#include "shell/sky_for_now.h"

#include <cstdio>
#include <limits>

#include "common/program_stop.h"

namespace {

constexpr std::time_t kSecondsPerHour = 3600;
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
constexpr int kTmYearBase = 1900;  // struct tm counts years from 1900

}  // namespace

char HorizonChoiceOf(const std::string& facing) {
  if (facing == "north") return '1';
  if (facing == "south") return '2';
  if (facing == "east") return '3';
  if (facing == "west") return '4';
  return 0;
}

std::string SkyForNowKeys(int16_t defaultTimeZone, std::time_t utc, char horizonChoice,
                          const std::string& periodicHours) {
  // The zone's standard time, summer time never counted: the calendar of
  // that moment read as if it were UTC gives the zone's date and clock.
  const std::time_t local = utc - static_cast<std::time_t>(defaultTimeZone) * kSecondsPerHour;
  std::tm parts{};
  // gmtime_r fails only for a year beyond its int.
  const bool known = gmtime_r(&local, &parts) != nullptr;
  const long long year = static_cast<long long>(parts.tm_year) + kTmYearBase;
  if (!known || year < kFirstAskableYear || year > kLastAskableYear) {
    StopWithRuntimeError(kExitRangeCheck,
                         "--now: the year of this moment in the default place's standard time" +
                             (known ? ", " + std::to_string(year) + "," : std::string()) +
                             " is beyond the year question's range (" +
                             std::to_string(kFirstAskableYear) + " to " +
                             std::to_string(kLastAskableYear) + "); no key was typed");
  }
  char dateAndTime[64];
  std::snprintf(dateAndTime, sizeof dateAndTime, "%d{Enter}%d{Enter}%d{Enter}%02d.%02d{Enter}",
                static_cast<int>(year), parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                parts.tm_min);
  const std::string mode = periodicHours.empty()
                               ? std::string(1, kSkyForADate)
                               : std::string(1, kPeriodicMode) + periodicHours + "{Enter}";
  return std::string(kTitleKey) + mode + kDefaultPlace + horizonChoice + dateAndTime;
}
