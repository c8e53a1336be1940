# The Windows build's tests: GoogleTest compiled from Debian's source package with the cross
# compiler (libgtest-dev holds Linux libraries only), and every test program run under Wine in a
# prefix made afresh for each test run.
include(FetchContent)

set(ORVEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest
    CACHE PATH "GoogleTest's sources, as the Debian package googletest installs them")
if(NOT EXISTS ${ORVEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not in ${ORVEL_GOOGLETEST_SOURCE_DIR}: "
        "install the Debian package googletest, or set ORVEL_GOOGLETEST_SOURCE_DIR")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Taken from the folder as it is: nothing is downloaded. find_package(GTest) then finds this build.
FetchContent_Declare(GTest SOURCE_DIR ${ORVEL_GOOGLETEST_SOURCE_DIR} OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()
# One CTest test per test program, in the test run's prefix.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/cmake)

find_program(ORVEL_WINE wine)
if(NOT ORVEL_WINE)
    message(FATAL_ERROR "wine not found: install the Debian packages wine and wine64")
endif()
# The fixture writes here which prefix the test run uses.
set(ORVEL_WINE_PREFIX_FILE ${CMAKE_BINARY_DIR}/wine-prefix-of-this-run)
set(ORVEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE
    @ONLY)
set(ORVEL_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run.sh)
# Programs that open windows run on a private X server with a window manager, one at a time: each
# stops the prefix's Wine processes when it ends.
set(ORVEL_WITH_WINE_DESKTOP ${CMAKE_CURRENT_LIST_DIR}/with-wine-desktop.sh)
set(ORVEL_WINE_DESKTOP_PROPERTIES
    LABELS desktop
    ENVIRONMENT "${ORVEL_TEST_ENVIRONMENT}"
    FIXTURES_REQUIRED WinePrefix
    RUN_SERIAL ON
    # A check that finds Wine unable to do what it checks says why and counts as skipped.
    SKIP_RETURN_CODE 77
    TIMEOUT 120)
# For every test program made from here on.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVEL_WINE_RUN})

add_test(NAME WinePrefix.Make
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh make ${ORVEL_WINE_PREFIX_FILE})
add_test(NAME WinePrefix.Remove
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh remove ${ORVEL_WINE_PREFIX_FILE})
set_tests_properties(WinePrefix.Make PROPERTIES FIXTURES_SETUP WinePrefix TIMEOUT 120)
set_tests_properties(WinePrefix.Remove PROPERTIES FIXTURES_CLEANUP WinePrefix)
