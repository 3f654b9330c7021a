# The program the crash test kills while it saves.
add_executable(save_crash_child ${CMAKE_CURRENT_SOURCE_DIR}/foundation/save_crash_child.cpp)
target_link_libraries(save_crash_child PRIVATE game)
partyhouse_target_options(save_crash_child)
target_compile_definitions(partyhouse_tests PRIVATE SAVE_CRASH_CHILD="$<TARGET_FILE:save_crash_child>")
add_dependencies(partyhouse_tests save_crash_child)

# Two headless runs of the program in one data folder: the second is the second session of the same player.
add_test(NAME foundation.two_headless_runs
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/foundation/two_runs_test.sh $<TARGET_FILE:partyhouse>
          ${CMAKE_CURRENT_BINARY_DIR}/two-runs-data)
set_tests_properties(foundation.two_headless_runs PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")

# A headless run with both configuration servers unreachable starts on the built-in configuration.
add_test(NAME foundation.app_config_offline
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/foundation/app_config_offline_test.sh $<TARGET_FILE:partyhouse>
          ${PROJECT_SOURCE_DIR}/assets/settings.json ${CMAKE_CURRENT_BINARY_DIR}/app-config-offline)
