#pragma once

// The sound server's client library, opened the first time an alert sounds rather than when the
// program starts: it brings a dozen codec libraries with it, which would make every start-up a few
// milliseconds slower and cost memory in a timer whose alert may never sound.

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/scache.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <string>

namespace orvel {

// The threaded loop and the asynchronous API only: none of these calls waits for the server.
struct PulseLibrary {
    decltype(&pa_threaded_mainloop_new) loopNew = nullptr;
    decltype(&pa_threaded_mainloop_free) loopFree = nullptr;
    decltype(&pa_threaded_mainloop_start) loopStart = nullptr;
    decltype(&pa_threaded_mainloop_stop) loopStop = nullptr;
    decltype(&pa_threaded_mainloop_lock) loopLock = nullptr;
    decltype(&pa_threaded_mainloop_unlock) loopUnlock = nullptr;
    decltype(&pa_threaded_mainloop_get_api) loopApi = nullptr;
    decltype(&pa_rtclock_now) rtclockNow = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_context_get_state) contextState = nullptr;
    decltype(&pa_context_set_state_callback) contextSetStateCallback = nullptr;
    decltype(&pa_context_errno) contextErrno = nullptr;
    decltype(&pa_context_rttime_restart) contextRestartTimer = nullptr;
    decltype(&pa_context_play_sample) playSample = nullptr;
    decltype(&pa_stream_new) streamNew = nullptr;
    decltype(&pa_stream_connect_upload) streamConnectUpload = nullptr;
    decltype(&pa_stream_write) streamWrite = nullptr;
    decltype(&pa_stream_finish_upload) streamFinishUpload = nullptr;
    decltype(&pa_stream_get_state) streamState = nullptr;
    decltype(&pa_stream_set_state_callback) streamSetStateCallback = nullptr;
    decltype(&pa_stream_unref) streamUnref = nullptr;
    decltype(&pa_operation_cancel) operationCancel = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    decltype(&pa_strerror) strerror = nullptr;
};

// The library, opened on the first call and kept for the life of the process; nullptr, with why in
// `failure`, when it cannot be opened or lacks a function.
const PulseLibrary* OpenPulseLibrary(std::string& failure);

}  // namespace orvel
