list(APPEND TEST_SOURCES
  engine/ui/button_test.cpp
  engine/ui/event_system_test.cpp
  engine/ui/graphic_test.cpp
  engine/ui/gui_test.cpp
  engine/ui/input_field_test.cpp
  engine/ui/layout_group_test.cpp
  engine/ui/progress_bar_test.cpp
  engine/ui/rect_transform_test.cpp
  engine/ui/scroll_rect_test.cpp
  engine/ui/slider_test.cpp
  engine/ui/ui_raycast_test.cpp
)
