# The program from the intro into the house: the service root starts, the house shows its title menu.
add_test(NAME world.headless_into_title_menu
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/world/house_headless_test.sh $<TARGET_FILE:partyhouse>
          ${CMAKE_CURRENT_BINARY_DIR}/house-headless-data)
set_tests_properties(world.headless_into_title_menu PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
