# Everything the installed program needs beside its executable (whose install rule sits with the
# target in app/), and the Debian package that `cpack -G DEB` builds from the installed tree; for
# Windows, the zip and the installer (WindowsRelease.cmake).
include(GNUInstallDirs)

set(ORVEL_MAINTAINER "Orvel developers <orvel@zeva.org>")

if(ORVEL_BUILD_QT AND UNIX AND NOT APPLE)
    set(ORVEL_HICOLOR_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    foreach(size 16 24 32 48)
        install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/orvel-${size}.png
            DESTINATION ${ORVEL_HICOLOR_DIR}/${size}x${size}/apps
            RENAME ${ORVEL_APP_ID}.png)
    endforeach()
    install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/orvel.svg
        DESTINATION ${ORVEL_HICOLOR_DIR}/scalable/apps
        RENAME ${ORVEL_APP_ID}.svg)
    # The desktop entry and the metainfo are named by the id and name the icon by it.
    set(ORVEL_DESKTOP_OUT ${PROJECT_BINARY_DIR}/ui/desktop)
    configure_file(${PROJECT_SOURCE_DIR}/ui/desktop/orvel.desktop.in
        ${ORVEL_DESKTOP_OUT}/${ORVEL_APP_ID}.desktop @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/ui/desktop/orvel.metainfo.xml.in
        ${ORVEL_DESKTOP_OUT}/${ORVEL_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${ORVEL_DESKTOP_OUT}/${ORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${ORVEL_DESKTOP_OUT}/${ORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    set(ORVEL_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
    # What the install checks compare the installed files with.
    configure_file(${PROJECT_SOURCE_DIR}/tests/packaging/installed_files.txt.in
        ${ORVEL_PACKAGING_OUT}/installed_files.txt @ONLY)
    # The manual page names the window's title and the version.
    configure_file(${PROJECT_SOURCE_DIR}/docs/orvel.1.in ${ORVEL_PACKAGING_OUT}/orvel.1 @ONLY)

    # Compressed as Debian keeps them, without a name or a time in the gzip header, so that every
    # build of one commit gives the same bytes.
    set(ORVEL_GZIPPED)
    foreach(entry IN ITEMS "${ORVEL_PACKAGING_OUT}/orvel.1|orvel.1.gz"
                           "${PROJECT_SOURCE_DIR}/packaging/debian/changelog|changelog.gz")
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 source)
        list(GET fields 1 gzipped)
        add_custom_command(
            OUTPUT ${ORVEL_PACKAGING_OUT}/${gzipped}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEL_PACKAGING_OUT}
            COMMAND sh -c "gzip -n -9 -c \"$0\" > \"$1\"" ${source} ${ORVEL_PACKAGING_OUT}/${gzipped}
            DEPENDS ${source}
            VERBATIM)
        list(APPEND ORVEL_GZIPPED ${ORVEL_PACKAGING_OUT}/${gzipped})
    endforeach()
    add_custom_target(orvel_packaging_docs ALL DEPENDS ${ORVEL_GZIPPED})
    install(FILES ${ORVEL_PACKAGING_OUT}/orvel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    set(ORVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvel)
    install(FILES ${ORVEL_PACKAGING_OUT}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${ORVEL_DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VENDOR "${ORVEL_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${ORVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small timer window that stays above every other window")
# Kept in short lines: the Debian control file shows the description as written.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "One compact window that stays above every other window and counts elapsed"
    "time towards a target in whole minutes, with big mm:ss digits and a signed"
    "countdown line. When the target is reached its frame flashes and it beeps."
    "It never takes the keyboard focus.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The fonts are opened by path or found through fontconfig, and the sound server's client library
# is opened when the first alert sounds, so no linker dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation, libpulse0")
# Qt's Wayland plugin, for a desktop without XWayland, and a sound server for the alert; without
# either the program says in one line what is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, pulseaudio | pipewire-pulse")
find_program(ORVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ORVEL_DPKG_SHLIBDEPS)
    # Read from the executable itself, so the list and its minimum versions follow what it links.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    message(STATUS
        "dpkg-shlibdeps not found (Debian package dpkg-dev): the .deb gets a hand-kept library list")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
        ", libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6, libfontconfig1, libxcb1,"
        " libxcb-ewmh2, libxcb-icccm4, libdbus-1-3")
endif()

# The caller's SOURCE_DATE_EPOCH, as Debian's package builds set it, comes first.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ORVEL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
    orvel_source_date_epoch(ORVEL_SOURCE_DATE_EPOCH)
endif()
if(ORVEL_BUILD_WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsRelease.cmake)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
    ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR DEB)
endif()
include(CPack)
