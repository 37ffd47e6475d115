# Writes the time-zone database's table of zones and their principal
# cities, TABLE (tzdata's zone1970.tab: rows "CODES<tab>COORDINATES<tab>ZONE",
# the coordinates in ISO 6709 form, ±DDMM±DDDMM or ±DDMMSS±DDDMMSS), as the
# page's module OUT:
#   export const ZONE_CITY_LATITUDES = Object.freeze({'Europe/Berlin': '+5230', …});
# each zone with its city's latitude as the table writes it, so the page
# names the city's latitude of the browser's zone. The other names of
# those zones, the links of LINKS (tzdata.zi's rows "L ZONE NAME"), get
# the zone's city: browsers name some zones by their older names
# (Chromium's Asia/Calcutta for Asia/Kolkata, Europe/Kiev for Europe/Kyiv).
# A zone named in COUNTRIES (zone.tab, a zone for each country) is a city
# of its own, though tzdata may have merged its zone into another's
# (Europe/Oslo into Europe/Berlin: a link where tzdata is built without its
# older zones, a zone TABLE leaves out where it keeps them), and gets its
# own city's latitude from COUNTRIES, never the other city's.
foreach(file TABLE LINKS COUNTRIES)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "No time-zone file ${${file}}: install tzdata (scripts/install-deps.sh web)")
  endif()
endforeach()
set(row_pattern "^[A-Z][A-Z,]*\t([+-][0-9]+)[+-][0-9]+\t([^\t]+)")
file(STRINGS ${TABLE} rows REGEX "${row_pattern}")
set(items "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "${row_pattern}" matched "${row}")
  set(latitude_of_${CMAKE_MATCH_2} ${CMAKE_MATCH_1})
  list(APPEND items "'${CMAKE_MATCH_2}': '${CMAKE_MATCH_1}'")
endforeach()
if(NOT items)
  message(FATAL_ERROR "No zones found in ${TABLE}")
endif()
file(STRINGS ${COUNTRIES} rows REGEX "${row_pattern}")
foreach(row IN LISTS rows)
  string(REGEX MATCH "${row_pattern}" matched "${row}")
  set(city_of_its_own_${CMAKE_MATCH_2} TRUE)
  if(NOT DEFINED latitude_of_${CMAKE_MATCH_2})
    list(APPEND items "'${CMAKE_MATCH_2}': '${CMAKE_MATCH_1}'")
  endif()
endforeach()
set(link_pattern "^L ([^ ]+) ([^ ]+)$")
file(STRINGS ${LINKS} links REGEX "${link_pattern}")
foreach(link IN LISTS links)
  string(REGEX MATCH "${link_pattern}" matched "${link}")
  if(DEFINED latitude_of_${CMAKE_MATCH_1} AND NOT city_of_its_own_${CMAKE_MATCH_2})
    list(APPEND items "'${CMAKE_MATCH_2}': '${latitude_of_${CMAKE_MATCH_1}}'")
  endif()
endforeach()
list(JOIN items ", " joined)
file(WRITE ${OUT} "// Each zone of the time-zone database with its principal city's latitude\n"
                  "// (ISO 6709: ±DDMM or ±DDMMSS, north positive), made by the build from\n"
                  "// ${TABLE}, ${COUNTRIES} and the links of ${LINKS}.\n"
                  "export const ZONE_CITY_LATITUDES = Object.freeze({${joined}});\n")
