# Makes, from the table of screens TABLE (src/shell/screens.txt: lines
# "id | name | keys | way out", "#" comments), when CXX_OUT is given the
# C++ rows
#   {"id", "name", "keys", "way out"},
# that shell/screen_titles.h holds, and, when JS_OUT is given, the page's
# module
#   export const SCREENS = Object.freeze([{id, name, keys, wayOut}, …]);
file(READ ${TABLE} text)
# The fields may hold ";", at which CMake splits its lists: it stands as a
# mark no field holds until the texts are made.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(cxx_rows "")
set(js_rows "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  string(REPLACE "\\" "\\\\" line "${line}")
  string(REPLACE "\"" "\\\"" line "${line}")
  string(REPLACE " | " ";" fields "${line}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "${TABLE}: not four fields split by \" | \": ${line}")
  endif()
  list(GET fields 0 id)
  list(GET fields 1 name)
  list(GET fields 2 keys)
  list(GET fields 3 way_out)
  string(APPEND cxx_rows "    {\"${id}\", \"${name}\", \"${keys}\", \"${way_out}\"},\n")
  list(APPEND js_rows
       "{id: \"${id}\", name: \"${name}\", keys: \"${keys}\", wayOut: \"${way_out}\"}")
endforeach()
if(cxx_rows STREQUAL "")
  message(FATAL_ERROR "No screens in ${TABLE}")
endif()
string(REPLACE "@SEMICOLON@" ";" cxx_rows "${cxx_rows}")
if(CXX_OUT)
  file(WRITE ${CXX_OUT} "// The screens of src/shell/screens.txt, made by the build.\n${cxx_rows}")
endif()
if(JS_OUT)
  list(JOIN js_rows ",\n  " joined)
  string(REPLACE "@SEMICOLON@" ";" joined "${joined}")
  file(WRITE ${JS_OUT} "// The screens of vdome, their keys and their ways out, made by the build from\n"
                       "// the table of src/shell/screens.txt that the window's title reads too.\n"
                       "export const SCREENS = Object.freeze([\n  ${joined},\n].map(Object.freeze));\n")
endif()
