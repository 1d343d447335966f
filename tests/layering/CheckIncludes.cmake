# Fails when a source includes a header of a folder that its folder may not use.
#
# The allowed edges are the table "Who may include whom" in docs/ARCHITECTURE.md, between the
# markers <!-- allowed-includes:begin --> and <!-- allowed-includes:end -->: one row a room, its
# name in the first cell and the rooms it may include in the second, each in backticks. A room is
# a top folder (`ui`) or a folder inside one (`pane/model`); a file belongs to the longest room
# that its path starts with, and an included header the same way. Includes inside one room are
# always allowed, and so are includes of a header that no room holds (system and library
# headers, the build's generated files). A file under a listed top folder that no row names is an
# error too, so a new folder cannot slip past the table.
#
# Run as a script: cmake -DSOURCE_DIR=<repository> -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes.cmake needs -DSOURCE_DIR=<repository>")
endif()

set(document "${SOURCE_DIR}/docs/ARCHITECTURE.md")
file(READ "${document}" text)
string(FIND "${text}" "<!-- allowed-includes:begin -->" begin)
string(FIND "${text}" "<!-- allowed-includes:end -->" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${document}: the allowed-includes markers are missing")
endif()
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${text}" ${begin} ${length} table)

# One variable per room: allowed_<room> holds the rooms it may include.
string(REPLACE "\n" ";" rows "${table}")
set(rooms "")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^\\|[ ]*`([a-z/]+)`[ ]*\\|([^|]*)\\|")
    continue()
  endif()
  set(room "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "`[a-z/]+`" targets "${CMAKE_MATCH_2}")
  string(REPLACE "`" "" targets "${targets}")
  list(APPEND rooms "${room}")
  string(REPLACE "/" "_" key "${room}")
  set(allowed_${key} "${targets}")
endforeach()
if(NOT rooms)
  message(FATAL_ERROR "${document}: the allowed-includes table has no rows")
endif()

# The room of a repository path: the longest room it starts with, or nothing.
function(room_of path out)
  set(best "")
  string(LENGTH "" best_length)
  foreach(room IN LISTS rooms)
    string(LENGTH "${room}" length)
    string(FIND "${path}" "${room}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${room}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Every top folder of the table is read whole.
set(tops "")
foreach(room IN LISTS rooms)
  string(REGEX REPLACE "/.*" "" top "${room}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)

set(faults "")
set(files_read 0)
foreach(top IN LISTS tops)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.h"
       "${SOURCE_DIR}/${top}/*.cpp" "${SOURCE_DIR}/${top}/*.cpp.in")
  foreach(file IN LISTS files)
    math(EXPR files_read "${files_read} + 1")
    room_of("${file}" from)
    if(NOT from)
      list(APPEND faults "${file}: its folder has no row in the table")
      continue()
    endif()
    string(REPLACE "/" "_" key "${from}")
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ ]*#[ ]*include[ ]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ ]*#[ ]*include[ ]+\"([^\"]+)\".*" "\\1" header "${line}")
      room_of("${header}" to)
      if(NOT to OR to STREQUAL from)
        continue()
      endif()
      if(NOT to IN_LIST allowed_${key})
        list(APPEND faults "${file} includes ${header}: ${from} may not use ${to}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listing "${faults}")
  message(FATAL_ERROR "${count} include(s) outside the table of docs/ARCHITECTURE.md:\n  ${listing}")
endif()
message(STATUS "${files_read} files: every include keeps to the table of docs/ARCHITECTURE.md")
