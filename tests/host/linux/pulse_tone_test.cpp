/*
 * Measures the samples that MakeTone computes, and checks that PulseTone neither blocks nor
 * repeats itself when no sound server answers. The sample tests need no server: they run over
 * tables of frequencies, durations and rates and look at length, zero crossings, loudness and
 * fade. The server tests point PULSE_SERVER at a socket in a temporary folder before the tone is
 * made, send standard error to a file there, and poll that file, because the complaint arrives
 * some time after Play has returned.
 */
#include "pulse_tone.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.h"

namespace orvel {
namespace {

// The largest 16-bit sample; the loudness limits below are fractions of it.
constexpr int kFullScale = 32767;

// Looks at the samples from "from" up to but not including "to", which must not exceed the size;
// an empty range gives 0. Widening to int first lets -32768 become 32768.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

// Samples of exactly zero are passed over and the last real sign is kept, so 5, 0, -3 is one
// crossing and 5, 0, 3 is none.
int ZeroCrossings(const std::vector<std::int16_t>& samples) {
    int crossings = 0;
    int sign = 0;
    for (const std::int16_t sample : samples) {
        const int now = sample > 0 ? 1 : sample < 0 ? -1 : 0;
        if (now != 0 && sign != 0 && now != sign) {
            ++crossings;
        }
        if (now != 0) {
            sign = now;
        }
    }
    return crossings;
}

struct ToneCase {
    const char* name;
    int hz;
    int ms;
    int rate;
};

class Tone : public ::testing::TestWithParam<ToneCase> {
  protected:
    // Multiplies before dividing, so that 44100 Hz is not first cut to 44 samples a millisecond:
    // 1000 ms give 44100 samples, not 44000.
    std::size_t Count() const {
        return static_cast<std::size_t>(GetParam().ms) * static_cast<std::size_t>(GetParam().rate) /
               1000;
    }
    std::size_t Millisecond() const { return static_cast<std::size_t>(GetParam().rate) / 1000; }
    std::vector<std::int16_t> Make() const {
        return MakeTone(GetParam().hz, GetParam().ms, GetParam().rate);
    }
};

TEST_P(Tone, LastsTheDurationAsked) {
    EXPECT_EQ(Make().size(), Count());
}

TEST_P(Tone, HasTheFrequencyAsked) {
    // A wave crosses zero twice a cycle: 800 Hz for 200 ms is 160 cycles, so 320 crossings. The
    // tolerance of 2 allows for the ends, where a crossing may or may not fall inside the samples.
    const int expected = 2 * GetParam().hz * GetParam().ms / 1000;
    EXPECT_NEAR(ZeroCrossings(Make()), expected, 2);
}

TEST_P(Tone, IsLoudInTheMiddleWithoutClipping) {
    const std::vector<std::int16_t> tone = Make();
    // Ten milliseconds at either end are left out so that the fade does not count; the shortest
    // tone in the table, 50 ms, still leaves 30.
    const int peak = Peak(tone, 10 * Millisecond(), tone.size() - 10 * Millisecond());
    // The peak has to lie between 10922 and 29490, while a clipped wave would sit at the limit of
    // the sample type.
    EXPECT_GT(peak, kFullScale / 3);
    EXPECT_LT(peak, kFullScale * 9 / 10);
}

// Without the fade the first and last millisecond would swing to almost full strength: a click.
TEST_P(Tone, FadesInAndOut) {
    const std::vector<std::int16_t> tone = Make();
    const int middle = Peak(tone, 10 * Millisecond(), tone.size() - 10 * Millisecond());
    EXPECT_LT(std::abs(tone.front()), middle / 50);
    EXPECT_LT(std::abs(tone.back()), middle / 50);
    EXPECT_LT(Peak(tone, 0, Millisecond()), middle / 5);
    EXPECT_LT(Peak(tone, tone.size() - Millisecond(), tone.size()), middle / 5);
}

INSTANTIATE_TEST_SUITE_P(Table, Tone,
                         ::testing::Values(ToneCase{"alert", 800, 200, 48000},
                                           ToneCase{"low_and_long", 220, 1000, 44100},
                                           ToneCase{"high", 4000, 50, 48000}),
                         ::orvel::testing::CaseName{});

// The expected number of samples is written out in the table, not computed, so a silent tone still
// has to fill its time: 200 ms at 48000 Hz are 9600 samples.
struct SilenceCase {
    const char* name;
    int hz;
    int ms;
    std::size_t samples;
};

class ToneSilence : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(ToneSilence, KeepsItsLengthWithoutSound) {
    const std::vector<std::int16_t> tone = MakeTone(GetParam().hz, GetParam().ms, 48000);
    EXPECT_EQ(tone.size(), GetParam().samples);
    EXPECT_TRUE(std::ranges::all_of(tone, [](std::int16_t s) { return s == 0; }));
}

// 24000 Hz is the boundary case, exactly half the rate of 48000 used by the test. A duration of
// zero or less gives no samples at all.
INSTANTIATE_TEST_SUITE_P(Table, ToneSilence,
                         ::testing::Values(SilenceCase{"no_frequency", 0, 200, 9600},
                                           SilenceCase{"negative_frequency", -800, 200, 9600},
                                           SilenceCase{"at_half_the_rate", 24000, 200, 9600},
                                           SilenceCase{"no_duration", 800, 0, 0},
                                           SilenceCase{"negative_duration", 800, -200, 0}),
                         ::orvel::testing::CaseName{});

// The low rate keeps the buffer small, at 8 samples for each millisecond of kLongestToneMs.
TEST(ToneLength, StopsAtTheLongestTone) {
    EXPECT_EQ(MakeTone(800, INT_MAX, 8000).size(),
              static_cast<std::size_t>(kLongestToneMs) * 8000 / 1000);
}

// Standard error into a file of the test's own, which the test reads while the tone's thread
// writes to it.
class StderrToFile {
  public:
    // Standard error is duplicated before it is redirected, so that the destructor can put the
    // original back.
    explicit StderrToFile(std::filesystem::path path)
        : path_(std::move(path)), saved_(dup(STDERR_FILENO)) {
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0) {
            ADD_FAILURE() << "cannot open " << path_;
            return;
        }
        dup2(file, STDERR_FILENO);
        // After dup2 the file stays open as standard error, so this descriptor is no longer
        // needed.
        close(file);
    }
    ~StderrToFile() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

