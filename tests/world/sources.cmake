include(${CMAKE_CURRENT_LIST_DIR}/sources_flow.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_io.cmake)
