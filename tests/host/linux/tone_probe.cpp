// Plays one alert tone through PulseTone, for the test that records what the sound server heard.
// Usage: orvel_tone_probe FREQUENCY_HZ DURATION_MS

#include <cstdio>
#include <cstdlib>

#include "pulse_tone.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: orvel_tone_probe FREQUENCY_HZ DURATION_MS\n", stderr);
        return 2;
    }
    orvel::PulseTone tone;
    tone.Play(static_cast<int>(std::strtol(argv[1], nullptr, 10)),
              static_cast<int>(std::strtol(argv[2], nullptr, 10)));
    return 0;
}
