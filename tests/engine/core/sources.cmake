list(APPEND TEST_SOURCES engine/core/math_test.cpp)
