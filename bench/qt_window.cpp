// The floors that orvel is measured against: a Qt window of orvel's size with the same window flags
// and nothing in it. With --timer it also runs a 50 ms precise timer whose slot does nothing, the
// least that a ticking Qt program can cost. With --label it shows one line of text, the least that
// a window with any text in it costs to start: the font database has to be read first. With
// --counting it shows what a counting orvel shows, by the plainest Qt means: the time since it
// started, as mm:ss in orvel's big digits over a rounded frame, changed by the same 50 ms timer on
// the first tick that sees a new whole second, so that its text changes once a second as orvel's
// does and what it costs beyond the idle timer is the least that showing a new second can cost.
// With --counting-each-second the same window's timer fires once a second instead, just after each
// whole second of the wall clock, where orvel lays its ticks: the plainest Qt program that wakes no
// more often than its digits change, woken at the same moments as orvel, so that both meet what a
// wakeup costs at that point of the second alike.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "control_table.h"
#include "orvel_form.h"
#include "rgb.h"
#include "tick_schedule.h"
#include "wine_fonts.h"

namespace {

constexpr int kTickMs = 50;
// Orvel's compact client area at 96 dpi.
constexpr int kWidth = orvel::TwipsToPixels(orvel::kWindowWidthTwips);
constexpr int kHeight = orvel::TwipsToPixels(orvel::kCompactHeightTwips);
const QColor kFrameFill{orvel::kLightYellow.red, orvel::kLightYellow.green,
                        orvel::kLightYellow.blue};

// Where orvel puts the control at 96 dpi.
QRect PlaceOf(std::string_view name) {
    const orvel::TwipsRect& rect = orvel::Control(name).rect;
    return {orvel::TwipsToPixels(rect.left), orvel::TwipsToPixels(rect.top),
            orvel::TwipsToPixels(rect.width), orvel::TwipsToPixels(rect.height)};
}

enum class Mode { Empty, Timer, Label, Counting, CountingEachSecond };

// Drawn afresh on every paint: the floor keeps nothing for later.
class Frame final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = std::min(box.width(), box.height()) / 6.0;
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(kFrameFill);
        painter.drawRoundedRect(box, radius, radius);
    }
};

// Debian has Tahoma only as Wine's copy, which lies outside fontconfig's path: loaded from the
// files that orvel adds to fontconfig.
bool LoadTahoma() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        return true;
    }
    const std::vector<std::string> files = orvel::WineFontFiles("Tahoma");
    bool loaded = !files.empty();
    for (const std::string& path : files) {
        loaded = QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0 && loaded;
    }
    return loaded;
}

QString TitleOf(Mode mode) {
    switch (mode) {
        case Mode::Timer:
            return QStringLiteral("Qt window with a timer");
        case Mode::Counting:
        case Mode::CountingEachSecond:
            return QStringLiteral("Counting Qt window");
        case Mode::Empty:
        case Mode::Label:
            break;
    }
    return QStringLiteral("Empty Qt window");
}

QString MinutesAndSeconds(std::chrono::seconds elapsed) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed);
    return QStringLiteral("%1:%2")
        .arg(minutes.count(), 2, 10, QLatin1Char('0'))
        .arg((elapsed - minutes).count(), 2, 10, QLatin1Char('0'));
}

}  // namespace

int main(int argc, char* argv[]) {
    Mode mode = Mode::Empty;
    if (argc > 1) {
        if (std::strcmp(argv[1], "--timer") == 0) {
            mode = Mode::Timer;
        } else if (std::strcmp(argv[1], "--label") == 0) {
            mode = Mode::Label;
        } else if (std::strcmp(argv[1], "--counting") == 0) {
            mode = Mode::Counting;
        } else if (std::strcmp(argv[1], "--counting-each-second") == 0) {
            mode = Mode::CountingEachSecond;
        } else {
            std::fprintf(stderr, "orvel_bench_qt_window: unknown argument %s\n", argv[1]);
            return 2;
        }
    }
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    window.setWindowTitle(TitleOf(mode));
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFixedSize(kWidth, kHeight);

    if (mode == Mode::Label) {
        auto* label = new QLabel(QStringLiteral("00:00"), &window);
        label->setGeometry(0, 0, kWidth, kHeight);
        label->setAlignment(Qt::AlignCenter);
        // Measured before the window is shown, as a window sized to its text is.
        label->setMinimumSize(label->sizeHint());
    }

    QLabel* digits = nullptr;
    const bool counting = mode == Mode::Counting || mode == Mode::CountingEachSecond;
    if (counting) {
        // Drawn in another font, the digits would cost what that font costs, not what orvel's do.
        if (!LoadTahoma()) {
            std::fprintf(stderr, "orvel_bench_qt_window: cannot load Tahoma from %s (fonts-wine)\n",
                         std::string(orvel::kWineFontFolder).c_str());
            return 1;
        }
        auto* frame = new Frame(&window);
        frame->setGeometry(PlaceOf("Cornice"));
        // Orvel's big digits: their family is the Tahoma loaded above.
        const orvel::FontSpec& digitsFont = orvel::Control("Tempo").font;
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSizeF(digitsFont.pointSize);
        font.setBold(digitsFont.bold);
        // A label fills no background of its own: the frame shows through around the digits.
        digits = new QLabel(MinutesAndSeconds(std::chrono::seconds{0}), &window);
        digits->setFont(font);
        digits->setAlignment(Qt::AlignCenter);
        digits->setGeometry(PlaceOf("Tempo"));
    }

    using Clock = std::chrono::steady_clock;
    const auto startSecond = std::chrono::floor<std::chrono::seconds>(Clock::now());
    auto shownSecond = startSecond;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    if (mode == Mode::CountingEachSecond) {
        // Laid anew at each tick, as orvel's are, on the point just after the wall clock's next
        // second; each tick then comes in a second of its own, and the digits count the wall
        // clock's seconds.
        using WallClock = std::chrono::system_clock;
        const auto startWallSecond = std::chrono::floor<std::chrono::seconds>(WallClock::now());
        const auto layNextTick = [&timer] {
            const auto sinceSecond = WallClock::now().time_since_epoch() % std::chrono::seconds(1);
            timer.start(orvel::NextTickIn(true, std::chrono::seconds(1) - sinceSecond).value());
        };
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &window, [&] {
            const auto second = std::chrono::floor<std::chrono::seconds>(WallClock::now());
            digits->setText(MinutesAndSeconds(second - startWallSecond));
            layNextTick();
        });
        layNextTick();
    } else if (digits != nullptr) {
        timer.setInterval(kTickMs);
        QObject::connect(&timer, &QTimer::timeout, &window, [&] {
            const auto second = std::chrono::floor<std::chrono::seconds>(Clock::now());
            if (second != shownSecond) {
                shownSecond = second;
                digits->setText(MinutesAndSeconds(second - startSecond));
            }
        });
        timer.start();
    } else if (mode == Mode::Timer) {
        timer.setInterval(kTickMs);
        QObject::connect(&timer, &QTimer::timeout, &window, [] {});
        timer.start();
    }
    window.show();
    return QApplication::exec();
}
