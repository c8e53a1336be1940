#include <malloc.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app_icon.h"
#include "display_check.h"
#include "display_failure_guard.h"
#include "fontconfig_preload.h"
#include "fonts.h"
#include "orvel_window.h"
#include "qt_host_services.h"
#include "system_colours.h"

namespace {

// Each growth of the heap changes the address space, which holds up the other thread's page
// faults, and start-up runs two threads that fault in pages and grow their heaps side by side.
// Growing it in larger steps takes a few of those pauses off the start-up; the pages themselves
// are only taken as they are used.
constexpr int kHeapGrowthBytes = 8 << 20;

}  // namespace

int main(int argc, char* argv[]) {
    mallopt(M_TOP_PAD, kHeapGrowthBytes);
    const orvel::DisplayChoice display = orvel::ChooseDisplay(orvel::ReadDisplaySetting());
    if (display.failure) {
        std::fprintf(stderr, "%s\n", display.failure->c_str());
        return 1;
    }
    if (display.platform) {
        setenv("QT_QPA_PLATFORM", display.platform->c_str(), 1);
    }
    orvel::PreferSocketRepaints();
    // Fontconfig reads its configuration while Qt connects to the display; Qt itself first touches
    // fontconfig once the preload is done.
    orvel::FontconfigPreload fontconfig;
    orvel::DisplayFailureGuard displayFailure;
    QApplication app(argc, argv);
    displayFailure.End();
    fontconfig.Wait();
    QApplication::setApplicationName(QStringLiteral("Orvel"));
    QApplication::setDesktopFileName(QStringLiteral("orvel"));
    QApplication::setWindowIcon(orvel::AppIcon());
    orvel::LoadFallbackFonts();
    // The window's font for everything: a line edit lays out its text once in the application's
    // font before it takes its own, and the desktop's default is an alias that costs a start-up a
    // few milliseconds to resolve.
    QApplication::setFont(orvel::FontFor(orvel::kFormFont));

    orvel::QtHostServices host;
    orvel::OrvelWindow window(host, orvel::SystemColours::FromPalette(QApplication::palette()));
    host.AttachWindow(&window, [&window] { window.ShowFields(); });
    window.AlignTicks({[&host] { return host.UntilNextSecondForTick(); },
                       [&host] { return host.Clock().UntilNextSecond(); }});
    window.show();
    return QApplication::exec();
}
