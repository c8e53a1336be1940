#include "app_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvel {

QIcon AppIcon() {
    // PNGs rather than the SVG: drawing the SVG would need the Qt SVG module at run time.
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QImageReader reader(QStringLiteral(":/icons/orvel-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace orvel
