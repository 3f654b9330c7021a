# House scene flow, cross-scene state, the notice toast and the interface widgets.
list(APPEND GAME_SOURCES
  world/arrow_scroll.cpp
  world/background_ui.cpp
  world/canvas_container_resize.cpp
  world/doll_types.cpp
  world/foreground.cpp
  world/global_message.cpp
  world/global_variables.cpp
  world/manual_loading.cpp
  world/scaler_ui.cpp
  world/scenes.cpp
  world/snap_screen_position.cpp
  world/tween_test.cpp
  world/ui_animated_button.cpp
  world/ui_animated_button_event_trigger.cpp
  world/ui_click_disabled.cpp
  world/ui_pulsate.cpp
  world/ui_scrollbar_fix.cpp
  world/world.cpp
)
