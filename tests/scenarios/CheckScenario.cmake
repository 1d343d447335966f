# Plays one scenario script and checks how it ends (cmake -P; see CMakeLists.txt).
#   PROGRAM   the kestrum-sim program
#   SCRIPT    the script
#   SHOTS     where its pictures go
#   EXPECTED  pass, fail (exit 1) or error (exit 2)
execute_process(
  COMMAND "${PROGRAM}" run "${SCRIPT}" --shots "${SHOTS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(output "${out}${err}")

if(EXPECTED STREQUAL "pass")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected the script to pass; it exited with ${status}:\n${output}")
  endif()
  message(STATUS "${output}")
  return()
endif()

if(EXPECTED STREQUAL "fail")
  set(want_status 1)
  set(want_word "failed")
else()
  set(want_status 2)
  set(want_word "script error")
endif()

# The line of the marker, counted from 1.
file(READ "${SCRIPT}" text)
string(FIND "${text}" "# stops here" marker)
if(marker EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} has no line marked \"# stops here\"")
endif()
string(SUBSTRING "${text}" 0 ${marker} before)
string(REGEX MATCHALL "\n" newlines "${before}")
list(LENGTH newlines line)
math(EXPR line "${line} + 1")

if(NOT status EQUAL want_status)
  message(FATAL_ERROR "expected exit ${want_status}; it exited with ${status}:\n${output}")
endif()
string(FIND "${output}" "${SCRIPT}:${line}: ${want_word}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "expected \"${SCRIPT}:${line}: ${want_word}\" in:\n${output}")
endif()
message(STATUS "${output}")
