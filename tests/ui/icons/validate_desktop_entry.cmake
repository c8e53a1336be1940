# Runs desktop-file-validate on DESKTOP_FILE. Its report is read as well as its exit status: some
# of its errors ("will be fatal in the future") still exit with 0, and desktops differ in how far
# they forgive what it only warns about. Hints pass.
find_program(VALIDATE desktop-file-validate)
if(NOT VALIDATE)
    message(NOTICE "desktop-file-validate not found (Debian package desktop-file-utils); skipped")
    return()
endif()

execute_process(COMMAND ${VALIDATE} ${DESKTOP_FILE}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(output)
    message(NOTICE "${output}")
endif()
if(NOT result EQUAL 0 OR output MATCHES "(error|warning):")
    message(FATAL_ERROR "desktop-file-validate rejects ${DESKTOP_FILE}")
endif()
