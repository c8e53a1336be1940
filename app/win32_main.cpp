// The orvel program on Windows: one window, no command line, nothing read or written.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <exception>

#include "message_loop.h"
#include "product.h"
#include "win32_accessible.h"
#include "win32_host_services.h"
#include "win32_text.h"
#include "win32_window.h"

// Named as the rest of the program names things, not as Windows declares it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int showCommand) {
    // The manifest asks for Common Controls 6; its classes are there once the library is loaded.
    INITCOMMONCONTROLSEX commonControls{sizeof(commonControls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);

    try {
        const orvel::ComApartment apartment;
        orvel::Win32HostServices host;
        orvel::Win32Window window(instance, host,
                                  [&host] { return host.Clock().UntilNextSecond(); });
        host.AttachWindow(window.Handle());
        window.Show(showCommand);
        return orvel::RunMessageLoop(window.Handle());
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, orvel::Widen(error.what()).c_str(),
                    orvel::Widen(orvel::kWindowTitle).c_str(), MB_ICONERROR);
        return 1;
    }
}
