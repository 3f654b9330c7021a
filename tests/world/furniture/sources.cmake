list(APPEND TEST_SOURCES
  world/furniture/toy_base_test.cpp
  world/furniture/single_seat_furniture_test.cpp
  world/furniture/furniture_skeletons_test.cpp
  world/furniture/collision_helpers_test.cpp
)
list(APPEND TEST_SOURCES
  world/furniture/two_seat_furniture_test.cpp
  world/furniture/kitchen_furniture_test.cpp
)
