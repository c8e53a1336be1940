// A start-up may take the icon's images on one thread while another makes the application object;
// nothing in taking them may reach into the application object's state, which is half made then.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QSize>
#include <array>
#include <atomic>
#include <string>
#include <thread>

#include "app_icon.h"

namespace {

bool AllTaken(const QList<QImage>& images) {
    return images.size() == 4 && !images.last().isNull();
}

// What a start-up does, in a process that has made no application object before: the races that
// matter are with the first one, which sets up what later ones find made.
int RaceOneStartUp() {
    std::atomic<bool> made{false};
    std::atomic<bool> allTaken{true};
    std::thread taker([&] {
        while (!made.load()) {
            if (!AllTaken(orvel::AppIconImages())) {
                allTaken = false;
            }
        }
    });
    {
        int argc = 1;
        std::string name = "app_icon_start_up_test";
        std::array<char*, 2> argv{name.data(), nullptr};
        const QGuiApplication app(argc, argv.data());
        made = true;
    }
    taker.join();
    return allTaken.load() ? 0 : 1;
}

TEST(AppIconImages, CanBeTakenWhileTheApplicationObjectIsMade) {
    // A reader that looks up image plugins meets the half-made object in a few start-ups of a
    // hundred; each round is a fresh process.
    constexpr int kRounds = 100;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            _exit(RaceOneStartUp());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << ": status " << status;
    }
}

TEST(AppIconImages, NeedNoApplicationObject) {
    ASSERT_EQ(QGuiApplication::instance(), nullptr);
    const QList<QImage> images = orvel::AppIconImages();
    ASSERT_TRUE(AllTaken(images));
    const QList<int> sizes = {16, 24, 32, 48};
    for (int i = 0; i < images.size(); ++i) {
        const int size = sizes.at(i);
        EXPECT_EQ(images.at(i).size(), QSize(size, size));
        EXPECT_EQ(qAlpha(images.at(i).pixel(0, 0)), 0) << "the corners are clear";
        EXPECT_EQ(qAlpha(images.at(i).pixel(size / 2, size / 2)), 255) << "the face is opaque";
    }
}

}  // namespace
