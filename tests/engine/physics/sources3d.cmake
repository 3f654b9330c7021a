list(APPEND TEST_SOURCES
  engine/physics/collider3d_test.cpp
  engine/physics/physics3d_test.cpp
  engine/physics/rigidbody_test.cpp
)
