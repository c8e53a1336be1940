#include "pulse_library.h"

#include <dlfcn.h>

#include <optional>

namespace orvel {
namespace {

constexpr const char* kLibraryName = "libpulse-simple.so.0";

template <class Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& failure) {
    // dlsym on the library's handle also searches the libraries it depends on, where pa_strerror
    // lives.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        failure = std::string(kLibraryName) + " has no " + name;
        return false;
    }
    return true;
}

std::optional<PulseLibrary> Open(std::string& failure) {
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        failure = why != nullptr ? why : kLibraryName;
        return std::nullopt;
    }
    PulseLibrary library;
    if (!Resolve(handle, "pa_simple_new", library.simpleNew, failure) ||
        !Resolve(handle, "pa_simple_write", library.simpleWrite, failure) ||
        !Resolve(handle, "pa_simple_drain", library.simpleDrain, failure) ||
        !Resolve(handle, "pa_simple_free", library.simpleFree, failure) ||
        !Resolve(handle, "pa_strerror", library.strerror, failure)) {
        dlclose(handle);
        return std::nullopt;
    }
    // Kept open: streams may still be freed at exit.
    return library;
}

}  // namespace

const PulseLibrary* OpenPulseLibrary(std::string& failure) {
    static std::string openFailure;
    static const std::optional<PulseLibrary> library = Open(openFailure);
    if (!library) {
        failure = openFailure;
        return nullptr;
    }
    return &*library;
}

}  // namespace orvel
