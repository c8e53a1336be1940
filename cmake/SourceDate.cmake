# The time that the package's files carry, as Debian's reproducible builds set SOURCE_DATE_EPOCH:
# the last commit's where the sources are a git checkout of their own, else (a release tarball, a
# `git archive`) the time of the changelog's top entry, as dpkg-parsechangelog -STimestamp reads it.
function(orvel_source_date_epoch out)
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
            OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        file(REAL_PATH "${PROJECT_SOURCE_DIR}" sources)
        # Sources unpacked inside some other checkout are not that checkout's last commit.
        if(top AND top STREQUAL sources)
            execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(time)
                set(${out} ${time} PARENT_SCOPE)
                return()
            endif()
        endif()
    endif()

    set(changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
    # An entry ends in " -- NAME <ADDRESS>  DATE", the date as RFC 5322 writes it.
    file(STRINGS ${changelog} trailers REGEX "^ -- .*>  ")
    set(time "")
    if(trailers)
        list(GET trailers 0 trailer)
        string(REGEX REPLACE "^ -- .*>  " "" date "${trailer}")
        execute_process(COMMAND date -u -d "${date}" +%s
            OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT time MATCHES "^[0-9]+$")
        message(FATAL_ERROR "${changelog}: its top entry ends in no line with a date")
    endif()
    set(${out} ${time} PARENT_SCOPE)
endfunction()
