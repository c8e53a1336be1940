#pragma once

// The sound server's client library, opened the first time an alert sounds rather than when the
// program starts: it brings a dozen codec libraries with it, which would make every start-up a few
// milliseconds slower and cost memory in a timer whose alert may never sound.

#include <pulse/error.h>
#include <pulse/simple.h>

#include <string>

namespace orvel {

struct PulseLibrary {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) simpleWrite = nullptr;
    decltype(&pa_simple_drain) simpleDrain = nullptr;
    decltype(&pa_simple_free) simpleFree = nullptr;
    decltype(&pa_strerror) strerror = nullptr;
};

// The library, opened on the first call and kept for the life of the process; nullptr, with why in
// `failure`, when it cannot be opened or lacks a function. Not safe to call from two threads at
// once for the first time.
const PulseLibrary* OpenPulseLibrary(std::string& failure);

}  // namespace orvel
