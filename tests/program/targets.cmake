# The program itself, run on damaged and blocked save files (see cases.table and run_case.sh).

# Plays into the room and quits, leaving a save the game wrote itself (fixtures/three_dolls was made so).
add_executable(save_fixture_maker ${CMAKE_CURRENT_SOURCE_DIR}/program/save_fixture_maker.cpp)
target_link_libraries(save_fixture_maker PRIVATE game)
partyhouse_target_options(save_fixture_maker)

# One CTest per line of cases.table (program.case.<name>), run by run_case.sh. Lines are read with
# file(READ) rather than file(STRINGS), whose lists would split at the ";" of the setup commands.
set(PROGRAM_CASES_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/program/cases.table)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROGRAM_CASES_TABLE})
file(READ ${PROGRAM_CASES_TABLE} _program_cases_text)
# (CMake's "^" also matches where MATCHALL resumes, so each name must follow a line feed.)
string(REGEX MATCHALL "\n[ \t]*[A-Za-z0-9_]+[ \t]*\\|" _program_case_heads "\n${_program_cases_text}")
foreach(_head IN LISTS _program_case_heads)
  string(REGEX REPLACE "[\n \t|]" "" _case "${_head}")
  add_test(NAME program.case.${_case}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/program/run_case.sh ${PROGRAM_CASES_TABLE} ${_case}
            $<TARGET_FILE:partyhouse> $<TARGET_FILE:save_fixture_maker>
            ${CMAKE_CURRENT_SOURCE_DIR}/program/fixtures ${CMAKE_CURRENT_BINARY_DIR}/program-cases)
  set_tests_properties(program.case.${_case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endforeach()
