# Runs PROGRAM where its display cannot be reached and fails unless it ends at once, with status 1
# and one line on standard error that names the display: no core dump, nothing else said.
#   DISPLAY_KIND=x        DISPLAY names a socket that no X server listens on
#   DISPLAY_KIND=wayland  WAYLAND_DISPLAY names a compositor that is gone, and there is no DISPLAY
if(DISPLAY_KIND STREQUAL "wayland")
    set(environment --unset=DISPLAY XDG_RUNTIME_DIR=/nonexistent WAYLAND_DISPLAY=wayland-gone)
    set(expected "orvel: cannot reach the Wayland display wayland-gone\n")
else()
    set(display "/nonexistent/orvel-test-socket:0")
    set(environment --unset=WAYLAND_DISPLAY DISPLAY=${display})
    set(expected "orvel: cannot reach the X display ${display}\n")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM ${environment} ${PROGRAM}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    TIMEOUT 20)
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "ended with ${status}, not 1; it said:\n${err}")
endif()
if(NOT err STREQUAL expected)
    message(FATAL_ERROR "said more or other than the one line:\n${err}")
endif()
