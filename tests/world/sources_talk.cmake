list(APPEND TEST_SOURCES
  world/animal_dialog_test.cpp
  world/mind_bubble_test.cpp
  world/trash_test.cpp
  world/cool_down_timer_test.cpp
)
