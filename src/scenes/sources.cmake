list(APPEND GAME_SOURCES scenes/scenes.cpp)
