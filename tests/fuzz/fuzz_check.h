#pragma once

// What a fuzz target does when a property fails: says which, and stops with a crash, so that
// libFuzzer keeps the input that got there.

#include <cstdio>
#include <cstdlib>

#define ORVEL_FUZZ_REQUIRE(condition)                                                             \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)
