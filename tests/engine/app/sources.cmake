list(APPEND TEST_SOURCES
  engine/app/command_line_test.cpp
  engine/app/headless_runner_test.cpp
  engine/app/input_script_test.cpp
  engine/app/sdl_renderer_test.cpp
  engine/app/window_mapping_test.cpp
)
