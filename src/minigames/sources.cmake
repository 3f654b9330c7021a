list(APPEND GAME_SOURCES
  minigames/clothes_race/clothes_race_data.cpp
  minigames/clothes_race/finger_interactions.cpp
  minigames/clothes_race/gestures_tutorial.cpp
  minigames/clothes_race/ray2d_shooter.cpp
  minigames/clothes_race/zerizez_aziduzira_hint.cpp
  minigames/clothes_race/zerizez_aziduzira_item.cpp
  minigames/clothes_race/zerizez_aziduzira_item_target_display.cpp
  minigames/clothes_race/zerizez_aziduzira_mode_timer_single_item.cpp
  minigames/clothes_race/zerizez_aziduzira_timer.cpp
  minigames/clothes_race/zozaruzivaririd_level_complete_popup.cpp
  minigames/framework/base_minigame_controller.cpp
  minigames/framework/minigame_stand_in.cpp
  minigames/framework/pause_controller.cpp
  minigames/framework/timer_controller.cpp
  minigames/quiz/jax_wood_squares_controller.cpp
)
