# The house world. Two lists so that scene flow and input/audio can grow side by side.
include(${CMAKE_CURRENT_LIST_DIR}/sources_flow.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sources_io.cmake)
