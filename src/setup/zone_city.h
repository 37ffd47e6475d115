// The latitude to start from: this computer's time zone by its name and
// the latitude of the zone's principal city, from the time-zone
// database's table of zones (tzdata's zone1970.tab).
#pragma once

#include <optional>
#include <string>

// Where tzdata keeps its table of zones.
constexpr const char* kZoneTablePath = "/usr/share/zoneinfo/zone1970.tab";
// Its zones' other names, the links of its compiled source ("L ZONE NAME"),
// and its table of a zone for each country (zone.tab, laid out as
// zone1970.tab).
constexpr const char* kZoneLinksPath = "/usr/share/zoneinfo/tzdata.zi";
constexpr const char* kCountryZoneTablePath = "/usr/share/zoneinfo/zone.tab";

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
// line up to a bound (kMaxZoneTableBytes), far above the 20 kB of tzdata's
// table and the 110 kB of its links.
std::optional<double> ZoneCityLatitude(const std::string& tablePath, const std::string& zone);
constexpr long kMaxZoneTableBytes = 1 << 20;

// The same for `zone` or, when it is another name of a zone of the table
// (a link of `linksPath`: Asia/Calcutta for Asia/Kolkata, Europe/Kiev for
// Europe/Kyiv, US/Eastern for America/New_York), for the zone it names:
// some systems and browsers still go by the older names. A zone that the
// country table at `countriesPath` lists is a city of its own whose zone
// may have been merged into another (Europe/Oslo into Europe/Berlin: a
// link where tzdata leaves out such zones, a zone missing from the table
// where it keeps them), and gets its own city's latitude from that table:
// the other city's would mislead. The page's table of zones follows the
// same rule (web/zone_cities.cmake).
std::optional<double> ZoneOrLinkCityLatitude(const std::string& tablePath,
                                             const std::string& linksPath,
                                             const std::string& countriesPath,
                                             const std::string& zone);

// The line for the latitude question, e.g.
//   "this computer's zone is Europe/Berlin, whose city lies at 52.5"
//   "this computer's zone is UTC, which has no city; type the latitude, north positive"
//   "this computer's zone is not known; type the latitude, north positive"
// the latitude rounded to two decimals, trailing zeros dropped.
std::string ZoneCityText(const std::string& zone, std::optional<double> latitude);

// That line for this computer, from tzdata's table.
std::string ThisComputersZoneCityHint();
