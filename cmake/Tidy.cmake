# `cmake --build <dir> --target tidy` runs clang-tidy (the checks of .clang-tidy) over every source
# file of this build that is the project's own and fails on any finding. The Linux build covers
# everything but the Windows-only files, which the Windows build covers.
include(${CMAKE_CURRENT_LIST_DIR}/ToolHint.cmake)
find_program(ORVEL_RUN_CLANG_TIDY NAMES run-clang-tidy-19 run-clang-tidy)
if(NOT ORVEL_RUN_CLANG_TIDY)
    orvel_tool_hint(tidy run-clang-tidy-19 clang-tidy-19)
    return()
endif()

set(ORVEL_TIDY_ROOTS "${PROJECT_SOURCE_DIR}/(core|ui|host|app|tests|bench)/")
set(ORVEL_TIDY_ARGS -quiet -extra-arg=-Wno-unknown-warning-option "-header-filter=^${ORVEL_TIDY_ROOTS}")
if(ORVEL_BUILD_WIN32)
    # clang knows the cross compiler's target from its name, but not where its C++ headers lie;
    # GCC's own headers of built-in functions are not for clang, which has its own.
    foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        if(NOT dir MATCHES "/lib/gcc/.*/include(-fixed)?$")
            list(APPEND ORVEL_TIDY_ARGS "-extra-arg=-isystem${dir}")
        endif()
    endforeach()
    set(ORVEL_TIDY_FILES
        "^${PROJECT_SOURCE_DIR}/(ui/win32|host/win32|app/win32_main|tests/ui/win32|tests/host/win32|tests/app/win32)[^ ]*\\.cpp$")
else()
    set(ORVEL_TIDY_FILES "^${ORVEL_TIDY_ROOTS}[^ ]*\\.(c|cpp)$")
endif()
add_custom_target(tidy
    COMMAND ${ORVEL_RUN_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} ${ORVEL_TIDY_ARGS} ${ORVEL_TIDY_FILES}
    COMMENT "Checking the sources with clang-tidy"
    VERBATIM)
