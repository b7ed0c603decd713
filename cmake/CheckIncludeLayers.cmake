# Checks that every source file includes only headers of its own folder and
# of the folders its library links, so that the folders stay a one-way stack.
# Quoted and angle-bracket includes alike: either compiles, since each library
# exports all of src/ as its include folder.
#   cmake -DSOURCE_DIR=<src> -DRULES=<rules file> -P CheckIncludeLayers.cmake
# The rules file has a line "<folder>=<folders it may include, comma-separated>"
# for each source folder (hvx_write_include_rules writes it from the folder
# libraries). A folder with sources and no rule fails too: it belongs to no
# library, so nothing would keep its includes in order.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DRULES=<rules file> -P CheckIncludeLayers.cmake")
endif()

file(STRINGS ${RULES} rule_lines)
set(folders)
foreach(line IN LISTS rule_lines)
  if(NOT line MATCHES "^([^=]+)=(.*)$")
    continue()
  endif()
  set(folder ${CMAKE_MATCH_1})
  string(REPLACE "," ";" allowed "${CMAKE_MATCH_2}")
  list(APPEND folders ${folder})
  set(allowed_${folder} ${allowed})
endforeach()

set(faults 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
list(SORT sources)
foreach(source IN LISTS sources)
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT folder IN_LIST folders)
    message(SEND_ERROR "src/${source} is in src/${folder}, which no folder library holds")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(angled FALSE)
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(angled TRUE)
    else()
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    get_filename_component(header_folder ${header} DIRECTORY)
    if(header_folder STREQUAL "" OR header_folder IN_LIST allowed_${folder})
      continue()
    endif()
    # Every library hands all of src/ to the compiler, so an angle-bracket
    # include of one of our folders compiles as well as a quoted one: it is
    # held to the same rule. Other angle-bracket headers (Qt, the standard
    # library, the system's) have no folder in src/.
    if(angled AND NOT IS_DIRECTORY ${SOURCE_DIR}/${header_folder})
      continue()
    endif()
    string(REPLACE ";" ", " reachable "${allowed_${folder}}")
    message(SEND_ERROR "src/${source} includes ${header}: ${folder} may include only ${reachable}")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the folder stack")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} source files include only the folders below them")
