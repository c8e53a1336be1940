#include <QApplication>
#include <cstdio>

#include "display_check.h"
#include "fonts.h"
#include "orvel_window.h"
#include "qt_host_services.h"
#include "system_colours.h"

int main(int argc, char* argv[]) {
    orvel::PreferX11WhereAvailable();
    if (const auto missing = orvel::MissingDisplay()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvel"));
    QApplication::setDesktopFileName(QStringLiteral("orvel"));
    orvel::LoadFallbackFonts();

    orvel::QtHostServices host;
    orvel::OrvelWindow window(host, orvel::SystemColours::FromPalette(QApplication::palette()));
    host.AttachWindow(&window, [&window] { window.ShowFields(); });
    window.AlignTicks({[&host] { return host.UntilNextSecondForTick(); },
                       [&host] { return host.Clock().UntilNextSecond(); }});
    window.show();
    return QApplication::exec();
}
