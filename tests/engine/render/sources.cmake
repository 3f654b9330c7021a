list(APPEND TEST_SOURCES
  engine/render/camera_test.cpp
  engine/render/particle_system_test.cpp
  engine/render/png_test.cpp
  engine/render/region_renderer_test.cpp
  engine/render/render_queue_test.cpp
  engine/render/render_texture_test.cpp
  engine/render/sprite_renderer_test.cpp
  engine/render/texture_test.cpp
)
