# Lights and effects: background colour steps, blinking, fading and pulsing lights, spotlights,
# image chains and the pooled effects.
list(APPEND GAME_SOURCES
  world/lights/background_effects.cpp
  world/lights/blinking_light.cpp
  world/lights/lights_controller.cpp
  world/lights/lights_pulsate.cpp
  world/lights/disco_light_pulsate.cpp
  world/lights/spotlight_rotator.cpp
  world/lights/fade_in_out_loop.cpp
  world/lights/fx_controller.cpp
)
