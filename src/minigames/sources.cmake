list(APPEND GAME_SOURCES
  minigames/framework/base_minigame_controller.cpp
  minigames/framework/minigame_stand_in.cpp
  minigames/framework/pause_controller.cpp
  minigames/framework/timer_controller.cpp
  minigames/quiz/jax_wood_squares_controller.cpp
  minigames/sequence/sequence_controller.cpp
  minigames/sequence/sequence_button.cpp
  minigames/sequence/sequence_game_over.cpp
)
