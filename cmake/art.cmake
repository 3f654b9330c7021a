# The game's pictures: every assets/art/<sprite path>.svg is rendered by rsvg-convert into
# ${PARTYHOUSE_ART_DIR}/<sprite path>.png at build time, with a <sprite path>.border beside it when
# the SVG's root carries data-border="L B R T" (the nine-slice borders, in pixels of the PNG).
# Sprites finds the pictures there (the engine gets the folder as PARTYHOUSE_ART_DIR).
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert was not found: the game's art is rendered with it at build time. "
    "Install it with scripts/setup (Debian package librsvg2-bin).")
endif()

set(PARTYHOUSE_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(ART_SOURCE_DIR ${CMAKE_SOURCE_DIR}/assets/art)
file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS ${ART_SOURCE_DIR}/*.svg)
set(ART_OUTPUTS)
foreach(svg ${ART_SVGS})
  file(RELATIVE_PATH rel ${ART_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" rel ${rel})
  set(png ${PARTYHOUSE_ART_DIR}/${rel}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -DRSVG_CONVERT=${RSVG_CONVERT} -DSVG=${svg} -DPNG=${png}
            -DBORDER=${PARTYHOUSE_ART_DIR}/${rel}.border -P ${CMAKE_SOURCE_DIR}/cmake/render_art.cmake
    DEPENDS ${svg} ${CMAKE_SOURCE_DIR}/cmake/render_art.cmake
    COMMENT "Rendering art ${rel}.svg"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${png})
endforeach()
add_custom_target(art ALL DEPENDS ${ART_OUTPUTS})
