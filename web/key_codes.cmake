# Writes the PC key codes of the device's console header HEADER (its lines
# "constexpr int kName = number;") and the key names of the key-script
# parser SCRIPT_PARSER (its rows {"Name", code, scan}, src/hosts/key_script.cpp)
# as the page's module OUT:
#   export const KEY_CODES = Object.freeze({kName: number, …});
#   export const SCRIPT_KEY_NAMES = Object.freeze([{name, code, scan}, …]);
# so the page sends the keys with the codes the programs compare against,
# and its Share address writes them by the names the parser reads.
file(STRINGS ${HEADER} lines REGEX "^constexpr int k[A-Za-z0-9]+ = [0-9]+;")
set(items "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^constexpr int (k[A-Za-z0-9]+) = ([0-9]+);.*$" "\\1;\\2" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 number)
  set(code_of_${name} ${number})
  list(APPEND items "${name}: ${number}")
endforeach()
if(NOT items)
  message(FATAL_ERROR "No key codes found in ${HEADER}")
endif()
list(JOIN items ", " joined)

# A code of a row: 0, a name of the console header, or a character 'c'.
function(code_value text out)
  if(text STREQUAL "0")
    set(value 0)
  elseif(text MATCHES "^'(.)'$")
    string(HEX "${CMAKE_MATCH_1}" hex)
    math(EXPR value "0x${hex}")
  elseif(DEFINED code_of_${text})
    set(value ${code_of_${text}})
  elseif(text STREQUAL "kNoScan")
    set(value null)
  else()
    message(FATAL_ERROR "${SCRIPT_PARSER}: the key code ${text} is not one of ${HEADER}")
  endif()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

set(row_pattern "^ *\\{\"([A-Za-z]+)\", *(0|k[A-Za-z0-9]+|'[^']'), *(k[A-Za-z0-9]+)\\},")
file(STRINGS ${SCRIPT_PARSER} rows REGEX "${row_pattern}")
set(names "")
foreach(row IN LISTS rows)
  string(REGEX MATCH "${row_pattern}" matched "${row}")
  set(name ${CMAKE_MATCH_1})
  set(code_text "${CMAKE_MATCH_2}")
  set(scan_text ${CMAKE_MATCH_3})
  code_value("${code_text}" code)
  code_value(${scan_text} scan)
  list(APPEND names "{name: '${name}', code: ${code}, scan: ${scan}}")
endforeach()
if(NOT names)
  message(FATAL_ERROR "No key names found in ${SCRIPT_PARSER}")
endif()
list(JOIN names ", " joined_names)

file(WRITE ${OUT} "// The PC key codes of the device's console, and the key names of the key-script\n"
                  "// parser (code a character, or 0 before the scan code; scan null for none),\n"
                  "// made by the build from their C++ sources.\n"
                  "export const KEY_CODES = Object.freeze({${joined}});\n"
                  "export const SCRIPT_KEY_NAMES = Object.freeze([${joined_names}].map(Object.freeze));\n")
