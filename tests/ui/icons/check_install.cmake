# Installs the build from BUILD_DIR into a scratch DESTDIR under the /usr prefix the package uses,
# and checks that every file a desktop needs to show the program arrived intact where it looks.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix /usr
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

if(IS_ABSOLUTE "${DATADIR}")
    set(data ${STAGE_DIR}${DATADIR})
else()
    set(data ${STAGE_DIR}/usr/${DATADIR})
endif()

# Installed file, then the file it must be a copy of, in pairs.
file(STRINGS ${BUILD_DIR}/packaging/installed_files.txt lines REGEX "^[^#]")
set(expected "")
foreach(line IN LISTS lines)
    separate_arguments(pair UNIX_COMMAND "${line}")
    list(APPEND expected ${pair})
endforeach()

if(IS_ABSOLUTE "${BINDIR}")
    set(program ${STAGE_DIR}${BINDIR}/orvel)
else()
    set(program ${STAGE_DIR}/usr/${BINDIR}/orvel)
endif()

set(faults "")
if(NOT EXISTS ${program})
    string(APPEND faults "  missing: the orvel program\n")
endif()
while(expected)
    list(POP_FRONT expected installed source)
    if(NOT EXISTS ${data}/${installed})
        string(APPEND faults "  missing: ${installed}\n")
        continue()
    endif()
    file(SHA256 ${data}/${installed} installed_hash)
    file(SHA256 ${source} source_hash)
    if(NOT installed_hash STREQUAL source_hash)
        string(APPEND faults "  ${installed} is not a copy of ${source}\n")
    endif()
endwhile()
# Compressed where they are installed.
foreach(compressed IN ITEMS man/man1/orvel.1.gz doc/orvel/changelog.gz)
    if(NOT EXISTS ${data}/${compressed})
        string(APPEND faults "  missing: ${compressed}\n")
    endif()
endforeach()
if(faults)
    message(FATAL_ERROR "The installed tree in ${STAGE_DIR} is wrong:\n${faults}")
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
