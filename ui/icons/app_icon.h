#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

namespace orvel {

// The program's icon, drawn separately at each size a title bar, task bar or window switcher asks
// for, so that the smallest stays legible instead of being shrunk from a large one.
QIcon AppIcon();

// The icon's images, one for each size. The program holds them as pixels, made from the PNGs when
// it is built: they need no decoding, no file and no application object. Like any QImage, they
// are taken on the thread that makes the application object, never beside it: a new image asks
// the application for the screen's density.
QList<QImage> AppIconImages();

}  // namespace orvel
