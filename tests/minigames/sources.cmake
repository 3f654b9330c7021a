list(APPEND TEST_SOURCES
  minigames/base_minigame_controller_test.cpp
  minigames/minigame_stand_in_test.cpp
  minigames/pause_controller_test.cpp
  minigames/timer_controller_test.cpp
)
