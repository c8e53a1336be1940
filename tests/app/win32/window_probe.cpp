// A small Windows program for the end-to-end checks, run under Wine next to orvel.exe.
//   window_probe competitor         a window that stays on top too, for orvel.exe to compete with
//   window_probe frame T            prints the frame around the client area of the window titled
//                                   T, in pixels from each outer edge: "left top right bottom"

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

LRESULT CALLBACK CompetitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Competitor(HINSTANCE instance) {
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Coordinates as the window itself has them, unscaled at any density.
    SetProcessDPIAware();
    if (argc == 2 && std::wcscmp(argv[1], L"competitor") == 0) {
        return Competitor(GetModuleHandleW(nullptr));
    }
    if (argc == 3 && std::wcscmp(argv[1], L"frame") == 0) {
        return Frame(argv[2]);
    }
    std::fputs("usage: window_probe competitor | frame TITLE\n", stderr);
    return 2;
}
