list(APPEND TEST_SOURCES
  engine/text/culture_test.cpp
  engine/text/date_format_test.cpp
  engine/text/date_parse_test.cpp
  engine/text/number_format_test.cpp
  engine/text/number_parse_test.cpp
)
