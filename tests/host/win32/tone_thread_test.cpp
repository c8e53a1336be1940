// The tone's thread: the window's thread never waits for a tone, tones play one at a time, and one
// that could not start within its length is dropped. The tone stands in for Windows' Beep, holding
// its thread until the test lets it end; the clock that judges lateness is moved by hand.

#include "tone_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace orvel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A tone that plays until the test ends it, and a record of every tone that started.
class HeldTones {
  public:
    void Play(int frequencyHz, int /*durationMs*/) {
        std::unique_lock lock(mutex_);
        started_.push_back(frequencyHz);
        ++playing_;
        deepest_ = std::max(deepest_, playing_);
        changed_.notify_all();
        // Bounded, so that a thread that holds its caller fails the test instead of hanging it.
        changed_.wait_for(lock, 5s, [this] { return ended_ >= static_cast<int>(started_.size()); });
        --playing_;
    }
    bool Playing() {
        const std::lock_guard lock(mutex_);
        return playing_ > 0;
    }
    // Waits until that many tones have started; false when they have not within a few seconds.
    bool AwaitStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return started_.size() >= count; });
    }
    void EndOne() {
        const std::lock_guard lock(mutex_);
        ++ended_;
        changed_.notify_all();
    }
    std::vector<int> Started() {
        const std::lock_guard lock(mutex_);
        return started_;
    }
    int Deepest() {
        const std::lock_guard lock(mutex_);
        return deepest_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> started_;
    int ended_ = 0;
    int playing_ = 0;
    int deepest_ = 0;
};

class ToneThreadTest : public ::testing::Test {
  protected:
    // The clock is read on both threads: once for each tone asked for, and once by the tone's
    // thread for each tone it takes.
    Clock::time_point Now() {
        const std::lock_guard lock(clockMutex_);
        ++clockReads_;
        clockRead_.notify_all();
        return now_;
    }
    bool AwaitClockReads(int count) {
        std::unique_lock lock(clockMutex_);
        return clockRead_.wait_for(lock, 5s, [&] { return clockReads_ >= count; });
    }
    void Advance(Clock::duration by) {
        const std::lock_guard lock(clockMutex_);
        now_ += by;
    }

    HeldTones tones;
    std::mutex clockMutex_;
    std::condition_variable clockRead_;
    Clock::time_point now_;
    int clockReads_ = 0;
    ToneThread thread{[this](int f, int d) { tones.Play(f, d); }, [this] { return Now(); }};
};

TEST_F(ToneThreadTest, PostReturnsWhileTheToneStillPlays) {
    thread.Post(800, 200);
    ASSERT_TRUE(tones.AwaitStarted(1));
    EXPECT_TRUE(tones.Playing());
    thread.Post(801, 200);
    EXPECT_TRUE(tones.Playing());
    tones.EndOne();
    ASSERT_TRUE(tones.AwaitStarted(2));
    tones.EndOne();
    EXPECT_EQ(tones.Started(), (std::vector<int>{800, 801}));
    EXPECT_EQ(tones.Deepest(), 1);
}

// Asked for while the first plays, the second and third wait; only the newest is kept, and it
// plays once the first has ended, still within its length.
TEST_F(ToneThreadTest, ATonePostedWhileOnePlaysFollowsItAlone) {
    thread.Post(800, 200);
    ASSERT_TRUE(tones.AwaitStarted(1));
    thread.Post(801, 200);
    thread.Post(802, 200);
    Advance(150ms);
    tones.EndOne();
    ASSERT_TRUE(tones.AwaitStarted(2));
    tones.EndOne();
    EXPECT_EQ(tones.Started(), (std::vector<int>{800, 802}));
}

// A tone that has waited longer than it lasts would sound in the wrong second: it is dropped, and
// the next one asked for plays as ever.
TEST_F(ToneThreadTest, AToneThatCannotStartWithinItsLengthIsDropped) {
    thread.Post(800, 200);
    ASSERT_TRUE(tones.AwaitStarted(1));
    thread.Post(801, 200);
    Advance(201ms);
    tones.EndOne();
    // Two tones asked for, and both taken by the tone's thread.
    ASSERT_TRUE(AwaitClockReads(4));
    thread.Post(802, 200);
    ASSERT_TRUE(tones.AwaitStarted(2));
    tones.EndOne();
    EXPECT_EQ(tones.Started(), (std::vector<int>{800, 802}));
}

}  // namespace
}  // namespace orvel
