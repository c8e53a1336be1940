#pragma once

// The alert tone, played through the sound server (PulseAudio, or PipeWire through
// pipewire-pulse) on a thread of its own, so that a slow or hung server never holds the window.

#include <cstdint>
#include <memory>
#include <vector>

namespace orvel {

inline constexpr int kToneSampleRate = 48000;
// Longer requests are cut here so that a mistaken duration cannot ask for gigabytes of samples.
inline constexpr int kLongestToneMs = 60'000;

// A mono sine of the given frequency and length, faded in and out over a few milliseconds so that
// it starts and stops without a click. Frequencies that the rate cannot carry (zero or less, or
// from half the rate upwards) give silence of the same length.
std::vector<std::int16_t> MakeTone(int frequencyHz, int durationMs, int sampleRate);

class SamplePlayer;

class PulseTone {
  public:
    PulseTone();
    ~PulseTone();
    PulseTone(const PulseTone&) = delete;
    PulseTone& operator=(const PulseTone&) = delete;

    // Starts the tone and returns at once, whatever the sound server does; the first call opens
    // the sound server's library and starts the tone's thread. What becomes of a tone that cannot
    // start, or of one asked for without a sound server, is said on standard error (see
    // SamplePlayer).
    void Play(int frequencyHz, int durationMs);

  private:
    bool started_ = false;
    std::unique_ptr<SamplePlayer> player_;
};

}  // namespace orvel
