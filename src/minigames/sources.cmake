list(APPEND GAME_SOURCES
  minigames/framework/minigame_stand_in.cpp
)
