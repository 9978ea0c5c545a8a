# The Debian package of the two programs (tools/package.sh runs cpack -G DEB in a build
# configured for the prefix /usr). What goes in is what the install rules name: the programs,
# the compiler driver in lib/velmora/compiler/bin, the desktop entry, icon, MIME types and
# AppStream metadata, the manual pages, and in share/doc/velmora the copyright (with the
# licences of what the programs carry inside, the print fonts), the changelog and the guide.
# tests/package/deb_test.sh runs lintian, appstreamcli and desktop-file-validate on the result.
set(VELMORA_PACKAGE_MAINTAINER "Velmora <velmora@velmora.pl>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "engineering tool for the signal controller of an intersection")
# The extended description in lines Debian's tools show unwrapped (at most 80 characters);
# CPack puts the summary above it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Defines the controller project of one road intersection (equipment, signal\n"
    "groups, detectors, intergreen times, signal programs, schedule, user logic),\n"
    "generates the controller's C program, compiles it with the ARM\n"
    "cross-compiler, packs and uploads it and watches the running controller.\n"
    "velmora is the desktop program, velmora-cli the same operations for scripts.")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
# Libraries the programs link are found by dpkg-shlibdeps; what they only run or load is named
# here: the cross-compiler and C library behind the compiler driver, Qt's platform plugins, the
# converter that draws WMF header pictures (wmf2svg).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Polish texts (file, print and colour dialogs) come from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gcc-arm-linux-gnueabi, libc6-dev-armel-cross, qt6-qpa-plugins, qt6-translations-l10n, libwmf-bin")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.pl")

# The changelog of a native package, compressed as Debian keeps it; its version is the build's.
set(VELMORA_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${VELMORA_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${VELMORA_CHANGELOG}.gz
    COMMAND gzip -9nc ${VELMORA_CHANGELOG} > ${VELMORA_CHANGELOG}.gz
    DEPENDS ${VELMORA_CHANGELOG})
add_custom_target(velmora_changelog ALL DEPENDS ${VELMORA_CHANGELOG}.gz)
install(FILES ${VELMORA_CHANGELOG}.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

include(CPack)
