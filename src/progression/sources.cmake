# Progression and economy: balls and hatching, coins and the ball shop; stand-ins of the rest
# that the house calls.
list(APPEND GAME_SOURCES
  progression/ball_shop_controller.cpp
  progression/coins_bar.cpp
  progression/games_manager.cpp
  progression/giftbox.cpp
  progression/items_display.cpp
  progression/lock_area_controller.cpp
  progression/speed_up_timer.cpp
  progression/timer.cpp
  progression/zuzu_ball.cpp
  progression/zuzu_ball_anim_controller.cpp
  progression/item_spy_glass.cpp
  progression/item_behaviour.cpp
  progression/item_speaker.cpp
  progression/clue_item.cpp
  progression/vobble_capsule.cpp
  progression/hint.cpp
  progression/hint_manager.cpp
  progression/minigame_selection.cpp
  progression/new_item_notification.cpp
  progression/popup_controller.cpp
  progression/popup_base.cpp
  progression/ui_button_close_popup_on_click.cpp
  progression/continue_for_ad_popup_animations.cpp
  progression/trophy_for_pop_up.cpp
  progression/popup_dev_menu.cpp
)
