# Doll talk, the mind bubble, dropped coins and the cool-down timer.
list(APPEND GAME_SOURCES
  world/animal_dialog.cpp
  world/mind_bubble.cpp
  world/cool_down_timer.cpp
  world/trash_behaviour.cpp
  world/doll_trash.cpp
)
