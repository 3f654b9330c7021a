list(APPEND GAME_SOURCES
  minigames/framework/base_minigame_controller.cpp
  minigames/framework/minigame_stand_in.cpp
  minigames/framework/pause_controller.cpp
  minigames/framework/timer_controller.cpp
  minigames/quiz/jax_wood_squares_controller.cpp
  minigames/dance/action_click_handler.cpp
  minigames/dance/dance_coins_bar.cpp
  minigames/dance/dance_correct_fx.cpp
  minigames/dance/dance_game_controller.cpp
  minigames/dance/dance_timer.cpp
  minigames/dance/dancing_animation_controller.cpp
  minigames/dance/pattern_controller.cpp
  minigames/dance/snap_to_screen_position.cpp
  minigames/sequence/sequence_controller.cpp
  minigames/sequence/sequence_button.cpp
  minigames/sequence/sequence_game_over.cpp
)
