/*
 * Computes the alert's samples and passes requests for tones to a SamplePlayer. PulseTone::Play
 * creates the player on the first request with a positive length and stamps each one with the
 * current time, from which the player derives its deadline.
 */
#include "pulse_tone.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "pulse_sample_player.h"

namespace orvel {
namespace {

constexpr double kAmplitude = 0.5 * 32767.0;
constexpr int kFadeMs = 5;

}  // namespace

std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate) {
    if (durationMs <= 0 || sampleRate <= 0) {
        return {};
    }
    const std::int64_t ms = std::min(durationMs, kLongestToneMs);
    // The product needs 64 bits: 60000 ms at 48000 Hz gives 2,880,000,000 before the division, and
    // 2,880,000 samples after it.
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
        // Zero at both ends, so the first and last samples are silent; at 48000 Hz the fade spans
        // 240 samples and the gain is 0.5 at the 120th.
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

PulseTone::PulseTone() = default;

// Defined here because unique_ptr needs the complete SamplePlayer to delete it.
PulseTone::~PulseTone() = default;

void PulseTone::Play(int frequencyHz, int durationMs) {
    if (durationMs <= 0) {
        return;
    }
    if (!started_) {
        // Set before the attempt, so a failed start is not tried again.
        started_ = true;
        player_ = SamplePlayer::Start();
    }
    if (player_ != nullptr) {
        player_->Play({frequencyHz, durationMs, std::chrono::steady_clock::now()});
    }
}

}  // namespace orvel
