list(APPEND ENGINE_SOURCES
  engine/net/curl_transport.cpp
  engine/net/http_transport.cpp
  engine/net/recording_transport.cpp
  engine/net/url.cpp
  engine/net/web_request.cpp
)
