# Writes the time-zone database's table of zones and their principal
# cities, TABLE (tzdata's zone1970.tab: rows "CODES<tab>COORDINATES<tab>ZONE",
# the coordinates in ISO 6709 form, ±DDMM±DDDMM or ±DDMMSS±DDDMMSS), as the
# page's module OUT:
#   export const ZONE_CITY_LATITUDES = Object.freeze({'Europe/Berlin': '+5230', …});
# each zone with its city's latitude as the table writes it, so the page
# names the city's latitude of the browser's zone.
if(NOT EXISTS "${TABLE}")
  message(FATAL_ERROR "No time-zone table ${TABLE}: install tzdata (scripts/install-deps.sh web)")
endif()
set(row_pattern "^[A-Z][A-Z,]*\t([+-][0-9]+)[+-][0-9]+\t([^\t]+)")
file(STRINGS ${TABLE} rows REGEX "${row_pattern}")
set(items "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "${row_pattern}" matched "${row}")
  list(APPEND items "'${CMAKE_MATCH_2}': '${CMAKE_MATCH_1}'")
endforeach()
if(NOT items)
  message(FATAL_ERROR "No zones found in ${TABLE}")
endif()
list(JOIN items ", " joined)
file(WRITE ${OUT} "// Each zone of the time-zone database with its principal city's latitude\n"
                  "// (ISO 6709: ±DDMM or ±DDMMSS, north positive), made by the build from\n"
                  "// ${TABLE}.\n"
                  "export const ZONE_CITY_LATITUDES = Object.freeze({${joined}});\n")
