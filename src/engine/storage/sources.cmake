list(APPEND ENGINE_SOURCES
  engine/storage/json_mapping.cpp
  engine/storage/persistent_data.cpp
  engine/storage/player_prefs.cpp
  engine/storage/resources.cpp
)
