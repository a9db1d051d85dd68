# The Debian package, made by CPack (scripts/package.sh): the install tree under /usr.
# Its version is the program's own, from base/Version.h.
file(STRINGS ${CMAKE_SOURCE_DIR}/base/Version.h version_line REGEX "VrkVersion\\[\\]")
string(REGEX MATCH "\"([^\"]+)\"" version_match "${version_line}")
set(VRK_PACKAGE_VERSION ${CMAKE_MATCH_1})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vrkedit)
set(CPACK_PACKAGE_VERSION ${VRK_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "VRK Editor developers")
set(CPACK_PACKAGE_CONTACT "VRK Editor developers <vrkedit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and editor of records of games of Go")
set(CPACK_PACKAGE_DESCRIPTION "VRK Editor opens records of games of Go (its native VRK \
format and SGF), replays them on a drawn board with the comment of each move, edits and \
prints them. vrktool converts, inspects and renders records from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windowing plugins of Qt are a package of their own; the fonts are the board's faces.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-ipafont-gothic, fonts-liberation2, qt6-translations-l10n")
# The licence, where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vrkedit
    RENAME copyright)
# The desktop, MIME and icon caches are refreshed by the triggers of their own packages.
include(CPack)
