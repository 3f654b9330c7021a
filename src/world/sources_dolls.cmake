# The doll actor and its animation lists.
list(APPEND GAME_SOURCES
  world/animal_data.cpp
  world/base_animal_behaviour.cpp
  world/doll_behaviour.cpp
  world/doll_anim_list.cpp
  world/doll_prefab.cpp
)
