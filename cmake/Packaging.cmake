# Installation with the GNU directory layout, and a Debian package built by CPack:
#   cmake --install build --prefix /usr/local
#   cmake --build build --target package      (build/zindral_<version>_<arch>.deb)
include(GNUInstallDirs)

install(TARGETS zindral-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zindral)
  install(TARGETS zindral RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/zindral.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES packaging/zindral.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Every template in examples/ is shipped, matched when installing: a new one needs no line here.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zindral
        FILES_MATCHING PATTERN "*.tpl" PATTERN "zindral.ini")

# Manual pages go compressed, as Debian wants them, with the project's version in their title
# line (the pages in packaging/ carry one too, for reading them with man -l).
find_program(ZINDRAL_GZIP gzip REQUIRED)
set(zindral_manpages "")
foreach(page zindral.1 zindral-cli.1)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page})
  set(versioned ${CMAKE_CURRENT_BINARY_DIR}/packaging/${page})
  set(compressed ${versioned}.gz)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "\"Zindral [^\"]*\"" "\"Zindral ${PROJECT_VERSION}\"" text "${text}")
  file(CONFIGURE OUTPUT ${versioned} CONTENT "${text}" @ONLY)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${ZINDRAL_GZIP} -9 -n -c ${versioned} > ${compressed}
    DEPENDS ${versioned}
    VERBATIM)
  list(APPEND zindral_manpages ${compressed})
endforeach()
add_custom_target(zindral_manpages ALL DEPENDS ${zindral_manpages})
install(FILES ${zindral_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The guides keep their place beside README.md, so its links hold in the installed copy too.
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zindral)
install(FILES
  docs/templates.de.md docs/templates.en.md
  docs/settings.de.md docs/settings.en.md
  docs/cli.de.md docs/cli.en.md
  docs/window.de.md docs/window.en.md
  docs/screenshot.png
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zindral/docs)

set(CPACK_PACKAGE_NAME zindral)
set(CPACK_PACKAGE_VENDOR "Zindral")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zindral-Team <zindral@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "OGame-Kampfberichte als BBCode-Forenbeitrag")
set(CPACK_PACKAGE_DESCRIPTION
  "Zindral kürzt einen OGame-Kampfbericht (deutsch, englisch, französisch, italienisch,\n\
russisch oder spanisch) und füllt mit seinen Werten eine Textvorlage (*.tpl) zu einem\n\
Forenbeitrag mit BBCode-Farben, der gleich in der Zwischenablage liegt. Mit Fenster\n\
(zindral) und für die Kommandozeile (zindral-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries found by shlibdeps: the fonts the window's design is measured in, and
# Qt's German texts for the file dialogs and menus.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")
include(CPack)

if(ZINDRAL_BUILD_TESTS)
  add_test(NAME zindral_installed_tree
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/install_test.sh
            ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
endif()
