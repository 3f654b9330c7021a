list(APPEND TEST_SOURCES
  support/temp_dir.cpp
)
