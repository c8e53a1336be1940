# Runs PROGRAM where no X server can be reached and fails unless it ends at once, with status 1 and
# one line on standard error that names the display: no core dump, nothing else said.
set(display "/nonexistent/orvel-test-socket:0")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            DISPLAY=${display} ${PROGRAM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 20)
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "ended with ${status}, not 1; it said:\n${err}")
endif()
if(NOT err STREQUAL "orvel: cannot reach the X display ${display}\n")
    message(FATAL_ERROR "said more or other than the one line:\n${err}")
endif()
