list(APPEND GAME_SOURCES
  minigames/colouring/coloring_controller.cpp
  minigames/colouring/coloring_mode.cpp
  minigames/colouring/coloring_palette.cpp
  minigames/colouring/coloring_part.cpp
  minigames/colouring/coloring_pictures.cpp
  minigames/colouring/coloring_save.cpp
  minigames/colouring/coloring_sprites.cpp
  minigames/colouring/glitter_effect.cpp
  minigames/colouring/holographic_effect.cpp
  minigames/colouring/palette_controller.cpp
  minigames/colouring/palette_lock.cpp
  minigames/framework/base_minigame_controller.cpp
  minigames/framework/minigame_stand_in.cpp
  minigames/framework/pause_controller.cpp
  minigames/framework/timer_controller.cpp
  minigames/quiz/jax_wood_squares_controller.cpp
)
