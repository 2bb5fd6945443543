# Turns the fixture CHANGELOG.md into a Debian changelog and compares it with
# the one expected: the characters CMake lists treat specially (";", "[",
# "]") survive, the unreleased section is left out, and the dates carry the
# right day of the week (a leap day, a date in December).
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P DebianChangelogTest.cmake
set(out ${WORK_DIR}/changelog)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_CURRENT_LIST_DIR}/CHANGELOG.md -DOUTPUT=${out}
          -DPACKAGE=zapas "-DMAINTAINER=Someone <someone@example.org>"
          -P ${SOURCE_DIR}/desktop/DebianChangelog.cmake
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "DebianChangelog.cmake failed: ${result}")
endif()
file(READ ${out} actual)
file(READ ${CMAKE_CURRENT_LIST_DIR}/changelog.expected expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "The changelog differs from the one expected:\n${actual}")
endif()
