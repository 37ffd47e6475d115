/*
 * Works out which whole-hour zone to answer for the computer's own time zone and words it as a
 * hint. The current year fixes two sample moments, the smaller of their UTC offsets counts as
 * standard time, and that offset is turned into text. Offsets are in seconds east of Greenwich but
 * zones in hours west, so the sign flips on the way.
 */
#include "setup/zone_hint.h"

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr long kSecondsPerHour = 3600;
constexpr long kSecondsPerMinute = 60;
// The zones the setup takes, in hours west of Greenwich.
constexpr long kWestmostZone = 12;
constexpr long kEastmostZone = -12;
// The moments sampled: noon on the 15th of January and of July, one of
// them in each hemisphere's winter.
constexpr int kJanuary = 0;
constexpr int kJuly = 6;
constexpr int kSampleDay = 15;
constexpr int kSampleHour = 12;
constexpr int kTmBaseYear = 1900;

// Gets the offset in seconds east by a round trip through time_t; gives 0, the same as UTC, when
// either conversion fails.
long OffsetAt(int year, int month) {
  std::tm moment{};
  moment.tm_year = year - kTmBaseYear;
  moment.tm_mon = month;
  moment.tm_mday = kSampleDay;
  moment.tm_hour = kSampleHour;
  moment.tm_isdst = -1;  // whichever the zone has then
  const std::time_t when = std::mktime(&moment);
  std::tm local{};
  if (when == static_cast<std::time_t>(-1) || localtime_r(&when, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// "UTC+5:30", "UTC-3:30", "UTC+13".
std::string UtcOffsetText(long offsetSecondsEast) {
  // The sign is written separately, so -12600 splits as 12600 into 3 hours and 30 minutes:
  // "UTC-3:30".
  const long magnitude = std::labs(offsetSecondsEast);
  const long hours = magnitude / kSecondsPerHour;
  const long minutes = magnitude % kSecondsPerHour / kSecondsPerMinute;
  std::string text =
      std::string("UTC") + (offsetSecondsEast < 0 ? "-" : "+") + std::to_string(hours);
  if (minutes != 0) text += (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
  return text;
}

bool SetupTakes(long zone) {
  return zone >= kEastmostZone && zone <= kWestmostZone;
}

}  // namespace

long StandardUtcOffsetSeconds(int year) {
  tzset();
  const long january = OffsetAt(year, kJanuary);
  const long july = OffsetAt(year, kJuly);
  // Offsets of -18000 in January and -14400 in July give -18000, zone 5.
  return january < july ? january : july;
}

std::string ZoneHintText(long offsetSecondsEast) {
  const std::string lead = "this computer: ";
  if (offsetSecondsEast % kSecondsPerHour == 0) {
    const long zone = -offsetSecondsEast / kSecondsPerHour;
    if (!SetupTakes(zone)) {
      return lead + UtcOffsetText(offsetSecondsEast) + ", beyond the zones the setup takes (" +
             std::to_string(kEastmostZone) + " to " + std::to_string(kWestmostZone) + ")";
    }
    const char* side = zone > 0   ? "west of Greenwich is positive"
                       : zone < 0 ? "east of Greenwich is negative"
                                  : "Greenwich";
    return lead + "answer " + std::to_string(zone) + " (" + side + "; standard time)";
  }
  // Between two whole zones: the one nearer Greenwich, then the other.
  const long towardGreenwich = -offsetSecondsEast / kSecondsPerHour;
  // Division drops the fraction toward zero: 19800 (UTC+5:30) gives -5, then -6 here. The offset's
  // sign picks the direction because the first zone can be 0: 1800 gives 0, then -1.
  const long away = towardGreenwich + (offsetSecondsEast > 0 ? -1 : 1);
  // At UTC+12:45 the candidates are -12 and -13, and only -12 is kept.
  std::vector<long> answers;
  for (long zone : {towardGreenwich, away}) {
    if (SetupTakes(zone)) answers.push_back(zone);
  }
  std::string text = lead + UtcOffsetText(offsetSecondsEast) + ", not a whole hour";
  if (answers.empty()) {
    return text + ", beyond the zones the setup takes (" + std::to_string(kEastmostZone) + " to " +
           std::to_string(kWestmostZone) + ")";
  }
  text += "; answer " + std::to_string(answers[0]);
  if (answers.size() > 1) text += " or " + std::to_string(answers[1]);
  return text;
}

std::string ThisComputersZoneHint() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ZoneHintText(StandardUtcOffsetSeconds(local.tm_year + kTmBaseYear));
}
