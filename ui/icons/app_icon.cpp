#include "app_icon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace orvel {

QList<QImage> AppIconImages() {
    // PNGs rather than the SVG: drawing the SVG would need the Qt SVG module at run time.
    QList<QImage> images;
    for (const int size : {16, 24, 32, 48}) {
        QImageReader reader(QStringLiteral(":/icons/orvel-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        images.append(reader.read());
    }
    return images;
}

QIcon AppIcon(const QList<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon AppIcon() {
    return AppIcon(AppIconImages());
}

}  // namespace orvel
