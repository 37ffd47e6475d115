# Writes the size of one configuration record, from the record's header
# RECORD_HEADER (its line "constexpr int kConfigRecordSize = number;"), and
# the record that the desktop's setup program SETUP writes for the answers
# of the file ANSWERS (run in an empty folder, as the desktop's first run
# runs it), as the page's module OUT:
# export const RECORD_BYTES = number; export const DEFAULT_RECORD = [byte, …];
# export const DEFAULTS_DESCRIPTION = 'EGA, Greenwich 51.48 N, …';
# (the answers in words, by scripts/default_setup_description.cmake, as the
# launcher's help and notes have them).
include(${CMAKE_CURRENT_LIST_DIR}/../scripts/default_setup_description.cmake)
describe_default_setup(${ANSWERS})
file(STRINGS ${RECORD_HEADER} size_line REGEX "^constexpr int kConfigRecordSize = [0-9]+;")
if(NOT size_line)
  message(FATAL_ERROR "No kConfigRecordSize found in ${RECORD_HEADER}")
endif()
string(REGEX MATCH "= ([0-9]+)" record_bytes "${size_line}")
set(record_bytes ${CMAKE_MATCH_1})

set(folder ${OUT}.record)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${SETUP} INPUT_FILE ${ANSWERS} OUTPUT_QUIET ERROR_VARIABLE said
                WORKING_DIRECTORY ${folder} RESULT_VARIABLE code)
file(GLOB written ${folder}/*)
list(LENGTH written count)
if(NOT code EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "${SETUP} with the answers of ${ANSWERS} gave exit code ${code} and wrote "
                      "${count} files, not one record: ${said}")
endif()
file(SIZE ${written} size)
if(NOT size EQUAL record_bytes)
  message(FATAL_ERROR "${written} is ${size} bytes, not one record of ${record_bytes}")
endif()
file(READ ${written} hex HEX)
file(REMOVE_RECURSE ${folder})
string(REGEX MATCHALL ".." pairs "${hex}")
set(bytes "")
foreach(pair IN LISTS pairs)
  math(EXPR byte "0x${pair}")
  list(APPEND bytes ${byte})
endforeach()
list(JOIN bytes ", " record)
file(WRITE ${OUT} "// One configuration record's size, and the record of a first visit and its\n"
                  "// description, made by the build.\n"
                  "export const RECORD_BYTES = ${record_bytes};\n"
                  "export const DEFAULT_RECORD = Object.freeze([${record}]);\n"
                  "export const DEFAULTS_DESCRIPTION = '${VDOME_DEFAULTS_DESCRIPTION}';\n")
