/* The floor under every ticking program: a process that wakes every 50 ms and does nothing else. */

#include <time.h>

enum { kTickNs = 50 * 1000 * 1000, kNsPerSecond = 1000 * 1000 * 1000 };

int main(void) {
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        /* Absolute deadlines, so that the time spent awake does not stretch the period. */
        next.tv_nsec += kTickNs;
        if (next.tv_nsec >= kNsPerSecond) {
            next.tv_nsec -= kNsPerSecond;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
