list(APPEND TEST_SOURCES
  world/world_room_test.cpp
  world/black_light_room_test.cpp
  world/dancing_manager_test.cpp
)
