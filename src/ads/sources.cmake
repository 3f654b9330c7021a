list(APPEND GAME_SOURCES ads/ad_services.cpp)
