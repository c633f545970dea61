# The user's manual: the README rendered to HTML (cmark-gfm, with GitHub's tables) into
# <build>/docs/manual.html, what "帮助" -> "使用说明" opens. The includer installs
# ${TQM_MANUAL_HTML} where the program looks for it; empty when cmark-gfm is missing.
find_program(TQM_CMARK cmark-gfm)
set(TQM_MANUAL_HTML)
if(TQM_CMARK)
  set(TQM_MANUAL_HTML ${CMAKE_BINARY_DIR}/docs/manual.html)
  add_custom_command(OUTPUT ${TQM_MANUAL_HTML}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${TQM_CMARK} -DSOURCE=${PROJECT_SOURCE_DIR}/README.md
            -DOUTPUT=${TQM_MANUAL_HTML} -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    COMMENT "The manual from README.md" VERBATIM)
  add_custom_target(tqm_manual ALL DEPENDS ${TQM_MANUAL_HTML})
else()
  message(STATUS "cmark-gfm not found: no HTML manual (tools/setup.sh installs cmark-gfm)")
endif()
