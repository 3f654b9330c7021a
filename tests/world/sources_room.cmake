list(APPEND TEST_SOURCES
  world/world_room_test.cpp
)
