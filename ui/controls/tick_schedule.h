#pragma once

// When Timer1 must next run. Its ticks fall on the 50 ms grid of the clock's second, but a tick
// that can change nothing on screen need not run: while the count is stopped nothing moves until
// a command, and while it counts only the first tick of each new second finds anything to count.
// So a stopped window asks for no tick at all, and a counting one for the first grid point after
// the next whole second, a little after it so that the tick sees the second just begun.

#include <chrono>
#include <optional>

namespace orvel {

// How long a tick meant for a point of the grid comes after it, never before it. Laid so, the
// digits change a few milliseconds after their second, where a timer that runs from whenever it
// was started may show it a whole tick late (bench/README.md, "Digits changed after the second").
inline constexpr std::chrono::microseconds kTickMargin{200};

// How long from now until the next tick, or nothing while stopped. untilNextSecond is the clock's
// own (0, 1 s]; the wait is rounded up to whole milliseconds, which is what the timers of both
// windows count in.
std::optional<std::chrono::milliseconds> NextTickIn(bool running,
                                                    std::chrono::nanoseconds untilNextSecond);

}  // namespace orvel
