list(APPEND GAME_SOURCES
  diagnostics/console.cpp
  diagnostics/content_integration_test.cpp
  diagnostics/content_sdk_debugging.cpp
  diagnostics/content_text.cpp
  diagnostics/debug_console.cpp
  diagnostics/fps_tracker.cpp
  diagnostics/integration_test.cpp
  diagnostics/integration_test_controller.cpp
  diagnostics/integration_test_data.cpp
  diagnostics/key_mask.cpp
  diagnostics/scene_fps_tracker.cpp
  diagnostics/sdk_debug.cpp
  diagnostics/secret_button.cpp
)
