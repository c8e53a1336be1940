#include "tick_schedule.h"

#include <algorithm>

namespace orvel {

std::optional<std::chrono::milliseconds> NextTickIn(bool running,
                                                    std::chrono::nanoseconds untilNextSecond) {
    if (!running) {
        return std::nullopt;
    }
    // A clock that says "now" is on the second itself: the tick goes just after it.
    const std::chrono::nanoseconds wait =
        std::max(untilNextSecond, std::chrono::nanoseconds::zero());
    return std::chrono::ceil<std::chrono::milliseconds>(wait + kTickMargin);
}

}  // namespace orvel
