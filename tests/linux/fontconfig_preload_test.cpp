/*
 * Checks that fonts added to Fontconfig in the background can be found once the wait is over and
 * are not added again by a repeat. It also checks which processors a helper thread is left with.
 * The font tests ask Fontconfig for counts by family and skip where the fonts are missing; the
 * processor tests compare affinity masks read from a live thread.
 */
#include "fontconfig_preload.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <thread>

namespace orvel {
namespace {

// A null configuration means the current one, the one the preload is expected to have filled. The
// pattern, the object set and the returned font set all belong to the caller and are destroyed
// here.
int FontsOfFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const int count = fonts != nullptr ? fonts->nfont : 0;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return count;
}

// Fontconfig keeps its configuration for the life of the process; handing it back at the end keeps
// the leak checker's report to what the tests themselves lose.
class ReleaseFontconfig : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};
// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest owns the object and deletes it.
const auto* const kReleaseFontconfig = ::testing::AddGlobalTestEnvironment(new ReleaseFontconfig);

bool WineFontsInstalled() {
    // The name is appended directly, so the folder constant has to end with a slash.
    const std::string tahoma = std::string(kWineFontFolder) + "tahoma.ttf";
    return access(tahoma.c_str(), R_OK) == 0;
}

TEST(FontconfigPreload, FindsTheLayoutsFamiliesOnceItIsDone) {
    if (!WineFontsInstalled()) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    FontconfigPreload preload;
    preload.Wait();
    EXPECT_GE(FontsOfFamily("Tahoma"), 2) << "regular and bold";
    EXPECT_GE(FontsOfFamily("Webdings"), 1);
}

TEST(FontconfigPreload, AddsEachFontOnlyOnce) {
    if (!WineFontsInstalled()) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    // The counts are taken after a first preparation, so that the two repeats below are measured
    // against fonts already added.
    PrepareFontconfig();
    const int tahoma = FontsOfFamily("Tahoma");
    const int webdings = FontsOfFamily("Webdings");
    PrepareFontconfig();
    { FontconfigPreload again; }
    EXPECT_EQ(FontsOfFamily("Tahoma"), tahoma);
    EXPECT_EQ(FontsOfFamily("Webdings"), webdings);
}

cpu_set_t AllowedProcessors() {
    cpu_set_t allowed;
    // Cleared first, so that a failed call yields an empty set and not stray bits.
    CPU_ZERO(&allowed);
    EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    return allowed;
}

// A thread that waits for the test to let it end, so that its processors can be read while it
// lives.
class WaitingThread {
  public:
    WaitingThread() : thread_([done = done_.get_future()] { done.wait(); }) {}
    ~WaitingThread() {
        // The thread ends only when the promise is kept; joining first would wait for ever.
        done_.set_value();
        thread_.join();
    }
    WaitingThread(const WaitingThread&) = delete;
    WaitingThread& operator=(const WaitingThread&) = delete;

    std::thread& Thread() { return thread_; }
    cpu_set_t Processors() {
        cpu_set_t processors;
        CPU_ZERO(&processors);
        EXPECT_EQ(pthread_getaffinity_np(thread_.native_handle(), sizeof processors, &processors),
                  0);
        return processors;
    }

  private:
    // Declared before the thread because members are built in this order, and the thread's
    // initialiser takes the future from the promise.
    std::promise<void> done_;
    std::thread thread_;
};

TEST(KeepOffCallersProcessor, LeavesTheThreadEveryOtherProcessor) {
    cpu_set_t allowed = AllowedProcessors();
    if (CPU_COUNT(&allowed) < 2) {
        GTEST_SKIP() << "the tests may use one processor only";
    }
    WaitingThread waiting;
    const std::optional<int> kept = KeepOffCallersProcessor(waiting.Thread());
    ASSERT_TRUE(kept.has_value());
    const cpu_set_t processors = waiting.Processors();
    // The returned number is the processor taken away: with 0 to 3 allowed and 2 returned, the
    // thread must have exactly 0, 1 and 3.
    CPU_CLR(static_cast<std::size_t>(*kept), &allowed);
    EXPECT_TRUE(CPU_EQUAL(&processors, &allowed));
}

// Where the program may use one processor only, the thread keeps it: a thread with none would
// never run.
TEST(KeepOffCallersProcessor, LeavesTheOnlyProcessorToTheThread) {
    // Saved because the test narrows its own thread to one processor, which later tests would
    // otherwise inherit.
    const cpu_set_t before = AllowedProcessors();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<std::size_t>(sched_getcpu()), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::optional<int> kept;
    cpu_set_t processors;
    {
        WaitingThread waiting;  // made here, it inherits the one processor
        kept = KeepOffCallersProcessor(waiting.Thread());
        processors = waiting.Processors();
    }
    // Put back before the results are checked, once the waiting thread has been joined.
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_FALSE(kept.has_value());
    EXPECT_TRUE(CPU_EQUAL(&processors, &one));
}

TEST(FontconfigPreload, WaitingTwiceIsHarmless) {
    FontconfigPreload preload;
    preload.Wait();
    preload.Wait();
    SUCCEED();
}

}  // namespace
}  // namespace orvel
