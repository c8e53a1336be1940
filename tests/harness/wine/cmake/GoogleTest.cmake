# GoogleTest's CMake module for the Windows build, where every test program runs under Wine and
# every start of a Wine process costs the better part of a second. gtest_discover_tests lists a
# program's cases by running it and then starts it once per case; here each program is one CTest
# test instead, all its cases in one process (their results are still reported one by one), and
# it runs in the Wine prefix that the WinePrefix fixture makes for the test run.
include(${CMAKE_ROOT}/Modules/GoogleTest.cmake)

function(gtest_discover_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
        "TEST_PREFIX;TEST_SUFFIX;WORKING_DIRECTORY;TEST_LIST;DISCOVERY_TIMEOUT;XML_OUTPUT_DIR;DISCOVERY_MODE"
        "EXTRA_ARGS;PROPERTIES")
    set(name ${arg_TEST_PREFIX}${target}${arg_TEST_SUFFIX})
    if(arg_WORKING_DIRECTORY)
        add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS}
            WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    else()
        add_test(NAME ${name} COMMAND ${target} ${arg_EXTRA_ARGS})
    endif()
    # PROPERTIES comes as pairs of a name and a value, with ENVIRONMENT named again before each of
    # its variables (see orvel_discover_gtests); set_tests_properties keeps only the last value of
    # a name, so the variables are gathered into one list first.
    set(environment)
    set(properties ${arg_PROPERTIES})
    while(properties)
        list(POP_FRONT properties property value)
        if(property STREQUAL "ENVIRONMENT")
            list(APPEND environment "${value}")
        else()
            set_tests_properties(${name} PROPERTIES ${property} "${value}")
        endif()
    endwhile()
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED WinePrefix)
endfunction()
