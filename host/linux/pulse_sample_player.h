#pragma once

// The tone's own thread, libpulse's threaded loop: it plays the tones asked for through the sound
// server's sample cache, and neither it nor the thread that asks ever waits for the server.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pulse_library.h"

namespace orvel {

struct ToneRequest {
    int frequencyHz = 0;
    int durationMs = 0;
    std::chrono::steady_clock::time_point asked;
};

// What the server's cache holds a tone by.
struct ToneShape {
    int frequencyHz = 0;
    int durationMs = 0;
    friend bool operator==(const ToneShape&, const ToneShape&) = default;
};

// Connects when a tone is asked for, uploads the tone once per connection and plays it from the
// server's cache, which wakes the server far less than a playback stream for each tone does
// (bench/README.md, "Sound server wakeups in the alert"); disconnects once no tone has been asked
// for a few seconds. A tone that has not started by the time it would have ended is dropped, and
// standard error says so once until a tone plays again. Without a sound server (or its library)
// the alert is silent, said once per process.
class SamplePlayer {
  public:
    // The tone's thread, running; nullptr, with why said on standard error, where the sound
    // server's library or the loop cannot be had.
    static std::unique_ptr<SamplePlayer> Start();

    ~SamplePlayer();
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    // For the window's thread: hands the request over and returns. A request that the tone's
    // thread has not played yet is replaced: by then it is too late anyway. The loop's lock is
    // held only while the loop's callbacks run, and none of them waits for the server.
    void Play(const ToneRequest& request);

  private:
    using Clock = std::chrono::steady_clock;

    SamplePlayer(const PulseLibrary& pulse, pa_threaded_mainloop* loop);

    void Wake();
    void Advance(Clock::time_point now);
    void CheckConnection();
    void FollowPlay(Clock::time_point now);
    void Connect();
    void FollowUpload(ToneShape tone);
    void StartPlay(ToneRequest request);
    void GiveUpConnection();
    void Disconnect();
    void Drop(const std::string& why);
    bool Ready() const;
    void ScheduleTimer();
    std::string ServerError() const;

    static void OnWake(pa_mainloop_api* api, pa_defer_event* event, void* player);
    static void OnTimer(pa_mainloop_api* api, pa_time_event* event, const timeval* at,
                        void* player);
    static void OnContextState(pa_context* context, void* player);
    static void OnUploadState(pa_stream* stream, void* player);
    static void OnPlayed(pa_context* context, int success, void* player);

    const PulseLibrary& pulse_;
    pa_threaded_mainloop* loop_;
    pa_mainloop_api* api_;
    // Every callback only enables this one, which runs Advance once the callback has returned:
    // libpulse calls some of them from inside the calls that Advance makes.
    pa_defer_event* wake_;
    pa_time_event* timer_;

    pa_context* context_ = nullptr;
    bool wasReady_ = false;
    pa_stream* upload_ = nullptr;
    // Until they are written to the upload.
    std::vector<std::int16_t> uploading_;
    ToneShape uploadingShape_;
    std::optional<ToneShape> uploaded_;

    std::optional<ToneRequest> request_;
    Clock::time_point lastAsked_;

    pa_operation* playing_ = nullptr;
    Clock::time_point playDeadline_;
    bool answered_ = false;
    bool succeeded_ = false;
    bool late_ = false;

    bool failing_ = false;
};

}  // namespace orvel
