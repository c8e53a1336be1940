# Runs PROGRAM with --help and with --version where no display can be reached, and fails unless each
# prints its answer on standard output, nothing on standard error, and ends with status 0.
foreach(option IN ITEMS --help --version)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                --unset=QT_QPA_PLATFORM ${PROGRAM} ${option}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        TIMEOUT 20)
    if(NOT status STREQUAL "0" OR NOT err STREQUAL "")
        message(FATAL_ERROR "${option} ended with ${status} and said:\n${err}")
    endif()
    if(option STREQUAL "--version" AND NOT out STREQUAL "orvel ${VERSION}\n")
        message(FATAL_ERROR "--version printed:\n${out}")
    endif()
    if(option STREQUAL "--help" AND NOT out MATCHES "^Usage: orvel")
        message(FATAL_ERROR "--help printed:\n${out}")
    endif()
endforeach()
