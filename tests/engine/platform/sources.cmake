list(APPEND TEST_SOURCES
  engine/platform/device_test.cpp
  engine/platform/main_thread_queue_test.cpp
  engine/platform/named_messages_test.cpp
  engine/platform/network_test.cpp
  engine/platform/settings_test.cpp
  engine/platform/wall_clock_test.cpp
)
