#include "app_icon.h"

#include <QSize>
#include <QString>

namespace orvel {

QIcon AppIcon() {
    // PNGs rather than the SVG: drawing the SVG would need the Qt SVG module at run time.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        icon.addFile(QStringLiteral(":/icons/orvel-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace orvel
