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
# Two-seat pieces and the kitchen.
list(APPEND GAME_SOURCES
  world/furniture/furniture_chat.cpp
  world/furniture/two_seat_furniture.cpp
  world/furniture/furniture_sofa.cpp
  world/furniture/furniture_lounge_chairs.cpp
  world/furniture/furniture_pool.cpp
  world/furniture/furniture_foosball_table.cpp
  world/furniture/kitchen_furniture.cpp
  world/furniture/furniture_kitchen_table.cpp
  world/furniture/furniture_fridge.cpp
  world/furniture/fridge_custom_hover_check.cpp
)
