# One library per layer. A layer's link line names the only layers below it that it may use; all
# headers share one include root, so each layer's folders are also checked at build time: a file
# that includes a header from a folder its layer may not reach fails the build (tqm_layer below).

# tqm_layer(<target> FOLDERS <own folders> [MAY_INCLUDE <folders of lower layers>] [QT])
# Every *.h and *.cpp directly in FOLDERS may include headers only from FOLDERS and MAY_INCLUDE
# (folders relative to the source root), and Qt headers only with QT. The check runs before the
# target builds and again whenever one of those files changes.
function(tqm_layer target)
  cmake_parse_arguments(ARG "QT" "" "FOLDERS;MAY_INCLUDE" ${ARGN})
  set(files)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(allowed ${ARG_FOLDERS} ${ARG_MAY_INCLUDE})
  list(JOIN allowed "," allowed_arg)
  list(JOIN files "," files_arg)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DROOT=${PROJECT_SOURCE_DIR} -DALLOWED=${allowed_arg}
            -DFILES=${files_arg} -DQT=${ARG_QT} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMENT "Checking the includes of layer ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()
