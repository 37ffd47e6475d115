# Fails when a file of src/ includes a header of an area above its own,
# when a file of an area but the programs includes a host's header, when
# an area's library links other areas than those its files include, or
# when a file of the screens names the engine's working values.
#   cmake -DSOURCE_DIR=<the source tree> [-DAREA_LINKS=...] -P include_direction.cmake
# AREA_LINKS, "astro=state,common sky=device,state,common ...", are the
# areas whose libraries each area's library links directly; given, every
# area must link exactly the areas its files include.
#
# The layers, bottom up. A file may include headers of its own area and of
# lower layers; areas on one layer (the shell and the setup program) do
# not include each other.
# The hosts stand directly above the device, whose Host they implement for
# each platform; of the areas above them only the programs include them
# (the others draw on a device they are given). Nothing but the hosts
# includes SDL. The screens leave the engine's
# working values (the state's member `engine`) alone: what they show they
# take from the results the engine publishes in the state.
cmake_minimum_required(VERSION 3.25)

set(layers common device hosts state astro sky screens "shell setup" programs)

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" areas "${layer}")
  foreach(area IN LISTS areas)
    set(rank_of_${area} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The area of a header or source, by its path below src/.
function(area_of path out)
  string(REGEX REPLACE "/.*" "" area "${path}")
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
  area_of("${file}" from)
  if(NOT DEFINED rank_of_${from})
    string(APPEND faults "src/${file}: the folder ${from}/ is no layer of the list\n")
    continue()
  endif()
  if(from STREQUAL "screens")
    file(STRINGS ${SOURCE_DIR}/src/${file} engine_uses
         REGEX "(\\.|->)engine([^A-Za-z0-9_]|$)|EngineWorkingValues")
    if(engine_uses)
      string(APPEND faults "src/${file}: the screens name the engine's working values (state.engine)\n")
    endif()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<SDL" AND NOT from STREQUAL "hosts")
      string(APPEND faults "src/${file}: ${from} includes SDL (${line}); only the hosts may\n")
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(NOT header MATCHES "/")
      continue()  # a header of the file's own folder
    endif()
    area_of("${header}" to)
    if(NOT to STREQUAL from)
      list(APPEND uses_${from} ${to})
    endif()
    if(NOT DEFINED rank_of_${to})
      string(APPEND faults "src/${file}: includes ${header}, which belongs to no layer\n")
    elseif(rank_of_${to} GREATER rank_of_${from})
      string(APPEND faults
        "src/${file}: ${from} includes ${header} of ${to}, a higher layer\n")
    elseif(rank_of_${to} EQUAL rank_of_${from} AND NOT to STREQUAL from)
      string(APPEND faults
        "src/${file}: ${from} includes ${header} of ${to}, an area beside it\n")
    elseif(to STREQUAL "hosts" AND NOT from MATCHES "^(hosts|programs)$")
      string(APPEND faults
        "src/${file}: ${from} includes ${header}; only the programs make a device of a host\n")
    endif()
  endforeach()
endforeach()

# The links of each area's library against its includes.
if(DEFINED AREA_LINKS)
  string(REPLACE " " ";" area_links "${AREA_LINKS}")
  foreach(entry IN LISTS area_links)
    string(REGEX MATCH "^([a-z]+)=(.*)$" matched "${entry}")
    set(area "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" links "${CMAKE_MATCH_2}")
    set(uses ${uses_${area}})
    list(REMOVE_DUPLICATES uses)
    foreach(used IN LISTS uses)
      if(NOT used IN_LIST links)
        string(APPEND faults "src/${area}/CMakeLists.txt: vd_${area} includes ${used}/ but does not link vd_${used}\n")
      endif()
    endforeach()
    foreach(link IN LISTS links)
      if(NOT link IN_LIST uses)
        string(APPEND faults "src/${area}/CMakeLists.txt: vd_${area} links vd_${link} but includes nothing of ${link}\n")
      endif()
    endforeach()
  endforeach()
endif()

if(faults)
  message(NOTICE "Includes and links against the layer order:\n${faults}")
  message(FATAL_ERROR "the layers are common, device, hosts, state, astro, sky, screens, shell and setup, programs")
endif()
list(LENGTH files count)
message(STATUS "${count} files of src/ include only downwards")
