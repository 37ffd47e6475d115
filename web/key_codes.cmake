# Writes the PC key codes of the device's console header HEADER (its lines
# "constexpr int kName = number;") as the page's module OUT:
# export const KEY_CODES = Object.freeze({kName: number, …});
# so the page sends the keys with the codes the programs compare against.
file(STRINGS ${HEADER} lines REGEX "^constexpr int k[A-Za-z0-9]+ = [0-9]+;")
set(items "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^constexpr int (k[A-Za-z0-9]+) = ([0-9]+);.*$" "\\1: \\2" item "${line}")
  list(APPEND items "${item}")
endforeach()
if(NOT items)
  message(FATAL_ERROR "No key codes found in ${HEADER}")
endif()
list(JOIN items ", " joined)
file(WRITE ${OUT} "// The PC key codes of the device's console, made by the build from its header.\n"
                  "export const KEY_CODES = Object.freeze({${joined}});\n")
