list(APPEND ENGINE_SOURCES
  engine/physics/collider2d.cpp
  engine/physics/joint2d.cpp
  engine/physics/physics2d.cpp
  engine/physics/physics2d_world.cpp
  engine/physics/polygon_decomposition2d.cpp
  engine/physics/rigidbody2d.cpp
)
