list(APPEND TEST_SOURCES
  diagnostics/console_test_support.cpp
  diagnostics/debug_console_test.cpp
  diagnostics/fps_tracker_test.cpp
  diagnostics/integration_test_controller_test.cpp
  diagnostics/key_mask_test.cpp
  diagnostics/sdk_debug_test.cpp
)
