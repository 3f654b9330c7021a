# Touch input and camera, sound effects, music (and the stand-ins they call).
list(APPEND GAME_SOURCES
  world/kelv_touch.cpp
  world/house_context.cpp
  world/input_manager.cpp
  world/camera_movement.cpp
  world/nav_btn.cpp
  world/drag_threshold.cpp
  world/dragging.cpp
  world/skelly_animations_controller.cpp
  world/weighted_anim_list.cpp
  world/skelly_graphic_animations_controller.cpp
  world/animation_list_base.cpp
  world/black_light_toggle.cpp
  world/developer_keys.cpp
  world/sounds.cpp
  world/sounds_fx.cpp
  world/sound_source.cpp
  world/sound_controller.cpp
  world/main_game_music.cpp
  world/music_controller.cpp
)
