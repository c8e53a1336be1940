# Everything the installed program needs beside its executable (whose install rule sits with the
# target in app/), and the Debian package that `cpack -G DEB` builds from the installed tree.
include(GNUInstallDirs)

if(ORVEL_BUILD_QT AND UNIX AND NOT APPLE)
    set(ORVEL_HICOLOR_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    foreach(size 16 24 32 48)
        install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/orvel-${size}.png
            DESTINATION ${ORVEL_HICOLOR_DIR}/${size}x${size}/apps
            RENAME orvel.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/orvel.svg
        DESTINATION ${ORVEL_HICOLOR_DIR}/scalable/apps)
    install(FILES ${PROJECT_SOURCE_DIR}/ui/desktop/orvel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VENDOR "Orvel developers")
set(CPACK_PACKAGE_CONTACT "Orvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Kept in short lines: the Debian control file shows the description as written.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "One compact window that stays above every other window and counts elapsed"
    "time towards a target in whole minutes, with big mm:ss digits and a signed"
    "countdown line. When the target is reached its frame flashes and it beeps."
    "It never takes the keyboard focus.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The fonts are opened by path or found through fontconfig, and the sound server's client library
# is opened when the first alert sounds, so no linker dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation, libpulse0")
# Qt's Wayland plugin, for a desktop without XWayland; without it the program says in one line what
# to install.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
find_program(ORVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVEL_DPKG_SHLIBDEPS)
    # Read from the executable itself, so the list and its minimum versions follow what it links.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS
        "dpkg-shlibdeps not found (Debian package dpkg-dev): the .deb gets a hand-kept library list")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libfontconfig1, libxcb1")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
