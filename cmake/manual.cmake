# The technicians' manual: manual/zh.md and manual/en.md rendered to HTML (cmark-gfm, with
# GitHub's tables) into <build>/docs/manual.html and manual_en.html, the screenshots beside them
# in <build>/docs/manual-images/. "帮助" -> "使用说明" opens the page of the UI's language.
# The screenshots are made by tqm4820-manual-shots (manual/) from the real windows on the virtual
# module, where the build can run it (Linux); a cross-build takes a native build's folder of them
# from TQM_MANUAL_SHOTS_DIR. For the includer's install rules: TQM_MANUAL_PAGES (the two pages)
# and TQM_MANUAL_IMAGES (the folder); both empty when cmark-gfm is missing.
include_guard(GLOBAL)
find_program(TQM_CMARK cmark-gfm)
set(TQM_MANUAL_SHOTS_DIR "" CACHE PATH "A folder of the manual's screenshots made by a native build (cross-builds)")
set(TQM_MANUAL_PAGES)
set(TQM_MANUAL_IMAGES)
if(NOT TQM_CMARK)
  message(STATUS "cmark-gfm not found: no HTML manual (tools/setup.sh installs cmark-gfm)")
  return()
endif()
set(docs ${CMAKE_BINARY_DIR}/docs)
set(TQM_MANUAL_IMAGES ${docs}/manual-images)
set(shots)
foreach(language zh en)
  foreach(window main profile live survey netports)
    list(APPEND shots_${language} ${TQM_MANUAL_IMAGES}/${language}-${window}.png)
  endforeach()
  list(APPEND shots ${shots_${language}})
endforeach()
if(TARGET tqm4820-manual-shots AND TARGET tqm4820-sim)
  # One run per language (a run speaks one language); each takes about 15 s of the module's time.
  foreach(language zh en)
    add_custom_command(OUTPUT ${shots_${language}}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen TQM4820_PORTS=
              $<TARGET_FILE:tqm4820-manual-shots> --sim $<TARGET_FILE:tqm4820-sim>
              --lang ${language} --out ${TQM_MANUAL_IMAGES}
      DEPENDS tqm4820-manual-shots tqm4820-sim
      COMMENT "The manual's screenshots (${language}) from the windows on the virtual module" VERBATIM)
  endforeach()
elseif(TQM_MANUAL_SHOTS_DIR)
  list(TRANSFORM shots REPLACE "^${TQM_MANUAL_IMAGES}" "${TQM_MANUAL_SHOTS_DIR}" OUTPUT_VARIABLE made)
  add_custom_command(OUTPUT ${shots}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TQM_MANUAL_SHOTS_DIR} ${TQM_MANUAL_IMAGES}
    DEPENDS ${made}
    COMMENT "The manual's screenshots from ${TQM_MANUAL_SHOTS_DIR}" VERBATIM)
else()
  message(WARNING "No screenshots for the manual: set TQM_MANUAL_SHOTS_DIR to a native build's docs/manual-images")
  set(shots)
endif()
foreach(page "zh;manual.html;zh-CN" "en;manual_en.html;en")
  list(GET page 0 language)
  list(GET page 1 name)
  list(GET page 2 tag)
  set(output ${docs}/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DCMARK=${TQM_CMARK} -DSOURCE=${PROJECT_SOURCE_DIR}/manual/${language}.md
            -DOUTPUT=${output} -DVERSION=${PROJECT_VERSION} -DLANG=${tag}
            -P ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/manual/${language}.md ${CMAKE_CURRENT_LIST_DIR}/render_manual.cmake
    COMMENT "The manual from manual/${language}.md" VERBATIM)
  list(APPEND TQM_MANUAL_PAGES ${output})
endforeach()
add_custom_target(tqm_manual ALL DEPENDS ${TQM_MANUAL_PAGES} ${shots})
