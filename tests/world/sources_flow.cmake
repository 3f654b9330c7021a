list(APPEND TEST_SOURCES
  world/global_message_test.cpp
  world/widgets_test.cpp
  world/world_test.cpp
)
