# The fuzz targets, built with clang by run.sh in a folder of this build tree and run for a bounded
# time. They carry AddressSanitizer and UndefinedBehaviorSanitizer themselves, so a sanitized build
# of the project has nothing to add and does not run them a second time.
if(NOT ORVEL_SANITIZE)
    add_test(NAME Fuzz.ClockTextsAndForm
        COMMAND ${PROJECT_SOURCE_DIR}/tests/fuzz/run.sh ${CMAKE_BINARY_DIR}/tests/fuzz-build 20)
    set_tests_properties(Fuzz.ClockTextsAndForm PROPERTIES
        LABELS fuzz
        TIMEOUT 240
        ENVIRONMENT "${ORVEL_TEST_ENVIRONMENT}")
endif()
