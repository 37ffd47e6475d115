#include "setup/zone_city.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr const char* kTimezoneFile = "/etc/timezone";
constexpr const char* kLocaltimeLink = "/etc/localtime";
// A zone's name is a path of a few words ("America/Argentina/Buenos_Aires").
constexpr size_t kMaxZoneNameLength = 64;
// A table line is short (tzdata's longest is some 200 characters); a longer
// one is no line of the table.
constexpr size_t kMaxTableLine = 1024;
constexpr double kMinutesPerDegree = 60;
constexpr double kSecondsPerDegree = 3600;
constexpr double kMaxLatitude = 90;

// The zone a path to its file names: what follows the zone folder's
// "zoneinfo/" ("Europe/Berlin" of "/usr/share/zoneinfo/Europe/Berlin" or
// of "../usr/share/zoneinfo/Europe/Berlin"), the variants' folders
// "posix/" and "right/" left out; a name that is no path stays as it is.
std::string UnderZoneFolder(const std::string& path) {
  std::string name = path;
  const std::string folder = "zoneinfo/";
  const size_t at = name.rfind(folder);
  if (at != std::string::npos) name.erase(0, at + folder.size());
  for (const char* variant : {"posix/", "right/"}) {
    if (name.rfind(variant, 0) == 0) name.erase(0, std::string_view(variant).size());
  }
  return name;
}

// A name the table could hold: letters, digits and "/_-+", no ".." and
// no leading "/".
bool PlausibleZoneName(const std::string& name) {
  if (name.empty() || name.size() > kMaxZoneNameLength || name.find("..") != std::string::npos ||
      name[0] == '/') {
    return false;
  }
  for (char c : name) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!word && c != '/' && c != '_' && c != '-' && c != '+') return false;
  }
  return true;
}

std::string FirstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  char c;
  while (in.get(c) && c != '\n' && line.size() <= kMaxZoneNameLength) line.push_back(c);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) {
    line.pop_back();
  }
  return line;
}

// "+5230" or "-335200": degrees, minutes and maybe seconds, signed; false
// for anything else.
bool ParseTableLatitude(std::string_view text, double& degrees) {
  if (text.size() != 5 && text.size() != 7) return false;
  if (text[0] != '+' && text[0] != '-') return false;
  int digits[6] = {};
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    digits[i - 1] = text[i] - '0';
  }
  const int whole = digits[0] * 10 + digits[1];
  const int minutes = digits[2] * 10 + digits[3];
  const int seconds = text.size() == 7 ? digits[4] * 10 + digits[5] : 0;
  if (minutes >= 60 || seconds >= 60) return false;
  degrees = whole + minutes / kMinutesPerDegree + seconds / kSecondsPerDegree;
  if (degrees > kMaxLatitude) return false;
  if (text[0] == '-') degrees = -degrees;
  return true;
}

// Calls `take` with each line of the file at `path` (no line end, at most
// kMaxTableLine characters: a longer line is passed over, as is an empty
// one) until it answers false, the file ends or kMaxZoneTableBytes are
// read.
template <typename Take>
void ForEachLine(const std::string& path, Take take) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string line;
  long bytesRead = 0;
  bool ended = false;
  while (!ended && bytesRead < kMaxZoneTableBytes) {
    line.clear();
    bool tooLong = false;
    char c = 0;
    for (;;) {
      if (bytesRead >= kMaxZoneTableBytes || !in.get(c)) {
        ended = true;
        break;
      }
      ++bytesRead;
      if (c == '\n') break;
      if (line.size() < kMaxTableLine) {
        line.push_back(c);
      } else {
        tooLong = true;
      }
    }
    if (tooLong || line.empty()) continue;
    if (!take(line)) return;
  }
}

}  // namespace

std::string ThisComputersZoneName() {
  return ZoneNameFrom(std::getenv("TZ"), kTimezoneFile, kLocaltimeLink);
}

std::string ZoneNameFrom(const char* tz, const std::string& timezoneFile,
                         const std::string& localtimeLink) {
  std::string name;
  if (tz != nullptr) {
    name = tz;
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
  } else {
    name = FirstLineOf(timezoneFile);
    if (name.empty()) {
      std::error_code error;
      fs::path target = fs::read_symlink(localtimeLink, error);
      if (!error) {
        if (target.is_relative()) target = fs::path(localtimeLink).parent_path() / target;
        name = target.lexically_normal().string();
      }
    }
  }
  name = UnderZoneFolder(name);
  return PlausibleZoneName(name) ? name : "";
}

