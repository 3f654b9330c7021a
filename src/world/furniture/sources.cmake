# Furniture: the seat protocol, its collision helpers and the pieces.
list(APPEND GAME_SOURCES
  world/furniture/skeleton_listener.cpp
  world/furniture/toy_base.cpp
  world/furniture/collision_detector.cpp
  world/furniture/furniture_collider.cpp
  world/furniture/ground_2d.cpp
  world/furniture/collision_base.cpp
  world/furniture/single_seat_furniture.cpp
  world/furniture/furniture_bed.cpp
  world/furniture/furniture_drums.cpp
  world/furniture/furniture_guitar.cpp
  world/furniture/furniture_closet.cpp
  world/furniture/furniture_arcade.cpp
  world/furniture/furniture_swing_chair.cpp
  world/furniture/furniture_slide.cpp
  world/furniture/furniture_vanity_table.cpp
  world/furniture/furniture_animation_table.cpp
)
