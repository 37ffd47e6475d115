// This computer's zone by its name, and its city's latitude from a table
// of zones laid out as tzdata's zone1970.tab.
#include "setup/zone_city.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

// A few lines as tzdata writes them: comments, four or three fields,
// coordinates in degrees and minutes or with seconds.
const char* const kTable =
    "# tzdb timezone descriptions, for users who do not care about old timestamps\n"
    "#\n"
    "#country-\n"
    "#codes\tcoordinates\tTZ\tcomments\n"
    "AU\t-3352+15113\tAustralia/Sydney\tNew South Wales (most areas)\n"
    "DE,DK,NO,SE,SJ\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
    "US\t+404251-0740023\tAmerica/New_York\tEastern (most areas)\n"
    "EC\t-0210-07950\tAmerica/Guayaquil\tmainland\n"
    "KI\t+0120+17256\tPacific/Tarawa\n"
    "XX\t+9930+01322\tEtc/Beyond\tno latitude\n"
    "XX\t+52x0+01322\tEtc/Garbled\n"
    "XX\t+5230\tEtc/NoLongitude\n";

TEST(ZoneCity, TheLatitudeOfTheZonesCityComesFromTheTable) {
  TempDirectory folder;
  TempDirectory::WriteText("zone1970.tab", kTable);
  struct Case {
    const char* zone;
    std::optional<double> latitude;
  };
  const Case cases[] = {
      {"Europe/Berlin", 52.5},
      {"America/New_York", 40 + 42 / 60.0 + 51 / 3600.0},
      {"Australia/Sydney", -(33 + 52 / 60.0)},
      {"America/Guayaquil", -(2 + 10 / 60.0)},
      {"Pacific/Tarawa", 1 + 20 / 60.0},  // no comments field
      {"Europe/Oslo", std::nullopt},      // not in the table
      {"Europe", std::nullopt},           // a part of a name is none
      {"Etc/Beyond", std::nullopt},       // past the pole
      {"Etc/Garbled", std::nullopt},
      {"Etc/NoLongitude", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const std::optional<double> latitude = ZoneCityLatitude("zone1970.tab", c.zone);
    ASSERT_EQ(latitude.has_value(), c.latitude.has_value());
    if (latitude) {
      EXPECT_NEAR(*latitude, *c.latitude, 1e-9);
    }
  }
  EXPECT_FALSE(ZoneCityLatitude("missing.tab", "Europe/Berlin")) << "no table";
  // tzdata's own table (a dependency of the package).
  EXPECT_EQ(ZoneCityText("Europe/Berlin", ZoneCityLatitude(kZoneTablePath, "Europe/Berlin")),
            "this computer's zone is Europe/Berlin, whose city lies at 52.5");
}

TEST(ZoneCity, AZonesOtherNameGetsItsCityAndACityOfItsOwnItsOwnLatitude) {
  TempDirectory folder;
  TempDirectory::WriteText("zone1970.tab", kTable);
  // tzdata.zi's links, "L ZONE NAME", among its other rows; zone.tab, a
  // zone for each country, lists Oslo with a city of its own, and Tórshavn,
  // which the table above leaves out and no link names.
  TempDirectory::WriteText("tzdata.zi",
                           "# version 2024a\n"
                           "R E 1981 ma - Mar lSu 1u 1 S\n"
                           "Z Europe/Berlin 0:53:28 - LMT 1893 Ap\n"
                           "L America/New_York US/Eastern\n"
                           "L Europe/Berlin Europe/Oslo\n"
                           "L Etc/Missing Etc/Dangling\n"
                           "L Australia/Sydney Australia/ACT\n");
  TempDirectory::WriteText("zone.tab",
                           "NO\t+5955+01045\tEurope/Oslo\n"
                           "FO\t+6201-00646\tAtlantic/Faroe\n"
                           "DE\t+5230+01322\tEurope/Berlin\tmost of Germany\n");
  struct Case {
    const char* zone;
    std::optional<double> latitude;
  };
  const Case cases[] = {
      {"Europe/Berlin", 52.5},                       // in the table itself
      {"US/Eastern", 40 + 42 / 60.0 + 51 / 3600.0},  // America/New_York's city
      {"Australia/ACT", -(33 + 52 / 60.0)},          // the last line
      {"Europe/Oslo", 59 + 55 / 60.0},               // a city of its own, merged
      {"Atlantic/Faroe", 62 + 1 / 60.0},             // in the country table alone
      {"Etc/Dangling", std::nullopt},                // a link to no zone of the table
      {"Europe/Berlin/Extra", std::nullopt},         // no link
      {"Berlin", std::nullopt},                      // a part of a link's name
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const std::optional<double> latitude =
        ZoneOrLinkCityLatitude("zone1970.tab", "tzdata.zi", "zone.tab", c.zone);
    ASSERT_EQ(latitude.has_value(), c.latitude.has_value());
    if (latitude) {
      EXPECT_NEAR(*latitude, *c.latitude, 1e-9);
    }
  }
  EXPECT_FALSE(ZoneOrLinkCityLatitude("zone1970.tab", "missing.zi", "zone.tab", "US/Eastern"));
  // tzdata's own files (a dependency of the package): the names that older
  // systems and browsers still give.
  for (const auto& [name, zone] :
       {std::pair{"Asia/Calcutta", "Asia/Kolkata"}, std::pair{"Europe/Kiev", "Europe/Kyiv"},
        std::pair{"US/Eastern", "America/New_York"}}) {
    SCOPED_TRACE(name);
    const std::optional<double> latitude =
        ZoneOrLinkCityLatitude(kZoneTablePath, kZoneLinksPath, kCountryZoneTablePath, name);
    ASSERT_TRUE(latitude.has_value());
    EXPECT_EQ(latitude, ZoneCityLatitude(kZoneTablePath, zone));
  }
  // Oslo's clocks are Berlin's, but its city lies seven degrees further
  // north, whether tzdata keeps its zone or makes it a link.
  const std::optional<double> oslo =
      ZoneOrLinkCityLatitude(kZoneTablePath, kZoneLinksPath, kCountryZoneTablePath, "Europe/Oslo");
  ASSERT_TRUE(oslo.has_value());
  EXPECT_NEAR(*oslo, 59 + 55 / 60.0, 1e-9);
  // The line the setup shows, for a computer whose TZ names the older name.
  const char* const tz = std::getenv("TZ");
  const std::optional<std::string> saved = tz ? std::optional<std::string>(tz) : std::nullopt;
  setenv("TZ", "Asia/Calcutta", 1);
  const std::string hint = ThisComputersZoneCityHint();
  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  EXPECT_EQ(hint, "this computer's zone is Asia/Calcutta, whose city lies at 22.53");
}

TEST(ZoneCity, AnOverlongLineOrTableIsPassedOverNotRead) {
  TempDirectory folder;
  // A line far longer than any of the table's, then a good one.
  TempDirectory::WriteText("long-line.tab", "DE\t+5230+01322\tEurope/Berlin\t" +
                                                std::string(100000, 'x') +
                                                "\nUS\t+404251-0740023\tAmerica/New_York\n");
  EXPECT_FALSE(ZoneCityLatitude("long-line.tab", "Europe/Berlin"));
  EXPECT_TRUE(ZoneCityLatitude("long-line.tab", "America/New_York"));
  // A zone beyond the bound of what is read is not found.
  TempDirectory::WriteText(
      "huge.tab", std::string(kMaxZoneTableBytes, '#') + "\nDE\t+5230+01322\tEurope/Berlin\n");
  EXPECT_FALSE(ZoneCityLatitude("huge.tab", "Europe/Berlin"));
  // The last line needs no line end; NUL bytes are no zone.
  TempDirectory::WriteText("no-end.tab",
                           std::string("\0\0\n", 3) + "DE\t+5230+01322\tEurope/Berlin");
  EXPECT_TRUE(ZoneCityLatitude("no-end.tab", "Europe/Berlin"));
}

TEST(ZoneCity, TheLineNamesTheZoneAndItsCitysLatitudeRounded) {
  struct Case {
    const char* zone;
    std::optional<double> latitude;
    const char* text;
  };
  const char* const unknown =
      "this computer's zone is not known; type the latitude, north positive";
  const Case cases[] = {
      {"Europe/Berlin", 52.5, "this computer's zone is Europe/Berlin, whose city lies at 52.5"},
      {"America/New_York", 40.714166,
       "this computer's zone is America/New_York, whose city lies at 40.71"},
      {"Australia/Sydney", -33.866666,
       "this computer's zone is Australia/Sydney, whose city lies at -33.87"},
      {"Asia/Singapore", 1.283333,
       "this computer's zone is Asia/Singapore, whose city lies at 1.28"},
      {"Etc/Round", 10.0, "this computer's zone is Etc/Round, whose city lies at 10"},
      {"Etc/Near", -0.001, "this computer's zone is Etc/Near, whose city lies at 0"},
      {"Europe/Oslo", std::nullopt, unknown},
      {"", 52.5, unknown},
      // Zones that are an offset alone are named; any other name is not
      // written back (a TZ may hold anything).
      {"UTC", std::nullopt,
       "this computer's zone is UTC, which has no city; type the latitude, north positive"},
      {"Etc/UTC", std::nullopt,
       "this computer's zone is Etc/UTC, which has no city; type the latitude, north positive"},
      {"Etc/GMT+5", std::nullopt,
       "this computer's zone is Etc/GMT+5, which has no city; type the latitude, north positive"},
      {"Etc/\x1b[2J", std::nullopt, unknown},
      {"Etc/", std::nullopt, unknown},
      {"Mars/Olympus", std::nullopt, unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoneCityText(c.zone, c.latitude), c.text) << c.zone;
}

TEST(ZoneCity, TheZonesNameFromTzThenTheZoneFileThenTheLink) {
  TempDirectory folder;
  TempDirectory::WriteText("timezone", "Asia/Tokyo\n");
  TempDirectory::WriteText("empty", "");
  fs::create_symlink("/usr/share/zoneinfo/America/New_York", "localtime");
  fs::create_symlink("../usr/share/zoneinfo/posix/Europe/Paris", "relative");
  fs::create_symlink("/nowhere/Europe/Paris", "elsewhere");
  struct Case {
    const char* what;
    const char* tz;  // nullptr: not set
    const char* timezoneFile;
    const char* link;
    const char* name;
  };
  const Case cases[] = {
      {"TZ", "Europe/Berlin", "timezone", "localtime", "Europe/Berlin"},
      {"TZ with a colon", ":Europe/Berlin", "timezone", "localtime", "Europe/Berlin"},
      {"TZ as a path", ":/usr/share/zoneinfo/Australia/Sydney", "timezone", "localtime",
       "Australia/Sydney"},
      {"TZ as a rule", "CET-1CEST", "timezone", "localtime", "CET-1CEST"},
      {"TZ empty", "", "timezone", "localtime", ""},
      {"TZ outside", "../../etc/passwd", "timezone", "localtime", ""},
      {"the zone file", nullptr, "timezone", "localtime", "Asia/Tokyo"},
      {"the link", nullptr, "empty", "localtime", "America/New_York"},
      {"a relative link", nullptr, "missing", "relative", "Europe/Paris"},
      {"a link elsewhere", nullptr, "missing", "elsewhere", ""},
      {"none", nullptr, "missing", "missing", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneNameFrom(c.tz, c.timezoneFile, c.link), c.name) << c.what;
  }
}

}  // namespace
