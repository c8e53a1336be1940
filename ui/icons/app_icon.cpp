#include "app_icon.h"

#include <QSize>
#include <QString>

namespace orvel {

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        // Given its size, the icon reads a file only when that size is first drawn.
        icon.addFile(QStringLiteral(":/icons/orvel-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace orvel
