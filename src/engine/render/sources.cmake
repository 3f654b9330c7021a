list(APPEND ENGINE_SOURCES
  engine/render/camera.cpp
  engine/render/line_renderer.cpp
  engine/render/particle_system.cpp
  engine/render/png.cpp
  engine/render/region_renderer.cpp
  engine/render/render_queue.cpp
  engine/render/render_system.cpp
  engine/render/render_texture.cpp
  engine/render/renderer.cpp
  engine/render/sorting_group.cpp
  engine/render/sorting_layer.cpp
  engine/render/sprite.cpp
  engine/render/sprite_mask.cpp
  engine/render/sprite_renderer.cpp
  engine/render/texture2d.cpp
  engine/render/world_text.cpp
)
