list(APPEND GAME_SOURCES
  scenes/scenes.cpp
  scenes/intro_scene.cpp
  scenes/coloring_scene.cpp
  scenes/game_scene.cpp
  scenes/jax_wood_squares_scene.cpp
  scenes/clothes_race_scene.cpp
  scenes/room_furniture.cpp
  scenes/room_black_light.cpp
  scenes/room_shell.cpp
  scenes/shell_art.cpp
  scenes/room_clue_hunt.cpp
  scenes/minigame_ui.cpp
  scenes/sequence_scene.cpp
  scenes/dance_scene.cpp
  scenes/popup_templates.cpp
)
list(APPEND GAME_SOURCES
  scenes/debug_console_scene.cpp
  scenes/canvas_helpers.cpp
)
