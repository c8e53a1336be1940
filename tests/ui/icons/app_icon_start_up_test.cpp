// The icon's images are held as pixels: taking them needs no application object, no file and no
// image plugin.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QSize>

#include "app_icon.h"

namespace {

TEST(AppIconImages, NeedNoApplicationObject) {
    ASSERT_EQ(QGuiApplication::instance(), nullptr);
    const QList<QImage> images = orvel::AppIconImages();
    ASSERT_EQ(images.size(), 4);
    const QList<int> sizes = {16, 24, 32, 48};
    for (int i = 0; i < images.size(); ++i) {
        const int size = sizes.at(i);
        EXPECT_EQ(images.at(i).size(), QSize(size, size));
        EXPECT_EQ(qAlpha(images.at(i).pixel(0, 0)), 0) << "the corners are clear";
        EXPECT_EQ(qAlpha(images.at(i).pixel(size / 2, size / 2)), 255) << "the face is opaque";
    }
}

}  // namespace
