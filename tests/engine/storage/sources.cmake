list(APPEND TEST_SOURCES
  engine/storage/json_mapping_test.cpp
  engine/storage/persistent_data_test.cpp
  engine/storage/player_prefs_test.cpp
  engine/storage/resources_test.cpp
)
