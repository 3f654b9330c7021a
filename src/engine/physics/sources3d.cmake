list(APPEND ENGINE_SOURCES
  engine/physics/collider.cpp
  engine/physics/physics.cpp
  engine/physics/physics3d_world.cpp
  engine/physics/rigidbody.cpp
)
