#pragma once

// The alert tone on a thread of its own. Windows' Beep holds its caller for the tone's length,
// which must never be the window's: the window asks and goes on at once. Tones play one at a time;
// one asked for while another plays waits for it, the newest in place of any that waited before,
// and one that cannot start within its own length is dropped, too late to mean its second.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace orvel {

class ToneThread {
  public:
    // Sounds the tone, holding the tone's thread for its length.
    using Play = std::function<void(int frequencyHz, int durationMs)>;
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    explicit ToneThread(Play play, Now now = std::chrono::steady_clock::now);
    // Waits for a tone that is playing, and drops one that waits.
    ~ToneThread();
    ToneThread(const ToneThread&) = delete;
    ToneThread& operator=(const ToneThread&) = delete;

    // Returns at once. The thread is started by the first call.
    void Post(int frequencyHz, int durationMs);

  private:
    struct Request {
        int frequencyHz = 0;
        int durationMs = 0;
        std::chrono::steady_clock::time_point asked;
    };
    void Run();

    Play play_;
    Now now_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::optional<Request> waiting_;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace orvel
