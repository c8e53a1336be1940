/*
 * Runs a program and writes to a file how many milliseconds passed from its exec until its first
 * window was viewable (mapped, and every ancestor mapped: under a window manager, its frame too).
 *
 *   orvel_bench_until_viewable OUT_FILE PROGRAM [ARGS...]
 *
 * The program takes this process's place, so that the caller starts, watches and stops it as its
 * own child; a detached process of its own does the watching, and exits once it has written the
 * figure or the program has shown nothing for half a minute.
 *
 * The watcher runs at a real-time priority where it may. Otherwise the moment it notices the map
 * waits until a processor is free, and the program, painting its first frame just then, may be
 * what holds it: a window with more to paint would seem to have shown later.
 */

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

enum { kMaxTracked = 256, kPatienceMs = 30000 };

static double NowMs(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e3 + (double)now.tv_nsec / 1e6;
}

static xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t atom = reply != NULL ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
}

/* The program's own window, not a frame or a helper: Qt and most toolkits write _NET_WM_PID. */
static int Belongs(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom, uint32_t pid) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), NULL);
    int belongs = reply != NULL && reply->format == 32 &&
                  xcb_get_property_value_length(reply) == 4 &&
                  *(const uint32_t*)xcb_get_property_value(reply) == pid;
    free(reply);
    return belongs;
}

static int Viewable(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), NULL);
    int viewable = reply != NULL && reply->map_state == XCB_MAP_STATE_VIEWABLE &&
                   reply->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
    free(reply);
    return viewable;
}

static void NoticePromptly(void) {
    const struct sched_param lowestRealTime = {.sched_priority =
                                                   sched_get_priority_min(SCHED_FIFO)};
    if (sched_setscheduler(0, SCHED_FIFO, &lowestRealTime) != 0) {
        fprintf(stderr,
                "orvel_bench_until_viewable: the watcher has no real-time priority (%s); the time "
                "until it notices the window is counted in\n",
                strerror(errno));
    }
}

/* Whether one of the windows made so far is the program's, and viewable. */
static int AnyViewable(xcb_connection_t* c, const xcb_window_t* tracked, int count,
                       xcb_atom_t pidAtom, uint32_t pid) {
    for (int i = 0; i < count; ++i) {
        if (Viewable(c, tracked[i]) && Belongs(c, tracked[i], pidAtom, pid)) {
            return 1;
        }
    }
    return 0;
}

static int Report(double elapsed, const char* outFile) {
    FILE* out = fopen(outFile, "w");
    if (out == NULL) {
        return 1;
    }
    fprintf(out, "%.2f\n", elapsed);
    return fclose(out) == 0 ? 0 : 1;
}

static int Watch(xcb_connection_t* c, double start, uint32_t pid, const char* outFile) {
    const xcb_atom_t pidAtom = Intern(c, "_NET_WM_PID");
    xcb_window_t tracked[kMaxTracked];
    int count = 0;
    const double deadline = start + kPatienceMs;
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (event == NULL) {
            if (xcb_connection_has_error(c) != 0 || NowMs() >= deadline) {
                return 1;
            }
            struct pollfd watched = {xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&watched, 1, 100);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY && count < kMaxTracked) {
            const xcb_window_t window = ((xcb_create_notify_event_t*)event)->window;
            tracked[count++] = window;
            /* Its own map and its visibility: the frame's map reaches us on the root. */
            const uint32_t mask =
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
        }
        free(event);
        if (type != XCB_CREATE_NOTIFY && type != XCB_MAP_NOTIFY && type != XCB_REPARENT_NOTIFY &&
            type != XCB_VISIBILITY_NOTIFY) {
            continue;
        }
        if (AnyViewable(c, tracked, count, pidAtom, pid)) {
            return Report(NowMs() - start, outFile);
        }
    }
}

int main(int argc, char* argv[]) {
    if (argc < 3) {
        fputs("usage: orvel_bench_until_viewable OUT_FILE PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c) != 0) {
        fputs("orvel_bench_until_viewable: cannot reach the X server\n", stderr);
        return 1;
    }
    /* New top-level windows, then their maps; selected and confirmed before the program starts. */
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) {
        perror("orvel_bench_until_viewable: pipe");
        return 1;
    }
    /* The program keeps this process's id through the exec. */
    const pid_t program = getpid();
    const pid_t middle = fork();
    if (middle < 0) {
        perror("orvel_bench_until_viewable: fork");
        return 1;
    }
    if (middle == 0) {
        /* Twice, so that the watcher is nobody's child here and needs no reaping. */
        if (fork() != 0) {
            _exit(0);
        }
        close(started[1]);
        double start = 0;
        if (read(started[0], &start, sizeof start) != (ssize_t)sizeof start) {
            _exit(1);
        }
        NoticePromptly();
        _exit(Watch(c, start, (uint32_t)program, argv[1]));
    }
    waitpid(middle, NULL, 0);
    close(started[0]);
    const double start = NowMs();
    if (write(started[1], &start, sizeof start) != (ssize_t)sizeof start) {
        return 1;
    }
    execvp(argv[2], argv + 2);
    fprintf(stderr, "orvel_bench_until_viewable: cannot run %s: %s\n", argv[2], strerror(errno));
    return 127;
}
