#pragma once

// The alert tone, played through the sound server (PulseAudio, or PipeWire through
// pipewire-pulse) with the blocking simple API: Play returns once the tone has been heard.

#include <cstdint>
#include <vector>

struct pa_simple;

namespace orvel {

struct PulseLibrary;

inline constexpr int kToneSampleRate = 48000;
// Longer requests are cut here so that a mistaken duration cannot ask for gigabytes of samples.
inline constexpr int kLongestToneMs = 60'000;

// A mono sine of the given frequency and length, faded in and out over a few milliseconds so that
// it starts and stops without a click. Frequencies that the rate cannot carry (zero or less, or
// from half the rate upwards) give silence of the same length, so the call still takes its time.
std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate);

class PulseTone {
  public:
    PulseTone() = default;
    ~PulseTone();
    PulseTone(const PulseTone&) = delete;
    PulseTone& operator=(const PulseTone&) = delete;

    // Plays the tone and returns when it has ended. Without a sound server it waits just as long,
    // so that whatever is timed around the tone behaves the same, and says once per process on
    // standard error that the alert is silent.
    void Play(int frequencyHz, int durationMs);

  private:
    bool Connect();
    void Disconnect();

    const PulseLibrary* pulse_ = nullptr;
    pa_simple* stream_ = nullptr;
};

}  // namespace orvel
