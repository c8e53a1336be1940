#include "app_icon.h"

#include <QPixmap>

#include "app_icon_pixels.h"

namespace orvel {

QList<QImage> AppIconImages() {
    QList<QImage> images;
    for (const icon_pixels::Drawn& drawn : icon_pixels::kDrawn) {
        // The image reads the pixels where they lie in the program, and copies them only if
        // someone draws on it.
        images.append(QImage(reinterpret_cast<const uchar*>(drawn.argb), drawn.size, drawn.size,
                             static_cast<qsizetype>(drawn.size) * 4, QImage::Format_ARGB32));
    }
    return images;
}

QIcon AppIcon() {
    QIcon icon;
    for (const QImage& image : AppIconImages()) {
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace orvel
