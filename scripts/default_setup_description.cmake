# The words that describe the default settings, made from their answers
# (scripts/default-setup-answers: graphics card, place, latitude, zone,
# crickets, one a line), so that the launcher's help and notes, run.sh and
# the web page tell of the settings the setup is really given.
# include() this file, then
#   describe_default_setup(ANSWERS_FILE)
# sets in the caller's scope
#   VDOME_DEFAULT_CARD      EGA          (the setup's card numbers, common/config_record.h)
#   VDOME_DEFAULT_PLACE     Greenwich
#   VDOME_DEFAULT_LATITUDE  51.48 N      (the setup takes south as negative)
#   VDOME_DEFAULT_ZONE      0            (hours west of Greenwich)
#   VDOME_DEFAULT_CRICKETS  on | off
#   VDOME_DEFAULTS_DESCRIPTION  "EGA, Greenwich 51.48 N, zone 0, cricket sounds on"
# The words go into shell and JavaScript strings as they are, so a quote,
# a backslash, % or $ in them is refused.
function(describe_default_setup answers_file)
  file(STRINGS ${answers_file} answers)
  list(LENGTH answers count)
  if(NOT count EQUAL 5)
    message(FATAL_ERROR "${answers_file}: ${count} answers, not the setup's 5")
  endif()
  list(GET answers 0 card_number)
  list(GET answers 1 place)
  list(GET answers 2 latitude)
  list(GET answers 3 zone)
  list(GET answers 4 crickets)
  # The graphics card's answer, as the record's graphicsChoice names it.
  set(card_1 EGA)
  set(card_2 CGA)
  set(card_3 VGA)
  if(NOT DEFINED card_${card_number})
    message(FATAL_ERROR "${answers_file}: the card ${card_number} is none of 1, 2, 3")
  endif()
  if(latitude MATCHES "^-(.*)$")
    set(latitude "${CMAKE_MATCH_1} S")
  else()
    set(latitude "${latitude} N")
  endif()
  if(crickets MATCHES "^[yY]$")
    set(crickets on)
  else()
    set(crickets off)
  endif()
  set(description "${card_${card_number}}, ${place} ${latitude}, zone ${zone}, cricket sounds ${crickets}")
  if(description MATCHES "['\"\\\\%$`]")
    message(FATAL_ERROR "${answers_file}: the place ${place} has a character the texts cannot hold")
  endif()
  set(VDOME_DEFAULT_CARD "${card_${card_number}}" PARENT_SCOPE)
  set(VDOME_DEFAULT_PLACE "${place}" PARENT_SCOPE)
  set(VDOME_DEFAULT_LATITUDE "${latitude}" PARENT_SCOPE)
  set(VDOME_DEFAULT_ZONE "${zone}" PARENT_SCOPE)
  set(VDOME_DEFAULT_CRICKETS "${crickets}" PARENT_SCOPE)
  set(VDOME_DEFAULTS_DESCRIPTION "${description}" PARENT_SCOPE)
endfunction()
