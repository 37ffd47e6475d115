# The link of a web program, as its linker launcher:
#   cmake -P checked_link.cmake -- <the link command...>
# runs the link and fails it when asyncify reports a pattern of its lists
# that names no function of the linked module (binaryen only warns about
# it, and the functions the pattern was meant for would stay instrumented).
# A failed link leaves no output, so that the next build links again.
set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  set(argument "${CMAKE_ARGV${index}}")
  if(after_separator)
    list(APPEND command "${argument}")
  elseif(argument STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "usage: cmake -P checked_link.cmake -- <link command>")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors
                ECHO_ERROR_VARIABLE)

# The output (-o FILE) and the files the link writes beside it.
set(output "")
list(FIND command "-o" at)
if(at GREATER_EQUAL 0)
  math(EXPR at "${at} + 1")
  list(GET command ${at} output)
endif()
function(fail why)
  if(output)
    get_filename_component(folder "${output}" DIRECTORY)
    get_filename_component(stem "${output}" NAME_WE)
    file(GLOB written "${folder}/${stem}.js" "${folder}/${stem}.wasm" "${folder}/${stem}.data")
    if(written)
      file(REMOVE ${written})
    endif()
  endif()
  message(FATAL_ERROR "${why}")
endfunction()

if(NOT result EQUAL 0)
  fail("The link of ${output} failed (${result})")
endif()
# binaryen's line, for each list (remove, add, only): "warning: Asyncify
# removelist contained a non-matching pattern: NAME (NAME AS ESCAPED)".
string(REGEX MATCHALL "Asyncify [^\n]*non-matching pattern: [^\n]*" unmatched "${errors}")
if(unmatched)
  list(TRANSFORM unmatched PREPEND "  ")
  list(JOIN unmatched "\n" unmatched)
  string(CONCAT why "${output}: asyncify's lists name what the module has no function for "
         "(a renamed or removed function, or one this program does not link):\n${unmatched}\n"
         "Mend the pattern in web/CMakeLists.txt (-sASYNCIFY_ADVISE lists the names binaryen sees).")
  fail("${why}")
endif()
