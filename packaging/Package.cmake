# `cpack -G DEB` in the release build: a .deb of the install layout. Library dependencies come from
# dpkg-shlibdeps; the fonts are linked from Debian's font packages, so those are named by hand.
set(CPACK_PACKAGE_NAME pawbeat)
set(CPACK_PACKAGE_VENDOR "The Pawbeat developers")
set(CPACK_PACKAGE_CONTACT "The Pawbeat developers <games@pawbeat.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm game: a cat hops down a track in time with a song")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://pawbeat.app/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pawbeat)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-dejavu-core, fonts-comfortaa, ca-certificates")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; CPack indents these lines and turns the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A cat hops from tile to tile down a straight track, one hop per beat of
the song; drag left and right to steer it onto the next tile. Stars
unlock songs, gold buys more cats, and a daily challenge plays the song
of the day three times at rising speed.

Includes pawbeat-map, a checker for beat maps, and pawbeat-cdn, a small
HTTPS server for extra songs.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debian keeps games in /usr/games; this layout keeps every program in bin/ (as `cmake --install` does for any
# prefix), and says so to lintian rather than moving the game for one package format.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME pawbeat)
include(CPack)
