list(APPEND TEST_SOURCES
  minigames/base_minigame_controller_test.cpp
  minigames/clothes_race/clothes_race_pieces_test.cpp
  minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item_test.cpp
  minigames/jax_wood_squares_test.cpp
  minigames/dance/dance_game_test.cpp
  minigames/colouring/coloring_background_test.cpp
  minigames/colouring/coloring_controller_test.cpp
  minigames/colouring/coloring_mode_test.cpp
  minigames/colouring/coloring_save_test.cpp
  minigames/colouring/painting_test.cpp
  minigames/colouring/palette_lock_test.cpp
  minigames/pause_controller_test.cpp
  minigames/question_table_test.cpp
  minigames/sequence/sequence_controller_test.cpp
  minigames/timer_controller_test.cpp
)
