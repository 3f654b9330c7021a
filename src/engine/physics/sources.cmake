# 3D (Bullet) and 2D (Box2D) physics keep separate lists.
include(${CMAKE_CURRENT_LIST_DIR}/sources3d.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources2d.cmake)
