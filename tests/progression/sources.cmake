list(APPEND TEST_SOURCES
  progression/ball_shop_test.cpp
  progression/clue_hunt_test.cpp
  progression/coins_bar_test.cpp
  progression/giftbox_test.cpp
  progression/hint_test.cpp
  progression/item_speaker_test.cpp
  progression/items_display_test.cpp
  progression/lock_area_test.cpp
  progression/popup_controller_test.cpp
  progression/popup_family_test.cpp
  progression/zuzu_ball_test.cpp
)
