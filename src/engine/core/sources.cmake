list(APPEND ENGINE_SOURCES
  engine/core/date_time.cpp
  engine/core/log.cpp
  engine/core/math.cpp
  engine/core/process_state.cpp
)
