#include "tone_thread.h"

#include <utility>

namespace orvel {

ToneThread::ToneThread(Play play, Now now) : play_(std::move(play)), now_(std::move(now)) {}

ToneThread::~ToneThread() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    posted_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ToneThread::Post(int frequencyHz, int durationMs) {
    if (durationMs <= 0) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        waiting_ = Request{frequencyHz, durationMs, now_()};
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
    posted_.notify_one();
}

void ToneThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.wait(lock, [this] { return closing_ || waiting_.has_value(); });
        if (closing_) {
            return;
        }
        if (!waiting_) {
            continue;
        }
        const Request request = *waiting_;
        waiting_.reset();
        if (now_() - request.asked > std::chrono::milliseconds(request.durationMs)) {
            continue;
        }
        lock.unlock();
        play_(request.frequencyHz, request.durationMs);
        lock.lock();
    }
}

}  // namespace orvel
