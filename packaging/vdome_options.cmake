# vdome's options for the launcher, from their one list, the rows of
# kVdomeOptions in src/programs/vdome_options.h (one a line:
# {"NAME", VALUES, "VALUE WORDS", "GOES WITH", Setter, HelpText},). Sets
#   VDOME_OPTIONS_SYNOPSIS  "[--now [--facing north|south|east|west]] [--keys SCRIPT]"
#                           (an option that goes with another inside its brackets,
#                           as vdome's own usage line has it)
#   VDOME_OPTIONS_ALONE     "--now"            the case pattern of those without a value
#   VDOME_OPTIONS_VALUED    "--facing | --keys"  and of those with one
#   VDOME_OPTIONS_GOES_WITH "--facing=--now"   each option that goes with another, =that one
#   VDOME_OPTIONS_CHOICES   "--facing=north|south|east|west"
#                           each option whose VALUE WORDS are words apart by "|",
#                           =those words: its value must be one of them
# The launcher's help tells of each option in its own words: a name missing
# from the launcher's template TEMPLATE stops the configuration.
set(options_header ${CMAKE_SOURCE_DIR}/src/programs/vdome_options.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${options_header})
file(STRINGS ${options_header} rows
     REGEX "^ *\\{\"--[a-z-]+\", *[0-9]+, *\"[^\"]*\", *\"[^\"]*\",")
if(NOT rows)
  message(FATAL_ERROR "No options found in ${options_header}")
endif()
set(option_names "")
set(alone "")
set(valued "")
set(goes_with_rules "")
set(choice_rules "")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^ *\\{\"(--[a-z-]+)\", *([0-9]+), *\"([^\"]*)\", *\"([^\"]*)\",.*$"
                       "\\1;\\2;\\3;\\4" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 values)
  list(GET fields 2 words)
  list(GET fields 3 goes_with)
  list(APPEND option_names ${name})
  set(words_of${name} "${words}")
  set(goes_with_of${name} "${goes_with}")
  if(values EQUAL 0)
    list(APPEND alone ${name})
  elseif(values EQUAL 1)
    list(APPEND valued ${name})
  else()
    message(FATAL_ERROR "${name} takes ${values} values; the launcher's check takes one at most")
  endif()
  if(NOT "${goes_with}" STREQUAL "")
    list(APPEND goes_with_rules "${name}=${goes_with}")
  endif()
  if("${words}" MATCHES "^[a-z0-9]+(\\|[a-z0-9]+)+$")
    list(APPEND choice_rules "${name}=${words}")
  endif()
  if("${words}" MATCHES "[\"'$`\\\\]")
    message(FATAL_ERROR "${name}'s value words \"${words}\" cannot stand in the launcher's strings")
  endif()
endforeach()
if(NOT alone OR NOT valued)
  message(FATAL_ERROR "The launcher's check of vdome's options (${TEMPLATE}) expects options both "
                      "with and without a value: change it with ${options_header}")
endif()
file(READ ${TEMPLATE} template_text)
foreach(name IN LISTS option_names)
  string(FIND "${template_text}" "${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE}'s help does not tell of vdome's option ${name}")
  endif()
endforeach()

# "[NAME VALUE WORDS [the options that go with it]]" for NAME and those
# that go with it, in the rows' order.
function(option_synopsis name out)
  set(text "[${name}")
  if(NOT "${words_of${name}}" STREQUAL "")
    string(APPEND text " ${words_of${name}}")
  endif()
  foreach(other IN LISTS option_names)
    if("${goes_with_of${other}}" STREQUAL "${name}")
      option_synopsis(${other} inner)
      string(APPEND text " ${inner}")
    endif()
  endforeach()
  set(${out} "${text}]" PARENT_SCOPE)
endfunction()
set(synopsis "")
foreach(name IN LISTS option_names)
  if("${goes_with_of${name}}" STREQUAL "")
    option_synopsis(${name} part)
    list(APPEND synopsis "${part}")
  endif()
endforeach()
list(JOIN synopsis " " VDOME_OPTIONS_SYNOPSIS)
list(JOIN alone " | " VDOME_OPTIONS_ALONE)
list(JOIN valued " | " VDOME_OPTIONS_VALUED)
list(JOIN goes_with_rules " " VDOME_OPTIONS_GOES_WITH)
list(JOIN choice_rules " " VDOME_OPTIONS_CHOICES)
