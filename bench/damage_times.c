/*
 * Writes, for each second of the wall clock, how many milliseconds into that second a window's
 * pixels in a given rectangle first changed on the X server: the moment a change became visible.
 *
 *   orvel_bench_damage_times WINDOW_ID X Y WIDTH HEIGHT SECONDS
 *
 * One figure a line on standard output, for SECONDS seconds. The window's clock is taken to be the
 * wall clock; a program that carries the wall clock forward by another clock agrees with it to
 * well under a millisecond over a few minutes, unless the wall clock is stepped meanwhile.
 */

#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

static int Overlaps(const xcb_rectangle_t* a, const xcb_rectangle_t* b) {
    return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height &&
           b->y < a->y + a->height;
}

int main(int argc, char* argv[]) {
    if (argc != 7) {
        fputs("usage: orvel_bench_damage_times WINDOW_ID X Y WIDTH HEIGHT SECONDS\n", stderr);
        return 2;
    }
    const xcb_window_t window = (xcb_window_t)strtoul(argv[1], NULL, 0);
    const xcb_rectangle_t watched = {
        (int16_t)strtol(argv[2], NULL, 10), (int16_t)strtol(argv[3], NULL, 10),
        (uint16_t)strtol(argv[4], NULL, 10), (uint16_t)strtol(argv[5], NULL, 10)};
    const long seconds = strtol(argv[6], NULL, 10);

    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c) != 0) {
        fputs("orvel_bench_damage_times: cannot reach the X server\n", stderr);
        return 1;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_damage_id);
    if (extension == NULL || !extension->present) {
        fputs("orvel_bench_damage_times: the X server has no DAMAGE extension\n", stderr);
        return 1;
    }
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_void_cookie_t created =
        xcb_damage_create_checked(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_generic_error_t* error = xcb_request_check(c, created);
    if (error != NULL) {
        fprintf(stderr, "orvel_bench_damage_times: cannot watch window 0x%x\n", window);
        free(error);
        return 1;
    }

    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const time_t end = now.tv_sec + seconds;
    time_t lastSecond = 0;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == NULL) {
            if (xcb_connection_has_error(c) != 0) {
                return 1;
            }
            clock_gettime(CLOCK_REALTIME, &now);
            if (now.tv_sec >= end) {
                return 0;
            }
            struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        /* Taken first: the time that the server sent the event, as near as this process sees it. */
        clock_gettime(CLOCK_REALTIME, &now);
        if ((event->response_type & 0x7f) == extension->first_event + XCB_DAMAGE_NOTIFY) {
            const xcb_damage_notify_event_t* notify = (const xcb_damage_notify_event_t*)event;
            if (Overlaps(&notify->area, &watched) && now.tv_sec != lastSecond) {
                lastSecond = now.tv_sec;
                printf("%.3f\n", (double)now.tv_nsec / 1e6);
                fflush(stdout);
            }
        }
        free(event);
    }
}
