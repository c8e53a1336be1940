#include "pulse_tone.h"

#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <thread>

#include "pulse_library.h"

namespace orvel {
namespace {

constexpr double kAmplitude = 0.5 * 32767.0;
constexpr int kFadeMs = 5;
// What the server keeps queued ahead of the speaker. The default is about two seconds, and a
// drain waits for all of it: with this little, the drain returns right after the tone is heard.
constexpr int kTargetLatencyMs = 30;

void SayOnceSilent(const std::string& why) {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fprintf(stderr, "orvel: no sound server, the alert is silent (%s)\n", why.c_str());
    }
}

}  // namespace

std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate) {
    if (durationMs <= 0 || sampleRate <= 0) {
        return {};
    }
    const std::int64_t ms = std::min(durationMs, kLongestToneMs);
    const auto count = static_cast<std::size_t>(ms * sampleRate / 1000);
    std::vector<std::int16_t> samples(count, 0);
    if (frequencyHz <= 0 || 2 * static_cast<std::int64_t>(frequencyHz) >= sampleRate) {
        return samples;
    }
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    // A short tone gets a shorter fade, so that it still reaches full strength in its middle.
    const std::size_t fade =
        std::min(static_cast<std::size_t>(kFadeMs * sampleRate / 1000), count / 2);
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        const std::size_t fromEdge = std::min(i, count - 1 - i);
        if (fromEdge < fade) {
            // Raised cosine: no corner where the fade meets the full tone.
            gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(fromEdge) /
                                        static_cast<double>(fade));
        }
        const double value = kAmplitude * gain * std::sin(step * static_cast<double>(i));
        samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

PulseTone::~PulseTone() {
    Disconnect();
}

bool PulseTone::Connect() {
    if (stream_ != nullptr) {
        return true;
    }
    std::string failure;
    pulse_ = OpenPulseLibrary(failure);
    if (pulse_ == nullptr) {
        SayOnceSilent(failure);
        return false;
    }
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kToneSampleRate, 1};
    constexpr std::uint32_t bytesPerMs = kToneSampleRate * sizeof(std::int16_t) / 1000;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = bytesPerMs * kTargetLatencyMs;
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    stream_ = pulse_->simpleNew(nullptr, "Orvel", PA_STREAM_PLAYBACK, nullptr, "Alert",
                                &sampleFormat, nullptr, &buffer, &error);
    if (stream_ == nullptr) {
        SayOnceSilent(pulse_->strerror(error));
        return false;
    }
    return true;
}

void PulseTone::Disconnect() {
    if (stream_ != nullptr) {
        pulse_->simpleFree(stream_);
        stream_ = nullptr;
    }
}

void PulseTone::Play(int frequencyHz, int durationMs) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::int16_t> samples = MakeTone(frequencyHz, durationMs, kToneSampleRate);
    if (samples.empty()) {
        return;
    }
    if (Connect()) {
        int error = 0;
        if (pulse_->simpleWrite(stream_, samples.data(), samples.size() * sizeof(samples[0]),
                                &error) == 0 &&
            pulse_->simpleDrain(stream_, &error) == 0) {
            return;
        }
        // The server went away or restarted; the next alert connects afresh.
        Disconnect();
    }
    const auto length = std::chrono::milliseconds(std::min(durationMs, kLongestToneMs));
    std::this_thread::sleep_until(start + length);
}

}  // namespace orvel
