# Writes the setup answers of the file ANSWERS (one answer a line) and the
# size of one configuration record, from the record's header RECORD_HEADER
# (its line "constexpr int kConfigRecordSize = number;"), as the page's
# script OUT:
# window.VDOME_DEFAULT_ANSWERS = ["…", …]; window.VDOME_RECORD_BYTES = number;
file(STRINGS ${ANSWERS} answers)
set(items "")
foreach(answer IN LISTS answers)
  string(REPLACE "\\" "\\\\" answer "${answer}")
  string(REPLACE "\"" "\\\"" answer "${answer}")
  list(APPEND items "\"${answer}\"")
endforeach()
list(JOIN items ", " joined)
file(STRINGS ${RECORD_HEADER} size_line REGEX "^constexpr int kConfigRecordSize = [0-9]+;")
if(NOT size_line)
  message(FATAL_ERROR "No kConfigRecordSize found in ${RECORD_HEADER}")
endif()
string(REGEX MATCH "= ([0-9]+)" record_bytes "${size_line}")
set(record_bytes ${CMAKE_MATCH_1})
file(WRITE ${OUT} "window.VDOME_DEFAULT_ANSWERS = [${joined}];\nwindow.VDOME_RECORD_BYTES = ${record_bytes};\n")
