# The popups in the window: each kind opened from the developer menu of the room and closed with its
# X (tests/progression/popups_window_check.cpp; the pictures land in window_popups/).
add_executable(popups_window_check progression/popups_window_check.cpp)
target_include_directories(popups_window_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(popups_window_check PRIVATE game SDL2::SDL2)
partyhouse_target_options(popups_window_check)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window_popups_open_and_close
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:popups_window_check>
            ${CMAKE_CURRENT_BINARY_DIR}/window_popups)
  set_tests_properties(window_popups_open_and_close PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
endif()
