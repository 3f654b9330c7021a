# One picture of the art build (cmake/art.cmake): SVG -> PNG, and the nine-slice sidecar.
#   cmake -DRSVG_CONVERT=... -DSVG=in.svg -DPNG=out.png -DBORDER=out.border -P render_art.cmake
get_filename_component(dir ${PNG} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${RSVG_CONVERT} --format=png --output=${PNG}.part ${SVG}
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  file(REMOVE ${PNG}.part)
  message(FATAL_ERROR "rsvg-convert could not render ${SVG}: ${err}")
endif()
file(RENAME ${PNG}.part ${PNG})

file(READ ${SVG} text)
string(REGEX MATCH "<svg[^>]*>" root "${text}")
if(root MATCHES "data-border=\"([0-9 .]+)\"")
  string(STRIP "${CMAKE_MATCH_1}" border)
  file(WRITE ${BORDER} "${border}\n")
elseif(EXISTS ${BORDER})
  file(REMOVE ${BORDER})
endif()
