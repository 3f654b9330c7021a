list(APPEND TEST_SOURCES
  engine/net/curl_transport_test.cpp
  engine/net/recording_transport_test.cpp
  engine/net/url_test.cpp
  engine/net/web_request_test.cpp
)
