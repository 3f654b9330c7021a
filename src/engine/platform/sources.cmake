list(APPEND ENGINE_SOURCES
  engine/platform/device.cpp
  engine/platform/java_interop.cpp
  engine/platform/main_thread_queue.cpp
  engine/platform/named_messages.cpp
  engine/platform/network.cpp
  engine/platform/quiet_stderr.cpp
  engine/platform/settings.cpp
  engine/platform/wall_clock.cpp
)
