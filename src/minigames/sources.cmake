list(APPEND GAME_SOURCES
  minigames/framework/base_minigame_controller.cpp
  minigames/framework/minigame_stand_in.cpp
  minigames/framework/pause_controller.cpp
  minigames/framework/timer_controller.cpp
  minigames/quiz/combination_generator.cpp
  minigames/quiz/icons_set.cpp
  minigames/quiz/jax_wood_squares_controller.cpp
  minigames/quiz/jax_wood_squares_hp.cpp
  minigames/quiz/jax_wood_squares_lights.cpp
  minigames/quiz/jax_wood_squares_transitions.cpp
  minigames/quiz/question_table.cpp
)
