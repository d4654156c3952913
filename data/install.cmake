# What `cmake --install` puts on the system, and the Debian package made of
# it by CPack (`cpack -G DEB` in the build folder): the program and
# gridlet-tool (their own install rules), the application-menu entry and its
# icon (hicolor theme, scalable), the AppStream metainfo and a manual page for
# each program in section 6, games.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.gridlet.Gridlet.metainfo.xml
        DESTINATION share/metainfo)

# Manual pages are installed compressed, as Debian keeps them; -n leaves the
# name and time out, so the package is the same for the same sources.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(GRIDLET_MAN_PAGES)
foreach(page gridlet.6 gridlet-tool.6)
  set(packed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_LIST_DIR}/${page} > ${packed}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${page} VERBATIM)
  list(APPEND GRIDLET_MAN_PAGES ${packed})
endforeach()
add_custom_target(gridlet_man_pages ALL DEPENDS ${GRIDLET_MAN_PAGES})
install(FILES ${GRIDLET_MAN_PAGES} DESTINATION share/man/man6)

# The Debian package. Shared-library dependencies (Qt 6, ICU, the C++ and X
# libraries) come from dpkg-shlibdeps; the packages loaded at run time that no
# binary links are named here: Qt's X11 platform plugin, the Japanese face and
# the fixed-pitch face of the board, and Qt's Japanese translation of the
# system dialogs.
set(CPACK_PACKAGE_NAME gridlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Gridlet developers")
set(CPACK_PACKAGE_CONTACT "Gridlet developers <gridlet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Renju board: game records and VCF puzzles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Gridlet (グリドレット) is a desktop Renju board with a Japanese user interface.
It edits game records with variations, setup stones and branch labels in five
record formats, and judges or solves VCF puzzles (continuous fours).

gridlet-tool converts records between the formats and answers questions about
a position (VCF, forbidden points, the uniqueness of a puzzle's solution)
on the command line.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
