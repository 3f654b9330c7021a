list(APPEND TEST_SOURCES
  engine/physics/joint2d_test.cpp
  engine/physics/physics2d_contact_test.cpp
  engine/physics/physics2d_query_test.cpp
  engine/physics/polygon_decomposition2d_test.cpp
  engine/physics/rigidbody2d_test.cpp
)
