list(APPEND ENGINE_SOURCES
  engine/audio/audio.cpp
  engine/audio/audio_clip.cpp
  engine/audio/audio_listener.cpp
  engine/audio/audio_mixer.cpp
  engine/audio/audio_source.cpp
  engine/audio/recording_audio_backend.cpp
  engine/audio/sdl_mixer_backend.cpp
)
