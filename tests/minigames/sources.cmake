list(APPEND TEST_SOURCES
  minigames/colouring/coloring_controller_test.cpp
  minigames/minigame_stand_in_test.cpp
)
