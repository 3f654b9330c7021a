list(APPEND TEST_SOURCES
  world/input_manager_test.cpp
  world/camera_movement_test.cpp
  world/dragging_test.cpp
  world/sound_controller_test.cpp
  world/music_controller_test.cpp
  world/black_light_toggle_test.cpp
  world/house_touch_test.cpp
  world/skelly_animations_controller_test.cpp
  world/doll_skeletons_test.cpp
)
