# Small scene components of dolls, scenery and skeletons.
list(APPEND GAME_SOURCES
  world/shadow.cpp
  world/put_object_on_ground.cpp
  world/hat_flip_fix.cpp
  world/hat_scale_fix.cpp
  world/ship_mover.cpp
  world/demasking_machine_animations_list.cpp
  world/skelly_doll.cpp
  world/skelly_animation_toggle.cpp
  world/play_animations.cpp
  world/zarabel_controller.cpp
)
