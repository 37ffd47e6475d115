# Writes the setup answers of the file ANSWERS (one answer a line) as the
# page's script OUT: window.VDOME_DEFAULT_ANSWERS = ["…", …];
file(STRINGS ${ANSWERS} answers)
set(items "")
foreach(answer IN LISTS answers)
  string(REPLACE "\\" "\\\\" answer "${answer}")
  string(REPLACE "\"" "\\\"" answer "${answer}")
  list(APPEND items "\"${answer}\"")
endforeach()
list(JOIN items ", " joined)
file(WRITE ${OUT} "window.VDOME_DEFAULT_ANSWERS = [${joined}];\n")
