# `format` rewrites the project's own sources in the committed .clang-format style; `format-check`
# fails on any file that it would change.
include(${CMAKE_CURRENT_LIST_DIR}/ToolHint.cmake)
find_program(CLANG_FORMAT_EXE NAMES clang-format-19 clang-format)
if(NOT CLANG_FORMAT_EXE)
    orvel_tool_hint(format clang-format-19 clang-format-19)
    orvel_tool_hint(format-check clang-format-19 clang-format-19)
    return()
endif()

file(GLOB_RECURSE ORVEL_FORMAT_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/core/*.[ch]pp ${PROJECT_SOURCE_DIR}/core/*.h
    ${PROJECT_SOURCE_DIR}/ui/*.[ch]pp ${PROJECT_SOURCE_DIR}/ui/*.h
    ${PROJECT_SOURCE_DIR}/host/*.[ch]pp ${PROJECT_SOURCE_DIR}/host/*.h
    ${PROJECT_SOURCE_DIR}/app/*.[ch]pp ${PROJECT_SOURCE_DIR}/app/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.[ch]pp ${PROJECT_SOURCE_DIR}/tests/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.[ch]pp ${PROJECT_SOURCE_DIR}/bench/*.h
    ${PROJECT_SOURCE_DIR}/bench/*.c)
add_custom_target(format
    COMMAND ${CLANG_FORMAT_EXE} -i ${ORVEL_FORMAT_SOURCES}
    COMMENT "Formatting the sources with clang-format")
add_custom_target(format-check
    COMMAND ${CLANG_FORMAT_EXE} --dry-run --Werror ${ORVEL_FORMAT_SOURCES}
    COMMENT "Checking the formatting of the sources")
