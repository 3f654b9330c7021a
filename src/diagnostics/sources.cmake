list(APPEND GAME_SOURCES
  diagnostics/debug_console.cpp
  diagnostics/fps_tracker.cpp
  diagnostics/integration_test_controller.cpp
  diagnostics/sdk_debug.cpp
)
