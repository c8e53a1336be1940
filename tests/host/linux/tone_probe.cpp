// Plays one alert tone through PulseTone, for the test that records what the sound server heard,
// and returns once the tone has ended.
// Usage: orvel_tone_probe FREQUENCY_HZ DURATION_MS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "pulse_tone.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: orvel_tone_probe FREQUENCY_HZ DURATION_MS\n", stderr);
        return 2;
    }
    const int durationMs = static_cast<int>(std::strtol(argv[2], nullptr, 10));
    orvel::PulseTone tone;
    tone.Play(static_cast<int>(std::strtol(argv[1], nullptr, 10)), durationMs);
    // Play returns at once. A tone starts within its own length or is dropped, so twice its length
    // and the server's small latency after it was asked for, it has ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * durationMs + 100));
    return 0;
}
