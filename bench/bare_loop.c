/* The floor under every ticking program: a process that wakes on each point of a grid of its clock
 * and does nothing else. The grid is 50 ms unless a period in milliseconds is given; 1000 wakes it
 * just at each whole second, as little as a clock that shows seconds can wake. */

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static const long long kNsPerSecond = 1000LL * 1000 * 1000;

int main(int argc, char* argv[]) {
    const long period_ms = argc > 1 ? strtol(argv[1], NULL, 10) : 50;
    if (period_ms <= 0 || period_ms > 1000) {
        fprintf(stderr, "orvel_bench_bare_loop: the period is 1 to 1000 ms, not %s\n", argv[1]);
        return 2;
    }
    const long long period_ns = period_ms * 1000LL * 1000;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long next_ns =
        ((long long)now.tv_sec * kNsPerSecond + now.tv_nsec) / period_ns * period_ns;
    for (;;) {
        /* Absolute deadlines, so that the time spent awake does not stretch the period. */
        next_ns += period_ns;
        const struct timespec next = {(time_t)(next_ns / kNsPerSecond),
                                      (long)(next_ns % kNsPerSecond)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
