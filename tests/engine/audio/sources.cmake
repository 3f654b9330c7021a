list(APPEND TEST_SOURCES
  engine/audio/audio_clip_test.cpp
  engine/audio/audio_mixer_test.cpp
  engine/audio/audio_source_test.cpp
  engine/audio/audio_test.cpp
)
