#include "setup/zone_hint.h"

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr long kSecondsPerHour = 3600;
constexpr long kSecondsPerMinute = 60;
// The zones the setup takes, in hours west of Greenwich.
constexpr long kWestmostZone = 12;
constexpr long kEastmostZone = -12;
// The moments sampled: noon UTC on the 15th of twelve months in a row,
// far from the days (near a month's start or end, at night) on which the
// clocks change.
constexpr int kMonthsSampled = 12;
constexpr unsigned kSampleDay = 15;
constexpr std::chrono::hours kSampleHour{12};
constexpr int kTmBaseYear = 1900;

// The zone's offset in seconds east at noon UTC on the 15th of `month`
// (1 to 12, or later: 13 is January of the next year) of `year`.
long OffsetAt(int year, int month) {
  using namespace std::chrono;
  const year_month later = std::chrono::year{year} / January + months{month - 1};
  const sys_seconds moment = sys_days{later / day{kSampleDay}} + kSampleHour;
  const std::time_t when = system_clock::to_time_t(moment);
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return 0;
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

// Where the C library looks for a zone's file by name (TZDIR, else the
// system's time-zone data).
constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Whether `tz` is a zone written out in the POSIX form: a name of three
// letters or more, or one in angle brackets, followed by the offset
// ("EST5EDT", "<+0530>-5:30", "UTC0").
bool IsPosixZone(const std::string& tz) {
  size_t at = 0;
  if (!tz.empty() && tz[0] == '<') {
    at = tz.find('>');
    if (at == std::string::npos) return false;
    ++at;
  } else {
    while (at < tz.size() && std::isalpha(static_cast<unsigned char>(tz[at]))) ++at;
    if (at < 3) return false;
  }
  if (at < tz.size() && (tz[at] == '+' || tz[at] == '-')) ++at;
  return at < tz.size() && std::isdigit(static_cast<unsigned char>(tz[at]));
}

// Whether the C library knows the zone TZ names: unset (the system's zone),
// empty (UTC), a file of time-zone data, or the POSIX form. For any other
// name it takes UTC without a word, which would make the hint Greenwich's.
bool TimeZoneIsKnown(const char* tz) {
  if (tz == nullptr || *tz == '\0') return true;
  std::string name = tz[0] == ':' ? tz + 1 : tz;
  if (name.empty()) return true;
  if (name[0] == '/') return IsRegularFile(name);
  const char* folder = std::getenv("TZDIR");
  if (IsRegularFile(std::string(folder != nullptr && *folder != '\0' ? folder : kZoneFolder) + "/" +
                    name)) {
    return true;
  }
  return tz[0] != ':' && IsPosixZone(name);
}

}  // namespace

long StandardUtcOffsetSeconds(int year, int month) {
  tzset();
  long westmost = OffsetAt(year, month);
  for (int later = 1; later < kMonthsSampled; ++later) {
    const long offset = OffsetAt(year, month + later);
    if (offset < westmost) westmost = offset;
  }
  return westmost;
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
  const char* tz = std::getenv("TZ");
  if (!TimeZoneIsKnown(tz)) {
    // The status line shows 80 columns: the rule comes before the name,
    // which is as long as TZ is, so that a long one cuts only itself.
    return std::string("this computer: zone unknown, east of Greenwich is negative (TZ=") + tz +
           ")";
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ZoneHintText(StandardUtcOffsetSeconds(local.tm_year + kTmBaseYear, local.tm_mon + 1));
}
