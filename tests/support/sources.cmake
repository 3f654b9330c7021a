list(APPEND TEST_SOURCES
  support/engine_test.cpp
  support/scene_test.cpp
  support/temp_dir.cpp
  support/loopback_server.cpp
)

