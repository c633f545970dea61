# Installing the tool like any desktop program, and its Debian package:
#   cmake --install <build> --prefix /usr/local     (or: cd <build> && cpack -G DEB)
# The package holds the tool, the virtual module, the menu entry and the icon; its Depends come
# from the binaries' shared libraries (dpkg-shlibdeps) plus what no binary links: a CJK font for
# the Chinese captions.
include(GNUInstallDirs)

if(TARGET tqm4820)
  install(TARGETS tqm4820 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/assets/tqm4820.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME tqm4820.png)
  # "帮助" -> "使用说明" opens the installed copy.
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
if(TARGET tqm4820-sim)
  install(TARGETS tqm4820-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tqm4820)
set(CPACK_PACKAGE_VENDOR "Brisquel")
set(CPACK_PACKAGE_CONTACT "Brisquel <support@brisquel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads and writes the settings of TQM4820 six-channel temperature transmitter modules over a\
 serial line, shows their live temperatures and every frame on the line, and searches ports and\
 rates for a module. Includes tqm4820-sim, a virtual module on a pseudo-terminal.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TQM_MAKER_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Qt's platform plugins ship with libqt6gui6, which the shared-library scan already names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)
