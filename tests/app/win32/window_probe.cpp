// A small Windows program for the end-to-end checks, run under Wine next to orvel.exe.
//   window_probe competitor         a window that stays on top too, for orvel.exe to compete with,
//                                   that announces each time it becomes the foreground window, as
//                                   Windows does and Wine 8 does not (EVENT_SYSTEM_FOREGROUND)
//   window_probe silent-competitor  the same without the announcement, as Wine 8 leaves it
//   window_probe frame T            prints the frame around the client area of the window titled
//                                   T, in pixels from each outer edge: "left top right bottom"
//   window_probe start-at X Y P     runs the program P as a launcher that asks for a place does:
//                                   where P's window goes by default is X, Y; waits for P to end
//   window_probe work-area          prints the work area of the monitor under the pointer:
//                                   "left top right bottom"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Set in the window's user data: the competitor announces its activations.
constexpr LONG_PTR kAnnounces = 1;

LRESULT CALLBACK CompetitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE &&
        GetWindowLongPtrW(window, GWLP_USERDATA) == kAnnounces) {
        NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Competitor(HINSTANCE instance, bool announces) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CompetitorProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = L"OrvelCompetitor";
    RegisterClassW(&windowClass);
    HWND window =
        CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Orvel competitor",
                        WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    if (announces) {
        SetWindowLongPtrW(window, GWLP_USERDATA, kAnnounces);
    }
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// What the window really has around its client area, whatever the system's metrics say it would.
int Frame(const wchar_t* title) {
    HWND window = FindWindowW(nullptr, title);
    if (window == nullptr) {
        std::fprintf(stderr, "window_probe: no window titled %ls\n", title);
        return 1;
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("%ld %ld %ld %ld\n", client.left - outer.left, client.top - outer.top,
                outer.right - client.right, outer.bottom - client.bottom);
    return 0;
}

// A window created at CW_USEDEFAULT takes the place that the start-up information names, as on
// Windows when a shortcut or a launcher asks for one.
int StartAt(const wchar_t* x, const wchar_t* y, const wchar_t* program) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USEPOSITION;
    startup.dwX = static_cast<DWORD>(std::wcstol(x, nullptr, 10));
    startup.dwY = static_cast<DWORD>(std::wcstol(y, nullptr, 10));
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "window_probe: cannot start %ls\n", program);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

int WorkArea() {
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST), &monitor)) {
        std::fputs("window_probe: no monitor under the pointer\n", stderr);
        return 1;
    }
    const RECT& work = monitor.rcWork;
    std::printf("%ld %ld %ld %ld\n", work.left, work.top, work.right, work.bottom);
    return 0;
}

}  // namespace

// NOLINTNEXTLINE(misc-use-internal-linkage): the entry point of a wide-character program.
int wmain(int argc, wchar_t** argv) {
    // Coordinates as the window itself has them, unscaled at any density.
    SetProcessDPIAware();
    if (argc == 2 && std::wcscmp(argv[1], L"competitor") == 0) {
        return Competitor(GetModuleHandleW(nullptr), true);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"silent-competitor") == 0) {
        return Competitor(GetModuleHandleW(nullptr), false);
    }
    if (argc == 3 && std::wcscmp(argv[1], L"frame") == 0) {
        return Frame(argv[2]);
    }
    if (argc == 5 && std::wcscmp(argv[1], L"start-at") == 0) {
        return StartAt(argv[2], argv[3], argv[4]);
    }
    if (argc == 2 && std::wcscmp(argv[1], L"work-area") == 0) {
        return WorkArea();
    }
    std::fputs(
        "usage: window_probe competitor | silent-competitor | frame TITLE |"
        " start-at X Y PROGRAM | work-area\n",
        stderr);
    return 2;
}
