// The latitude to start from: this computer's time zone by its name and
// the latitude of the zone's principal city, from the time-zone
// database's table of zones (tzdata's zone1970.tab).
#pragma once

#include <optional>
#include <string>

// Where tzdata keeps its table of zones.
constexpr const char* kZoneTablePath = "/usr/share/zoneinfo/zone1970.tab";

// The name of this computer's zone ("Europe/Berlin"): TZ when it is set
// (without a leading ':', a path without its part up to "zoneinfo/"),
// else the first line of /etc/timezone, else the zone /etc/localtime links
// to under /usr/share/zoneinfo; "" when none of them names one.
std::string ThisComputersZoneName();
// The same from the value of TZ (null when it is not set), the file that
// names the zone and the link to the zone's file.
std::string ZoneNameFrom(const char* tz, const std::string& timezoneFile,
                         const std::string& localtimeLink);

// The latitude in degrees (north positive) of `zone`'s city in the table
// at `tablePath`, nothing when the zone is not in it or the table cannot
// be read or is garbled where the zone stands. The table is read line by
// line up to a bound (kMaxZoneTableBytes), far above tzdata's 20 kB.
std::optional<double> ZoneCityLatitude(const std::string& tablePath, const std::string& zone);
constexpr long kMaxZoneTableBytes = 1 << 20;

// The line for the latitude question, e.g.
//   "this computer's zone is Europe/Berlin, whose city lies at 52.5"
//   "this computer's zone is not known; type the latitude, north positive"
// the latitude rounded to two decimals, trailing zeros dropped.
std::string ZoneCityText(const std::string& zone, std::optional<double> latitude);

// That line for this computer, from tzdata's table.
std::string ThisComputersZoneCityHint();