std::optional<double> ZoneCityLatitude(const std::string& tablePath, const std::string& zone) {
  if (zone.empty()) return std::nullopt;
  std::optional<double> found;
  ForEachLine(tablePath, [&](const std::string& line) {
    if (line[0] == '#') return true;
    // Country codes, coordinates, zone and comments, tab-separated.
    const size_t first = line.find('\t');
    if (first == std::string::npos) return true;
    const size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) return true;
    const size_t third = line.find('\t', second + 1);
    const std::string_view name = std::string_view(line).substr(
        second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    if (name != zone) return true;
    const std::string_view coordinates =
        std::string_view(line).substr(first + 1, second - first - 1);
    const size_t longitudeAt = coordinates.find_first_of("+-", 1);
    double latitude = 0;
    if (longitudeAt != std::string_view::npos &&
        ParseTableLatitude(coordinates.substr(0, longitudeAt), latitude)) {
      found = latitude;
    }
    return false;
  });
  return found;
}

std::optional<double> ZoneOrLinkCityLatitude(const std::string& tablePath,
                                             const std::string& linksPath,
                                             const std::string& countriesPath,
                                             const std::string& zone) {
  if (const std::optional<double> own = ZoneCityLatitude(tablePath, zone)) return own;
  if (zone.empty()) return std::nullopt;
  // A city of its own whose zone tzdata merged into another's keeps its
  // own latitude in the table of a zone for each country.
  if (const std::optional<double> city = ZoneCityLatitude(countriesPath, zone)) return city;
  // tzdata.zi's links: "L ZONE NAME", NAME another name of ZONE.
  std::string target;
  ForEachLine(linksPath, [&](const std::string& line) {
    if (line.rfind("L ", 0) != 0) return true;
    const size_t blank = line.find(' ', 2);
    if (blank == std::string::npos || std::string_view(line).substr(blank + 1) != zone) {
      return true;
    }
    target = line.substr(2, blank - 2);
    return false;
  });
  return target.empty() ? std::nullopt : ZoneCityLatitude(tablePath, target);
}

namespace {

// The database's zones that stand for an offset alone, with no city: UTC
// and its other names, and the Etc area (Etc/UTC, Etc/GMT+5). Only such a
// name, of letters, digits, '+' and '-', is written back in the line.
bool ZoneWithoutCity(const std::string& zone) {
  static const char* const kNames[] = {"UTC",   "UCT",  "GMT",       "GMT0",     "GMT+0",
                                       "GMT-0", "Zulu", "Universal", "Greenwich"};
  for (const char* name : kNames) {
    if (zone == name) return true;
  }
  constexpr std::string_view kArea = "Etc/";
  constexpr size_t kLongestName = 16;
  if (zone.size() <= kArea.size() || zone.size() > kArea.size() + kLongestName ||
      zone.compare(0, kArea.size(), kArea) != 0) {
    return false;
  }
  return std::all_of(zone.begin() + kArea.size(), zone.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-'; });
}

}  // namespace

std::string ZoneCityText(const std::string& zone, std::optional<double> latitude) {
  if (!zone.empty() && !latitude && ZoneWithoutCity(zone)) {
    return "this computer's zone is " + zone +
           ", which has no city; type the latitude, north positive";
  }
  if (zone.empty() || !latitude) {
    return "this computer's zone is not known; type the latitude, north positive";
  }
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", *latitude);
  std::string degrees = text;
  while (degrees.back() == '0') degrees.pop_back();
  if (degrees.back() == '.') degrees.pop_back();
  if (degrees == "-0") degrees = "0";
  return "this computer's zone is " + zone + ", whose city lies at " + degrees;
}

std::string ThisComputersZoneCityHint() {
  const std::string zone = ThisComputersZoneName();
  return ZoneCityText(
      zone, ZoneOrLinkCityLatitude(kZoneTablePath, kZoneLinksPath, kCountryZoneTablePath, zone));
}
