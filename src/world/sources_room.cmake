# The room half of the house controller and the room's stand-ins.
list(APPEND GAME_SOURCES
  world/world_room.cpp
  world/saveable.cpp
  world/dancing_manager.cpp
  world/attach_rope.cpp
  minigames/colouring/painting.cpp
)
