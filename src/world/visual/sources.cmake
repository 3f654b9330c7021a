# Visual helper components: scale, colour and position animations, hover feedback, depth scaling
# and the small scene helpers.
list(APPEND GAME_SOURCES
  world/visual/lerp_state.cpp
  world/visual/lerp_scale.cpp
  world/visual/lerp_color.cpp
  world/visual/lerp_position.cpp
  world/visual/scale_by_z.cpp
  world/visual/hover_feedback.cpp
  world/visual/animated_image.cpp
  world/visual/go_to_target.cpp
  world/visual/sprite_visibility_on_camera.cpp
  world/visual/destroy_self.cpp
  world/visual/destroy_timer.cpp
  world/visual/destroy_on_start.cpp
  world/visual/mirror_target_movement.cpp
  world/visual/modify_polygon_collider_shape.cpp
  world/visual/random_item_shake.cpp
  world/visual/atlas_sprite_selector.cpp
)
