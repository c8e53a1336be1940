#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace orvel {

// The program's icon, drawn separately at each size a title bar, task bar or window switcher asks
// for, so that the smallest stays legible instead of being shrunk from a large one.
QIcon AppIcon();

// The icon's images, one for each size. The program holds them as pixels, made from the PNGs when
// it is built: they need no decoding, no file and no application object, and may be taken on any
// thread at any time, while the application object is being made too.
QList<QImage> AppIconImages();

}  // namespace orvel
