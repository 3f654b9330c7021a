list(APPEND TEST_SOURCES
  world/parts_test.cpp
)
