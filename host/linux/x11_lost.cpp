/*
 * Writes a notice to stderr and returns, without ending the process itself.
 */
#include "x11_lost.h"

#include <atomic>
#include <cstdio>

namespace orvel {

// The atomic exchange lets one caller print, even when threads race.
void SayXServerLost() {
    static std::atomic<bool> said{false};
    if (!said.exchange(true)) {
        std::fputs("orvel: lost the connection to the X server, the program ends\n", stderr);
    }
}

}  // namespace orvel
