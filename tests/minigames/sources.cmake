list(APPEND TEST_SOURCES
  minigames/base_minigame_controller_test.cpp
  minigames/colouring/coloring_background_test.cpp
  minigames/colouring/coloring_controller_test.cpp
  minigames/colouring/coloring_mode_test.cpp
  minigames/colouring/painting_test.cpp
  minigames/colouring/palette_lock_test.cpp
  minigames/minigame_stand_in_test.cpp
  minigames/pause_controller_test.cpp
  minigames/timer_controller_test.cpp
)
