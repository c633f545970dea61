# Installing the tool like any desktop program, and its Debian package:
#   cmake --install <build> --prefix /usr/local     (or: cd <build> && cpack -G DEB)
# The package holds the tool, the command line, the virtual module, the menu entry and the icon, their manual
# pages, the AppStream metadata, the copyright file and the changelog; its Depends come from the
# binaries' shared libraries (dpkg-shlibdeps) plus what no binary links: a CJK font for the
# Chinese captions and Qt's catalogues for Qt's own texts in Chinese (dialog buttons, menus). A part shipped under other terms gets its own "Files:" and "License:"
# paragraphs in assets/package/copyright.
include(GNUInstallDirs)

# Manual pages from their scdoc sources in assets/man, and the changelog, compressed as Debian
# wants them (gzip -9, no name or time stamp). Target tqm_docs builds them.
find_program(TQM_SCDOC scdoc)
find_program(TQM_GZIP gzip)
set(tqm_docs_dir ${CMAKE_BINARY_DIR}/docs)
set(tqm_docs)
macro(tqm_gzip_doc output source filter)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "${filter} < \"$1\" | ${TQM_GZIP} -9n > \"$2\"" sh ${source} ${output}
    DEPENDS ${source} VERBATIM)
  list(APPEND tqm_docs ${output})
endmacro()
if(TQM_SCDOC AND TQM_GZIP)
  foreach(program IN ITEMS tqm4820 tqm4820-sim tqm4820-cli)
    tqm_gzip_doc(${tqm_docs_dir}/${program}.1.gz ${PROJECT_SOURCE_DIR}/assets/man/${program}.1.scd ${TQM_SCDOC})
  endforeach()
  tqm_gzip_doc(${tqm_docs_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/assets/package/changelog cat)
  add_custom_target(tqm_docs ALL DEPENDS ${tqm_docs})
  install(FILES ${tqm_docs_dir}/tqm4820.1.gz ${tqm_docs_dir}/tqm4820-sim.1.gz ${tqm_docs_dir}/tqm4820-cli.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${tqm_docs_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  message(STATUS "scdoc or gzip not found: no manual pages or changelog (tools/setup.sh installs scdoc)")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/assets/package/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(TARGET tqm4820)
  install(TARGETS tqm4820 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/assets/tqm4820.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME tqm4820.png)
  # "帮助" -> "使用说明" opens the installed technicians' manual; the developers' README beside it.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  include(${CMAKE_CURRENT_LIST_DIR}/manual.cmake)
  if(TQM_MANUAL_PAGES)
    install(FILES ${TQM_MANUAL_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(DIRECTORY ${TQM_MANUAL_IMAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
  endif()
  # AppStream: what software centres show about the menu entry.
  configure_file(${PROJECT_SOURCE_DIR}/assets/package/tqm4820.metainfo.xml.in
                 ${tqm_docs_dir}/example.brisquel.tqm4820.metainfo.xml @ONLY)
  install(FILES ${tqm_docs_dir}/example.brisquel.tqm4820.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()
if(TARGET tqm4820-sim)
  install(TARGETS tqm4820-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET tqm4820-cli)
  install(TARGETS tqm4820-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tqm4820)
set(CPACK_PACKAGE_VENDOR "${TQM_MAKER_NAME}")
set(CPACK_PACKAGE_CONTACT "${TQM_MAKER_NAME} <${TQM_MAKER_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian's extended description (CPack puts the summary line above it): lines of at most 80
# characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads and writes the settings of TQM4820 six-channel temperature transmitter
modules over a serial line (RS-485 through a USB adapter): station address,
line settings, input type, channel enables and offsets, relays. Shows the live
temperatures and every frame on the line in a traffic monitor, and searches
ports and line rates for a module that answers. A live readout draws the six
temperatures as a trend chart and writes them to CSV, also as a log synced to
the disk sample by sample.
.
Includes tqm4820-cli, the command line for production lines (read, write,
save and apply profiles to a batch of stations, JSON output, exit codes), and
tqm4820-sim, a virtual module on a pseudo-terminal for trying the tool and
testing other Modbus-RTU masters.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TQM_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Qt's platform plugins ship with libqt6gui6, which the shared-library scan already names. Qt SQL's
# drivers are plugins that no binary links: the commissioning records' SQLite file, and PostgreSQL
# for a plant's shared history.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, libqt6sql6-sqlite, libqt6sql6-psql")
include(CPack)
