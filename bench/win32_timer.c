/* The floor that orvel.exe is measured against under Wine: the plainest Win32 timer there is. A
 * window of orvel's outer size that stays on top (WS_EX_TOPMOST), with one static text that a 1 s
 * SetTimer sets to the minutes and seconds since the start. With --stopped it shows 00:00 and
 * never sets a timer: what a window that does nothing costs Wine, its wineserver and the X server.
 */

#include <windows.h>

#include <stdio.h>
#include <wchar.h>

static const UINT_PTR kTimerId = 1;
static const UINT kSecondMs = 1000;
/* Orvel's compact outer size and its big digits' place at 96 dpi. */
static const int kWidth = 151;
static const int kHeight = 137;
static const int kDigitsWidth = 145;
static const int kDigitsHeight = 56;

static HWND digits;
static ULONGLONG started;

static void ShowSince(void) {
    const ULONGLONG seconds = (GetTickCount64() - started) / kSecondMs;
    wchar_t text[16];
    swprintf(text, sizeof text / sizeof text[0], L"%02u:%02u", (unsigned)(seconds / 60 % 60),
             (unsigned)(seconds % 60));
    SetWindowTextW(digits, text);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            ShowSince();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand) {
    (void)previous;
    (void)showCommand;
    const BOOL stopped = wcscmp(commandLine, L"--stopped") == 0;
    if (!stopped && commandLine[0] != L'\0') {
        fputs("usage: orvel_bench_win32_timer [--stopped]\n", stderr);
        return 2;
    }
    WNDCLASSW windowClass = {0};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"OrvelBenchTimer";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"Orvel bench timer",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                  CW_USEDEFAULT, kWidth, kHeight, NULL, NULL, instance, NULL);
    digits = CreateWindowExW(0, L"STATIC", L"00:00", WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 0,
                             kDigitsWidth, kDigitsHeight, window, NULL, instance, NULL);
    if (window == NULL || digits == NULL) {
        fputs("orvel_bench_win32_timer: cannot create the window\n", stderr);
        return 1;
    }
    started = GetTickCount64();
    if (!stopped) {
        SetTimer(window, kTimerId, kSecondMs, NULL);
    }
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
