#include "tone_mailbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace orvel {
namespace {

void Wake(int descriptor) {
    const std::uint64_t one = 1;
    // Cannot fail short of 2^64 - 1 wakeups not taken.
    [[maybe_unused]] const ssize_t written = write(descriptor, &one, sizeof one);
}

}  // namespace

ToneMailbox::ToneMailbox() : wakeup_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

ToneMailbox::~ToneMailbox() {
    if (wakeup_ >= 0) {
        close(wakeup_);
    }
}

void ToneMailbox::Post(const ToneRequest& request) {
    const std::lock_guard lock(mutex_);
    request_ = request;
    // Under the lock, as Take's read is: a wakeup is never consumed without its request.
    Wake(wakeup_);
}

void ToneMailbox::Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    Wake(wakeup_);
}

ToneMailbox::Taken ToneMailbox::Take() {
    const std::lock_guard lock(mutex_);
    std::uint64_t count = 0;
    // The eventfd never blocks (EFD_NONBLOCK): the read only clears the wakeup, under the lock so
    // that no wakeup is cleared without its request.
    // NOLINTNEXTLINE(clang-analyzer-unix.BlockInCriticalSection)
    [[maybe_unused]] const ssize_t read = ::read(wakeup_, &count, sizeof count);
    Taken taken{request_, closed_};
    request_.reset();
    return taken;
}

}  // namespace orvel
