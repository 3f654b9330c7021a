list(APPEND ENGINE_SOURCES
  engine/app/command_line.cpp
  engine/app/headless_runner.cpp
)
