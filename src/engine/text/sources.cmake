list(APPEND ENGINE_SOURCES
  engine/text/culture.cpp
  engine/text/date_format.cpp
  engine/text/date_parse.cpp
  engine/text/number_format.cpp
  engine/text/number_parse.cpp
)
