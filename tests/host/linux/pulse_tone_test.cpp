#include "pulse_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "case_name.h"

namespace orvel {
namespace {

constexpr int kFullScale = 32767;

int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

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
    const int expected = 2 * GetParam().hz * GetParam().ms / 1000;
    EXPECT_NEAR(ZeroCrossings(Make()), expected, 2);
}

TEST_P(Tone, IsLoudInTheMiddleWithoutClipping) {
    const std::vector<std::int16_t> tone = Make();
    const int peak = Peak(tone, 10 * Millisecond(), tone.size() - 10 * Millisecond());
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
    EXPECT_TRUE(std::all_of(tone.begin(), tone.end(), [](std::int16_t s) { return s == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Table, ToneSilence,
                         ::testing::Values(SilenceCase{"no_frequency", 0, 200, 9600},
                                           SilenceCase{"negative_frequency", -800, 200, 9600},
                                           SilenceCase{"at_half_the_rate", 24000, 200, 9600},
                                           SilenceCase{"no_duration", 800, 0, 0},
                                           SilenceCase{"negative_duration", 800, -200, 0}),
                         ::orvel::testing::CaseName{});

TEST(ToneLength, StopsAtTheLongestTone) {
    EXPECT_EQ(MakeTone(800, INT_MAX, 8000).size(),
              static_cast<std::size_t>(kLongestToneMs) * 8000 / 1000);
}

class PulseToneWithoutServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // A socket path that no server listens on, inside a folder of the test's own.
        std::string pattern = (std::filesystem::temp_directory_path() / "orvel-tone.XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setenv("PULSE_SERVER", ("unix:" + (folder_ / "native").string()).c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PULSE_SERVER");
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
};

TEST_F(PulseToneWithoutServer, WaitsTheToneOutAndSaysSoOnce) {
    PulseTone tone;
    ::testing::internal::CaptureStderr();
    for (int call = 0; call < 2; ++call) {
        const auto start = std::chrono::steady_clock::now();
        tone.Play(800, 200);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("orvel: no sound server, the alert is silent (", 0), 0U) << said;
}

}  // namespace
}  // namespace orvel
