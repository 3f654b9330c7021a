list(APPEND GAME_SOURCES
  scenes/scenes.cpp
  scenes/intro_scene.cpp
  scenes/coloring_scene.cpp
  scenes/game_scene.cpp
  scenes/minigame_stand_in_scene.cpp
  scenes/room_furniture.cpp
  scenes/room_black_light.cpp
  scenes/popup_templates.cpp
)
list(APPEND GAME_SOURCES
  scenes/debug_console_scene.cpp
)
