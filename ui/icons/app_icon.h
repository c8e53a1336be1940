#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace orvel {

// The program's icon, drawn separately at each size a title bar, task bar or window switcher asks
// for, so that the smallest stays legible instead of being shrunk from a large one.
QIcon AppIcon();
QIcon AppIcon(const QList<QImage>& images);

// The icon's images, one for each size, read from the program's resources: most of what the icon
// costs, and in need of no application object, so that a start-up may read them on a thread of
// its own.
QList<QImage> AppIconImages();

}  // namespace orvel
