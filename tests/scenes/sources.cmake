list(APPEND TEST_SOURCES scenes/intro_scene_test.cpp scenes/canvas_helpers_test.cpp)
