# One library per layer. A layer's link line names the only layers below it that it may use; all
# headers share one include root, so each layer's folders are also checked at build time: a file
# that includes a header from a folder its layer may not reach fails the build.
#
# The table below names each layer's library and the folders that hold its files. The folders a
# layer may include from are worked out from the link lines: its own, those of every layer on its
# link line, and, through those, of every layer they link PUBLIC (a PRIVATE link, such as the
# console's scanner, stays behind the layer that has it). Qt headers are allowed where that
# closure reaches a Qt library. The check runs before the library builds and again whenever one of
# its files changes (cmake/check_layer.cmake).
#
# Every *.h and *.cpp directly in a layer's folders is checked, the programs' main.cpp files
# included; the virtual module's folder by its line library, which reaches its core. A new layer
# is one more line here; its CMakeLists needs no list of folders.
#            library        folders
set(TQM_LAYERS
  "tqm_codec      codec"
  "tqm_texts      texts"
  "tqm_texts_qt   texts/qt"
  "tqm_protocol   protocol"
  "tqm_files      files"
  "tqm_files_qt   files/qt"
  "tqm_netport    netport"
  "tqm_serial     serial"
  "tqm_modules    modules"
  "tqm_serial_qt  serial/qt serial/win"
  "tqm4820-net    serial/net"
  "tqm_discovery  discovery"
  "tqm_sequencer  sequencer"
  "tqm_console    console"
  "tqm_records    records"
  "tqm_records_qt records/qt"
  "tqm_profiles   profiles"
  "tqm_live       live"
  "tqm_survey     survey"
  "tqm_plot       plot"
  "tqm_chart      chart"
  "tqm_gui        gui"
  "tqm_startup    startup"
  "tqm_app        app"
  "tqm_cli        cli"
  "tqm4820-cli    cli/program"
  "tqm_sim_line   sim"
)

# The folders of `layer` from the table, or "" when it is none.
function(tqm_layer_folders layer out)
  set(found "")
  foreach(line IN LISTS TQM_LAYERS)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(POP_FRONT fields name)
    if(name STREQUAL layer)
      set(found ${fields})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Walks the link lines from `target`: its own links, then what each layer reached links PUBLIC.
# Gives the folders of the layers reached and whether a Qt library is reached.
function(tqm_layer_reach target folders_out qt_out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen ${target})
  set(folders)
  set(qt FALSE)
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^Qt6?::")
      set(qt TRUE)
      continue()
    endif()
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()  # generator expressions ($<LINK_ONLY:...>, a private link) and system libraries
    endif()
    list(APPEND seen ${item})
    # A library of ours that is no layer of its own (the virtual module's core) adds no folders,
    # but what it links publicly is reached through it.
    tqm_layer_folders(${item} its_folders)
    list(APPEND folders ${its_folders})
    get_target_property(its_links ${item} INTERFACE_LINK_LIBRARIES)
    if(its_links)
      list(APPEND pending ${its_links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${folders_out} "${folders}" PARENT_SCOPE)
  set(${qt_out} ${qt} PARENT_SCOPE)
endfunction()

# The check of one layer; a layer whose library this build does not make (TQM_GUI=OFF) is skipped.
function(tqm_check_layer target)
  if(NOT TARGET ${target})
    return()
  endif()
  tqm_layer_folders(${target} own)
  tqm_layer_reach(${target} reached qt)
  set(files)
  foreach(folder IN LISTS own)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
         ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(allowed ${own} ${reached})
  set(qt_text "")
  if(qt)
    set(qt_text " and Qt")
  endif()
  message(VERBOSE "Layer ${target} may include ${allowed}${qt_text}")
  list(JOIN allowed "," allowed_arg)
  list(JOIN files "," files_arg)
  set(stamp ${CMAKE_BINARY_DIR}/layers/${target}.layer-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DROOT=${PROJECT_SOURCE_DIR} -DALLOWED=${allowed_arg}
            -DFILES=${files_arg} -DQT=${qt} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMENT "Checking the includes of layer ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# Every layer's link line is complete only once all folders are read: the checks are set up at the
# end of the top-level CMakeLists.
function(tqm_check_layers)
  foreach(line IN LISTS TQM_LAYERS)
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(GET fields 0 target)
    tqm_check_layer(${target})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} CALL tqm_check_layers)

# Kept so that a folder's CMakeLists written for the old form says what to do instead.
function(tqm_layer target)
  message(FATAL_ERROR "tqm_layer(${target} ...): layers are declared by one line in cmake/layers.cmake, "
                      "and the folders a layer may include are worked out from its link line")
endfunction()
