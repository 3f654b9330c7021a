list(APPEND TEST_SOURCES
  minigames/minigame_stand_in_test.cpp
)
