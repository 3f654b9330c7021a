# The house world, one list per area so that they can grow side by side.
include(${CMAKE_CURRENT_LIST_DIR}/sources_flow.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_io.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_dolls.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_room.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_talk.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_parts.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/furniture/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/visual/sources.cmake)
