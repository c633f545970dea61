# The Windows program: a GUI executable (no console window) with its icon, manifest and version
# resource; the Qt and mingw runtime DLLs and Qt's plugins beside every program in build/bin, so
# the tool and the tests run in place (under wine when cross-built); install rules that lay out the same
# folder; and the target `windows_package`, which makes the 64-bit NSIS installer and the portable
# zip in <build>/package.
if(NOT TARGET tqm4820)
  return()
endif()

# --- The programs ----------------------------------------------------------------------------
set(TQM_ICON_FILE ${PROJECT_SOURCE_DIR}/assets/icon.ico)
# Gives a program its icon, its manifest and its version resource with the two descriptions.
function(tqm_windows_resources target description_zh description_en)
  set(TQM_RC_NAME ${target})
  set(TQM_RC_DESCRIPTION_ZH "${description_zh}")
  set(TQM_RC_DESCRIPTION_EN "${description_en}")
  set(TQM_RC_MANIFEST ${CMAKE_BINARY_DIR}/${target}.exe.manifest)
  set(rc ${CMAKE_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.exe.manifest.in ${TQM_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${TQM_ICON_FILE};${TQM_RC_MANIFEST}")
endfunction()
set_target_properties(tqm4820 PROPERTIES WIN32_EXECUTABLE ON)
tqm_windows_resources(tqm4820 "TQM4820 温度变送模块调试软件" "${PROJECT_DESCRIPTION}")
if(TARGET tqm4820-cli)
  tqm_windows_resources(tqm4820-cli "TQM4820 调试软件命令行（生产线用）"
                        "Command line of the TQM4820 set-up and test tool, for production lines")
endif()

# --- What a Qt program needs beside it ------------------------------------------------------
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
set(qt_plugins ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
# mingw's C++ runtime: beside the cross compiler's libraries (cmake/mingw-w64-x86_64.cmake names
# the folders), or in a native mingw's bin folder. Visual C++ programs use the system's runtime.
set(runtime_dlls)
if(MINGW)
  if(NOT TQM_MINGW_RUNTIME_DIRS)
    get_filename_component(TQM_MINGW_RUNTIME_DIRS ${CMAKE_CXX_COMPILER} DIRECTORY)
  endif()
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    find_file(dll_path_${dll} ${dll} PATHS ${TQM_MINGW_RUNTIME_DIRS} NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH)
    if(NOT dll_path_${dll})
      message(FATAL_ERROR "${dll} not found in ${TQM_MINGW_RUNTIME_DIRS}")
    endif()
    list(APPEND runtime_dlls ${dll_path_${dll}})
  endforeach()
endif()
# Plugins the tool loads: the Windows platform and style, and Qt SQL's SQLite driver for the
# commissioning records (it imports libsqlite3-0.dll from Qt's folder); tests also use the
# offscreen platform.
set(tool_plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll sqldrivers/qsqlite.dll)
set(test_plugins platforms/qoffscreen.dll platforms/qminimal.dll)

# In place: every program in build/bin finds its DLLs and plugins where an installed one would.
file(GLOB qt_dlls ${qt_bin}/*.dll)
set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/sqldrivers
                  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_dlls} ${runtime_dlls} ${bin})
foreach(plugin IN LISTS tool_plugins test_plugins)
  get_filename_component(folder ${plugin} DIRECTORY)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_plugins}/${plugin}
       ${bin}/${folder})
endforeach()
# Qt's Chinese catalogues (Qt's own texts: dialog buttons, context menus): the mingw Qt has none,
# and the .qm files are the same on every platform, so the package takes Debian's
# (qt6-translations-l10n) into translations/ beside the program, where the tool looks for them.
set(TQM_QT_CATALOGUE_DIR /usr/share/qt6/translations CACHE PATH "Qt's .qm catalogues for the package")
set(qt_catalogues)
foreach(catalogue qtbase_zh_CN.qm)
  if(NOT EXISTS ${TQM_QT_CATALOGUE_DIR}/${catalogue})
    message(FATAL_ERROR "${catalogue} not in ${TQM_QT_CATALOGUE_DIR} (tools/setup.sh installs qt6-translations-l10n)")
  endif()
  list(APPEND qt_catalogues ${TQM_QT_CATALOGUE_DIR}/${catalogue})
endforeach()
list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/translations
     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_catalogues} ${bin}/translations)
add_custom_target(tqm_windows_runtime ALL ${copy_commands}
                  COMMENT "Qt and mingw runtime DLLs into ${bin}" VERBATIM)

# --- Installed layout: everything in one folder, as Windows programs ship -------------------
set(installed tqm4820)
if(TARGET tqm4820-sim)
  list(APPEND installed tqm4820-sim)
endif()
if(TARGET tqm4820-cli)
  list(APPEND installed tqm4820-cli)  # its help: tqm4820-cli --help
endif()
install(TARGETS ${installed} RUNTIME DESTINATION .)
foreach(plugin IN LISTS tool_plugins)
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${qt_plugins}/${plugin} DESTINATION ${folder})
endforeach()
install(FILES ${qt_catalogues} DESTINATION translations)
# Exactly the Qt and runtime DLLs that the programs and plugins import; system DLLs stay out.
set(dll_search ${qt_bin} ${TQM_MINGW_RUNTIME_DIRS})
if(NOT CMAKE_OBJDUMP)
  message(WARNING "No objdump: install rules leave out the DLLs; run windeployqt on the result")
else()
  install(CODE "execute_process(COMMAND \${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP}
    -DSTRIP=${CMAKE_STRIP} -DDEST=\${CMAKE_INSTALL_PREFIX} \"-DSEARCH=${dll_search}\"
    -P ${CMAKE_CURRENT_LIST_DIR}/windows/bundle_dlls.cmake COMMAND_ERROR_IS_FATAL ANY)")
endif()
# The manual beside the program, its pictures in manual-images\: what "帮助" -> "使用说明" opens.
include(${CMAKE_CURRENT_LIST_DIR}/manual.cmake)
if(TQM_MANUAL_PAGES)
  install(FILES ${TQM_MANUAL_PAGES} DESTINATION .)
  install(DIRECTORY ${TQM_MANUAL_IMAGES} DESTINATION . OPTIONAL)
endif()
# Where the corresponding source that the GPL-3 asks for is to be had: a written offer, and the
# download address where one is configured. Hand-wrapped for the licence page (at most 72
# columns, a Chinese character counting two).
set(TQM_SOURCE_OFFER_ZH "获取源代码：自您收到本程序之日起三年内（以及厂商为它提供支持期间），
${TQM_MAKER_NAME} 向任何索取者提供本安装包中程序的完整对应源代码（本软件的
源代码、所构建的 Qt ${Qt6_VERSION} 各模块和 mingw-w64 运行库的源代码，以及
构建它们的脚本），只收取不超过复制和寄送成本的费用。索取方式：发送电子邮件至
${TQM_MAKER_EMAIL}，或通过 ${TQM_MAKER_URL} 联系厂商。")
set(TQM_SOURCE_OFFER_EN "Where to get the source code: for three years from the day you received
these programs, and for as long as the maker supports them, ${TQM_MAKER_NAME}
gives anyone who asks the complete corresponding source code of the
programs in this package (the tool's source, the source of the Qt
${Qt6_VERSION} modules and of the mingw-w64 runtime as built, and the
scripts that build them), for a charge no more than the cost of copying
and sending it. Ask by e-mail to ${TQM_MAKER_EMAIL} or through
${TQM_MAKER_URL}.")
if(TQM_SOURCE_URL)
  string(APPEND TQM_SOURCE_OFFER_ZH "
也可从以下地址下载：${TQM_SOURCE_URL}")
  string(APPEND TQM_SOURCE_OFFER_EN "
It can also be downloaded from ${TQM_SOURCE_URL}")
endif()
# Licence terms of what ships besides our own code: Qt (LGPLv3; Qt Charts GPLv3) and the mingw
# runtime.
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/THIRD-PARTY.txt.in
               ${CMAKE_BINARY_DIR}/THIRD-PARTY.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/THIRD-PARTY.txt DESTINATION licenses)
# What the installer's licence page shows and licenses\LICENSE.txt holds: the tool's MIT licence,
# the GPL-3 terms of the programs as distributed (Qt Charts), and the bundled parts' terms. UTF-8
# with a byte order mark and CR LF, which the installer needs to show Chinese text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TQM_TOOL_LICENCE)
file(READ ${CMAKE_BINARY_DIR}/THIRD-PARTY.txt TQM_THIRD_PARTY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/licence-terms.txt.in ${CMAKE_BINARY_DIR}/licence-terms.txt @ONLY)
file(READ ${CMAKE_BINARY_DIR}/licence-terms.txt licence_terms)
string(REPLACE "\r\n" "\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\r\n" licence_terms "${licence_terms}")
string(ASCII 239 187 191 utf8_bom)
set(TQM_INSTALLER_LICENCE ${CMAKE_BINARY_DIR}/LICENSE.txt)
file(WRITE ${TQM_INSTALLER_LICENCE} "${utf8_bom}${licence_terms}")
install(FILES ${TQM_INSTALLER_LICENCE} DESTINATION licenses)
# The licence texts come from Debian's base system; elsewhere Qt's own copies in its licenses folder.
foreach(licence LGPL-3 GPL-3)
  foreach(where /usr/share/common-licenses/${licence} ${QT6_INSTALL_PREFIX}/licenses/${licence}.txt)
    if(EXISTS ${where})
      install(FILES ${where} RENAME ${licence}.txt DESTINATION licenses)
      break()
    endif()
  endforeach()
endforeach()

# --- Installer and portable zip --------------------------------------------------------------
find_program(TQM_MAKENSIS makensis)
set(package_dir ${CMAKE_BINARY_DIR}/package)
set(package_name tqm4820-${PROJECT_VERSION}-win64)
set(stage ${package_dir}/${package_name})
set(TQM_SETUP_FILE ${package_dir}/${package_name}-setup.exe)
# The uninstaller removes the plugin folders the install rules fill, whatever plugins are added.
set(TQM_UNINSTALL_PLUGIN_FOLDERS)
foreach(plugin IN LISTS tool_plugins)
  get_filename_component(folder ${plugin} DIRECTORY)
  string(APPEND TQM_UNINSTALL_PLUGIN_FOLDERS "  RMDir /r \"$INSTDIR\\${folder}\"\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/installer.nsi.in ${package_dir}/installer.nsi @ONLY)
if(TQM_MAKENSIS)
  set(installer_commands COMMAND ${TQM_MAKENSIS} -V2 -NOCD -INPUTCHARSET UTF8 ${package_dir}/installer.nsi)
else()
  set(installer_commands COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: no installer")
endif()
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${TQM_SETUP_FILE} ${package_dir}/${package_name}.zip
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${stage} --strip
  ${installer_commands}
  COMMAND ${CMAKE_COMMAND} -E chdir ${package_dir}
          ${CMAKE_COMMAND} -E tar cf ${package_name}.zip --format=zip ${package_name}
  DEPENDS ${installed}
  COMMENT "Installer and portable zip in ${package_dir}"
  VERBATIM)
if(TARGET tqm_manual)
  add_dependencies(windows_package tqm_manual)
endif()
