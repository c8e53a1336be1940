# What a Windows user downloads: orvel.exe with its licence and a short README, as a zip to unpack
# anywhere, and the same program and licence in a per-user installer that makensis (Debian's nsis)
# builds from packaging/windows/orvel.nsi. Both are made with every build of orvel.exe.
#
# Every file in them carries the time of the sources (ORVEL_SOURCE_DATE_EPOCH) and the archives
# keep nothing else of the machine or the moment that made them: the zip holds its files in a
# fixed order, with fixed permissions, a time in UTC and no extra fields. So two builds of one
# commit, in any folders, give the same bytes.
find_program(ORVEL_MAKENSIS makensis)
find_program(ORVEL_ZIP zip)
if(NOT ORVEL_MAKENSIS OR NOT ORVEL_ZIP)
    message(FATAL_ERROR "makensis or zip not found: install the Debian packages nsis and zip "
        "(scripts/install-deps.sh scripts/packages-windows.txt)")
endif()

set(ORVEL_WINDOWS_RELEASE_OUT ${PROJECT_BINARY_DIR}/packaging/windows)
set(ORVEL_WINDOWS_ZIP ${ORVEL_WINDOWS_RELEASE_OUT}/orvel-${PROJECT_VERSION}-win64.zip)
set(ORVEL_WINDOWS_INSTALLER ${ORVEL_WINDOWS_RELEASE_OUT}/orvel-${PROJECT_VERSION}-win64-setup.exe)

# Notepad, and the installer's licence page, want Windows' line ends.
set(texts ${ORVEL_WINDOWS_RELEASE_OUT}/texts)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${texts}/README.txt @ONLY
    NEWLINE_STYLE CRLF)

# The files as they are released, in the zip's order.
set(ORVEL_WINDOWS_RELEASE_FILES ${ORVEL_WINDOWS_RELEASE_OUT}/files)
set(released orvel.exe LICENSE.txt README.txt)
list(TRANSFORM released PREPEND ${ORVEL_WINDOWS_RELEASE_FILES}/ OUTPUT_VARIABLE released_paths)
set(nsis_script ${PROJECT_SOURCE_DIR}/packaging/windows/orvel.nsi)
add_custom_command(
    OUTPUT ${ORVEL_WINDOWS_ZIP} ${ORVEL_WINDOWS_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVEL_WINDOWS_RELEASE_FILES} ${ORVEL_WINDOWS_ZIP}
    COMMAND install -D -m 0755 $<TARGET_FILE:orvel> ${ORVEL_WINDOWS_RELEASE_FILES}/orvel.exe
    COMMAND install -m 0644 ${texts}/LICENSE.txt ${texts}/README.txt ${ORVEL_WINDOWS_RELEASE_FILES}
    COMMAND touch -d @${ORVEL_SOURCE_DATE_EPOCH} ${released_paths}
    # -X: no extra fields (owner, times in Unix form); -j: the files at the top, without folders.
    # A zip's times are local times, here UTC's.
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
            ${ORVEL_ZIP} -X -j -q -9 ${ORVEL_WINDOWS_ZIP} ${released_paths}
    COMMAND ${ORVEL_MAKENSIS} -V2 -WX -INPUTCHARSET UTF8
            -DORVEL_VERSION=${PROJECT_VERSION}
            -DORVEL_FILE_VERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0
            "-DORVEL_PUBLISHER=${ORVEL_PUBLISHER}"
            "-DORVEL_COPYRIGHT=${ORVEL_COPYRIGHT}"
            -DORVEL_FILES=${ORVEL_WINDOWS_RELEASE_FILES}
            -DORVEL_ICON=${PROJECT_SOURCE_DIR}/ui/icons/orvel.ico
            -DORVEL_OUTFILE=${ORVEL_WINDOWS_INSTALLER}
            ${nsis_script}
    DEPENDS orvel ${texts}/LICENSE.txt ${texts}/README.txt ${nsis_script}
        ${PROJECT_SOURCE_DIR}/ui/icons/orvel.ico
    COMMENT "Making the Windows zip and installer"
    VERBATIM)
add_custom_target(orvel_windows_release ALL DEPENDS ${ORVEL_WINDOWS_ZIP} ${ORVEL_WINDOWS_INSTALLER})
