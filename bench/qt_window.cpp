// The floor that orvel is measured against: a Qt window of orvel's size with the same window flags
// and nothing in it. With --timer it also runs a 50 ms precise timer whose slot does nothing, the
// least that a ticking Qt program can cost. With --label it shows one line of text, the least that
// a window with any text in it costs to start: the font database has to be read first.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {

constexpr int kTickMs = 50;
// Orvel's client area at 96 dpi.
constexpr int kWidth = 151;
constexpr int kHeight = 137;

}  // namespace

int main(int argc, char* argv[]) {
    const bool ticking = argc > 1 && std::strcmp(argv[1], "--timer") == 0;
    const bool labelled = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle(ticking ? QStringLiteral("Qt window with a timer")
                                  : QStringLiteral("Empty Qt window"));
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFixedSize(kWidth, kHeight);

    if (labelled) {
        auto* label = new QLabel(QStringLiteral("00:00"), &window);
        label->setGeometry(0, 0, kWidth, kHeight);
        label->setAlignment(Qt::AlignCenter);
        // Measured before the window is shown, as a window sized to its text is.
        label->setMinimumSize(label->sizeHint());
    }

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, &window, [] {});
    if (ticking) {
        timer.start();
    }
    window.show();
    return QApplication::exec();
}
