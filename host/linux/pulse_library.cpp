/*
 * Opens libpulse at run time and fills one table of function pointers, through which callers reach
 * it. OpenPulseLibrary runs Open once per process; Open has ResolveAll look up each name and hands
 * back either a full table or nothing. The failure text comes up the same path by reference and is
 * kept beside the result, so later calls repeat the first outcome, good or bad.
 */
#include "pulse_library.h"

#include <dlfcn.h>

#include <optional>

namespace orvel {
namespace {

constexpr const char* kLibraryName = "libpulse.so.0";

template <class Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& failure) {
    // The cast takes its signature from the member passed in, so a name paired with the wrong
    // member would still compile.
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        failure = std::string(kLibraryName) + " has no " + name;
        return false;
    }
    return true;
}

bool ResolveAll(void* handle, PulseLibrary& l, std::string& failure) {
    // The chain stops at the first missing name: failure tells of that one, and the members after
    // it stay null.
    return Resolve(handle, "pa_threaded_mainloop_new", l.loopNew, failure) &&
           Resolve(handle, "pa_threaded_mainloop_free", l.loopFree, failure) &&
           Resolve(handle, "pa_threaded_mainloop_start", l.loopStart, failure) &&
           Resolve(handle, "pa_threaded_mainloop_stop", l.loopStop, failure) &&
           Resolve(handle, "pa_threaded_mainloop_lock", l.loopLock, failure) &&
           Resolve(handle, "pa_threaded_mainloop_unlock", l.loopUnlock, failure) &&
           Resolve(handle, "pa_threaded_mainloop_get_api", l.loopApi, failure) &&
           Resolve(handle, "pa_rtclock_now", l.rtclockNow, failure) &&
           Resolve(handle, "pa_context_new", l.contextNew, failure) &&
           Resolve(handle, "pa_context_connect", l.contextConnect, failure) &&
           Resolve(handle, "pa_context_disconnect", l.contextDisconnect, failure) &&
           Resolve(handle, "pa_context_unref", l.contextUnref, failure) &&
           Resolve(handle, "pa_context_get_state", l.contextState, failure) &&
           Resolve(handle, "pa_context_set_state_callback", l.contextSetStateCallback, failure) &&
           Resolve(handle, "pa_context_errno", l.contextErrno, failure) &&
           Resolve(handle, "pa_context_rttime_restart", l.contextRestartTimer, failure) &&
           Resolve(handle, "pa_context_play_sample", l.playSample, failure) &&
           Resolve(handle, "pa_stream_new", l.streamNew, failure) &&
           Resolve(handle, "pa_stream_connect_upload", l.streamConnectUpload, failure) &&
           Resolve(handle, "pa_stream_write", l.streamWrite, failure) &&
           Resolve(handle, "pa_stream_finish_upload", l.streamFinishUpload, failure) &&
           Resolve(handle, "pa_stream_get_state", l.streamState, failure) &&
           Resolve(handle, "pa_stream_set_state_callback", l.streamSetStateCallback, failure) &&
           Resolve(handle, "pa_stream_unref", l.streamUnref, failure) &&
           Resolve(handle, "pa_operation_cancel", l.operationCancel, failure) &&
           Resolve(handle, "pa_operation_unref", l.operationUnref, failure) &&
           Resolve(handle, "pa_strerror", l.strerror, failure);
}

std::optional<PulseLibrary> Open(std::string& failure) {
    // RTLD_NOW makes an unresolved symbol fail here rather than in a later call; RTLD_LOCAL keeps
    // these symbols out of the lookups of libraries loaded afterwards.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, which a std::string cannot take.
        const char* why = dlerror();
        failure = why != nullptr ? why : kLibraryName;
        return std::nullopt;
    }
    PulseLibrary library;
    if (!ResolveAll(handle, library, failure)) {
        // The partly filled table goes too, as its pointers would dangle once the library is
        // unloaded.
        dlclose(handle);
        return std::nullopt;
    }
    // The handle is left open on purpose: closing it would invalidate the pointers.
    return library;
}

}  // namespace

const PulseLibrary* OpenPulseLibrary(std::string& failure) {
    static std::string openFailure;
    // Initialised once even when threads call together; openFailure comes first because Open
    // writes to it.
    static const std::optional<PulseLibrary> library = Open(openFailure);
    if (!library) {
        failure = openFailure;
        return nullptr;
    }
    return &*library;
}

}  // namespace orvel
