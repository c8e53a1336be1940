#pragma once

// Hands the tone asked for from the window's thread to the tone's thread without either waiting
// for the other: the window leaves the newest request and a wakeup on an eventfd, which the tone's
// thread watches beside its connection to the sound server.

#include <chrono>
#include <mutex>
#include <optional>

namespace orvel {

struct ToneRequest {
    int frequencyHz = 0;
    int durationMs = 0;
    std::chrono::steady_clock::time_point asked;
};

class ToneMailbox {
  public:
    ToneMailbox();
    ~ToneMailbox();
    ToneMailbox(const ToneMailbox&) = delete;
    ToneMailbox& operator=(const ToneMailbox&) = delete;

    // For the window's thread. A request not yet taken is replaced: by then it is too late anyway.
    void Post(const ToneRequest& request);
    void Close();

    // False when the process has run out of file descriptors; Post and Take then do nothing useful.
    bool Usable() const { return wakeup_ >= 0; }

    // For the tone's thread: readable while something has been posted since the last Take.
    int WakeupDescriptor() const { return wakeup_; }
    struct Taken {
        std::optional<ToneRequest> request;
        bool closed = false;
    };
    Taken Take();

  private:
    int wakeup_ = -1;
    std::mutex mutex_;
    std::optional<ToneRequest> request_;
    bool closed_ = false;
};

}  // namespace orvel