    // Opens the file anew at every call, so each call sees all that has been written by then.
    std::string Said() const {
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path path_;
    int saved_;
};

// Tries up to 1000 times, 10 ms apart, so a probe that never holds fails after roughly ten
// seconds, while one that holds returns at once.
bool Eventually(const std::function<bool()>& probe) {
    for (int i = 0; i < 1000; ++i) {
        if (probe()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Counts line ends, so a line still being written does not count yet.
long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

struct SilentServerCase {
    const char* name;
    // Whether something listens on the server's socket: then the connection is made by the kernel,
    // and nothing ever answers, as with a server stopped by SIGSTOP.
    bool listens;
    const char* said;
};

class PulseToneWithSilentServer : public ::testing::TestWithParam<SilentServerCase> {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, which is why the pattern is a string of its own that
        // can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-tone.XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const std::filesystem::path socketPath = folder_ / "native";
        if (GetParam().listens) {
            listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(listener_, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly less, to leave room for the closing zero that the empty initializer has
            // already put there.
            ASSERT_LT(socketPath.string().size(), sizeof(address.sun_path));
            socketPath.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
            ASSERT_EQ(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                      0);
            ASSERT_EQ(listen(listener_, 8), 0);
        }
        // In the case without a listener this names a socket that does not exist, so connecting
        // fails.
        setenv("PULSE_SERVER", ("unix:" + socketPath.string()).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PULSE_SERVER");
        // Stays -1 when nothing listens, or when SetUp stopped before making the socket.
        if (listener_ >= 0) {
            close(listener_);
        }
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;

  private:
    int listener_ = -1;
};

// Were Play to wait for the server, the test would never get past the first call.
TEST_P(PulseToneWithSilentServer, PlayReturnsAtOnceAndSaysSoOnce) {
    // Declared outside the block so that it outlives the tone and also catches what is written
    // while the tone is being destroyed.
    const StderrToFile stderrFile(folder_ / "stderr");
    {
        PulseTone tone;
        tone.Play(800, 20);
        // Waits for the first complaint before playing again, so that the two later calls would
        // show a repeated one.
        ASSERT_TRUE(Eventually([&] { return Lines(stderrFile.Said()) > 0; }));
        tone.Play(800, 20);
        tone.Play(800, 20);
        // Ends with the server still silent.
    }
    const std::string said = stderrFile.Said();
    EXPECT_EQ(Lines(said), 1) << said;
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // output begins with the expected text.
    EXPECT_EQ(said.rfind(GetParam().said, 0), 0U) << said;
}

// The first text stops at the bracket, leaving open the reason that follows it; the second is the
// whole line with its end.
INSTANTIATE_TEST_SUITE_P(
    Table, PulseToneWithSilentServer,
    ::testing::Values(
        SilentServerCase{"none", false, "orvel: no sound server, the alert is silent ("},
        SilentServerCase{"never_answering", true,
                         "orvel: the sound server did not start the alert's tone in time; alert "
                         "tones are dropped until one plays again\n"}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
