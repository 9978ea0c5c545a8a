# The Debian package of the two programs (tools/package.sh runs cpack -G DEB in a build
# configured for the prefix /usr). What goes in is what the install rules name: the programs,
# the compiler driver in lib/velmora/compiler/bin, the desktop entry, icon and MIME type.
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <velmora@localhost>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Engineering tool for the signal controller of an intersection")
set(CPACK_PACKAGE_DESCRIPTION
    "Defines the controller project of one intersection (equipment, signal groups, detectors, "
    "intergreen times, signal programs, schedule, user logic), generates the controller's C "
    "program, compiles it with the ARM cross-compiler, packs and uploads it and watches the "
    "running controller. velmora is the desktop program, velmora-cli the same operations for "
    "scripts.")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
# Libraries the programs link are found by dpkg-shlibdeps; what they only run or load is named
# here: the cross-compiler and C library behind the compiler driver, Qt's platform plugins, the
# converter that draws WMF header pictures (wmf2svg).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gcc-arm-linux-gnueabi, libc6-dev-armel-cross, qt6-qpa-plugins, libwmf-bin")

include(CPack)
