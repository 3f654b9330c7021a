list(APPEND TEST_SOURCES
  world/furniture/toy_base_test.cpp
)
