list(APPEND GAME_SOURCES
  ads/ad_services.cpp
  ads/panel_ad_controller.cpp
)
