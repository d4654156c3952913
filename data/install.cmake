# What `cmake --install` puts on the system, and the Debian package made of
# it by CPack (`cpack -G DEB` in the build folder): the program and
# gridlet-tool (their own install rules, in games/), the application-menu
# entry and its icon (hicolor theme: the SVG and the PNG sizes that
# data/render-icons made from it), the AppStream metainfo, a manual page for
# each program in section 6, games, and in share/doc/gridlet the README (the
# program's ヘルプ points to it), the copyright and the changelog.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/gridlet.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/gridlet.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/io.github.gridlet.Gridlet.metainfo.xml
        DESTINATION share/metainfo)

# Manual pages and the changelog are installed compressed, as Debian keeps
# them; -n leaves the name and time out, so the package is the same for the
# same sources.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(GRIDLET_PACKED)
function(gridlet_pack source packed)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packed
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${packed}
    DEPENDS ${source} VERBATIM)
  set(GRIDLET_PACKED ${GRIDLET_PACKED} ${packed} PARENT_SCOPE)
endfunction()
foreach(page gridlet.6 gridlet-tool.6)
  gridlet_pack(${CMAKE_CURRENT_LIST_DIR}/${page} ${CMAKE_BINARY_DIR}/packed/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packed/${page}.gz DESTINATION share/man/man6)
endforeach()
# The package's version carries a Debian revision, so Debian's name for the
# changelog of its packaging.
gridlet_pack(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packed/changelog.Debian.gz)
add_custom_target(gridlet_packed_files ALL DEPENDS ${GRIDLET_PACKED})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_BINARY_DIR}/packed/changelog.Debian.gz
        DESTINATION share/doc/gridlet)
# Lintian's overrides for the tags that do not apply to a package made here.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
        DESTINATION share/lintian/overrides RENAME gridlet)

# The Debian package. Shared-library dependencies (Qt 6, ICU, the C++ and X
# libraries) come from dpkg-shlibdeps; the packages loaded at run time that no
# binary links are named here: Qt's X11 platform plugin, the Japanese face and
# the fixed-pitch face of the board, and Qt's Japanese translation of the
# system dialogs.
set(CPACK_PACKAGE_NAME gridlet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The first packaging of this version: the changelog's top entry (1.10-1).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "the Gridlet developers")
set(CPACK_PACKAGE_CONTACT "Gridlet developers <gridlet@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Renju board: game records and VCF puzzles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Modes as Debian wants them (0644 files, 0755 programs and folders), also
# for the control files.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Gridlet (グリドレット) is a desktop Renju board with a Japanese user interface.
It edits game records with variations, setup stones and branch labels in five
record formats, and judges or solves VCF puzzles (continuous fours). The board
is saved as SVG, PNG or PDF pictures for print and the web.

gridlet-tool converts records between the formats and answers questions about
a position (VCF, forbidden points, the uniqueness of a puzzle's solution)
on the command line; it also draws pictures of positions and A4 puzzle sheets
with their answers.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-ipafont-gothic, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
