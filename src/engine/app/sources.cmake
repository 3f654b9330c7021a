list(APPEND ENGINE_SOURCES
  engine/app/command_line.cpp
  engine/app/headless_runner.cpp
  engine/app/input_script.cpp
  engine/app/sdl_figures.cpp
  engine/app/sdl_renderer.cpp
  engine/app/sdl_renderer_pictures.cpp
  engine/app/window_mapping.cpp
  engine/app/window_runner.cpp
)
