#include <QApplication>
#include <QBackingStore>
#include <QCheckBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QRgb>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control_table.h"
#include "fake_host.h"
#include "font_families.h"
#include "fontconfig_preload.h"
#include "fonts.h"
#include "orvel_form.h"
#include "orvel_window.h"
#include "readable_colour.h"
#include "rgb.h"
#include "system_colours.h"
#include "text_on_fill.h"
#include "view_fit.h"
#include "window_cases.h"

using orvel::OrvelWindow;
using orvel::testing::FakeHost;

class OrvelWindowTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Before Qt first reads fontconfig's fonts, as the program does.
    void initTestCase() {
        orvel::PrepareFontconfig(orvel::FontFamilies());
        desktopPalette = QApplication::palette();
    }
    void init() {
        using namespace std::chrono_literals;
        host = std::make_unique<FakeHost>("10.00.00");
        window = std::make_unique<OrvelWindow>(*host, Colours());
        intoSecond = 0ns;
        // The clock stands still unless the test moves it, so a tick that Timer1 runs on its own
        // finds nothing to count.
        window->LayTicksOn([this] { return 1s - intoSecond; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() {
        window.reset();
        host.reset();
        QApplication::setPalette(desktopPalette);
    }

    void controlGeometryInPixels_data();
    void controlGeometryInPixels();
    void initialTexts_data();
    void initialTexts();
    void fontsReallyUsed_data();
    void fontsReallyUsed();
    void standInsKeepTheKindOfFace_data();
    void standInsKeepTheKindOfFace();
    void bigDigitsFitTheirLabel();
    void labelsShowTheirWholeText();
    void everyWordShowsWhole_data();
    void everyWordShowsWhole();
    void tabOrder();
    void noTickWhileStopped();
    void oneTickASecondWhileCounting();
    void startStopClick();
    void resetClick();
    void minuteButtons();
    void typedDuration_data();
    void typedDuration();
    void viewToggleHeights();
    void eachViewShowsOnlyItsOwnControls();
    void keys_data();
    void keys();
    void aClickOnTheDigitsFocusesNothingHidden();
    void coloursAtStartAndAfterTheFirstSecond();
    void readableOnEveryDesktop_data();
    void readableOnEveryDesktop();
    void followsTheDesktopsColoursAsTheyChange();
    void flashingColours();
    void beepSwitchReachesTheLogic();
    void aCountedSecondIsPaintedWithinItsTick();
    void aCountedSecondAsksForNoLayout();
    void aCountedSecondLeavesWhatAWholePaintGives_data();
    void aCountedSecondLeavesWhatAWholePaintGives();
    void reportsHowLateTheDigitsChange();

  private:
    static orvel::SystemColours Colours() { return {QColor(212, 208, 200), QColor(Qt::black)}; }
    // GNOME's dark style as Qt's GTK platform theme gives it.
    static orvel::SystemColours DarkColours() {
        return {QColor(53, 53, 53), QColor(240, 240, 240)};
    }
    void OpenWindow(const orvel::SystemColours& colours) {
        window = std::make_unique<OrvelWindow>(*host, colours);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    template <class Widget = QWidget>
    Widget* Control(const char* name) const {
        auto* widget = window->findChild<Widget*>(QLatin1String(name));
        if (widget == nullptr) {
            qFatal("no control named %s", name);
        }
        return widget;
    }
    void Click(const char* name) { QTest::mouseClick(Control(name), Qt::LeftButton); }
    // Expanded, the duration emptied (read as 0) and START: the first counted second is the
    // alert's.
    void StartTowardsNoDuration() {
        Click("Piu");
        auto* durata = Control<QLineEdit>("Durata");
        durata->selectAll();
        QTest::keyClicks(durata, QStringLiteral("0"));
        Click("StartStop");
    }
    void AdvanceAndTick(int seconds) {
        host->Advance(seconds);
        window->Timer1Timer();
    }
    // Moves the clock on to the nanosecond; the host's time of day follows its whole seconds.
    void MoveClock(std::chrono::nanoseconds by) {
        using namespace std::chrono_literals;
        intoSecond += by;
        host->Advance(intoSecond / 1s);
        intoSecond %= 1s;
    }
    // The tick that Timer1 is armed for, when it comes.
    void RunTimer1() {
        QVERIFY(window->Timer1().isActive());
        MoveClock(std::chrono::milliseconds(window->Timer1().interval()));
        window->Timer1Timer();
    }
    QString Tempo() const { return Control<QLabel>("Tempo")->text(); }
    QColor PixelAt(QPoint point) const { return window->grab().toImage().pixelColor(point); }
    // What the window holds on screen, as its last paints left it, rather than drawn again: the
    // window's backing store, in the screen's pixels.
    QImage OnScreen() const {
        const auto* shown = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        if (shown == nullptr) {
            qFatal("the window's backing store is no image");
        }
        return *shown;
    }
    // The controls that Tab visits from that one round to it again; those that show and take keys
    // alone, or every control with a place in the order.
    QStringList TabStops(const char* from, bool showingOnly) const {
        QStringList seen;
        QWidget* start = Control(from);
        QWidget* widget = start;
        do {
            const bool takesKeys = widget->isVisible() && widget->isEnabled();
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 && (takesKeys || !showingOnly)) {
                seen << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget != start);
        return seen;
    }

    QPalette desktopPalette;
    std::unique_ptr<FakeHost> host;
    std::unique_ptr<OrvelWindow> window;
    // How far the clock is into its second.
    std::chrono::nanoseconds intoSecond{};
};

namespace {

QStringList Names(std::span<const char* const> names) {
    QStringList list;
    for (const char* name : names) {
        list << QLatin1String(name);
    }
    return list;
}

QString TextOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        return field->text();
    }
    return {};
}

}  // namespace

void OrvelWindowTest::controlGeometryInPixels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<bool>("grows");
    for (const orvel::testing::PlaceCase& place : orvel::testing::kPlacesAt96Dpi) {
        QTest::newRow(place.name) << QString::fromLatin1(place.name)
                                  << QRect(place.left, place.top, place.width, place.height)
                                  << place.grows;
    }
}

void OrvelWindowTest::controlGeometryInPixels() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(bool, grows);
    const QRect geometry = Control(name.toLatin1().constData())->geometry();
    if (!grows) {
        QCOMPARE(geometry, pixels);
        return;
    }
    QCOMPARE(geometry.topLeft(), pixels.topLeft());
    QCOMPARE(geometry.height(), pixels.height());
    QVERIFY2(geometry.width() >= pixels.width(), qPrintable(QString::number(geometry.width())));
}

void OrvelWindowTest::initialTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Tempo") << "Tempo"
                           << "00:00";
    QTest::newRow("CountDown") << "CountDown"
                               << "-25:00";
    QTest::newRow("AddMin") << "AddMin"
                            << "+";
    QTest::newRow("DecMin") << "DecMin"
                            << "-";
    QTest::newRow("Reset") << "Reset"
                           << "RESET";
    QTest::newRow("Piu") << "Piu"
                         << "6";
    QTest::newRow("StartStop") << "StartStop"
                               << "START";
    QTest::newRow("Label1") << "Label1"
                            << "Avvisa raggiunti i";
    QTest::newRow("Durata") << "Durata"
                            << "25";
    QTest::newRow("Label2") << "Label2"
                            << "minuti";
    QTest::newRow("Avvisa") << "Avvisa"
                            << "Beep a tempo scaduto";
}

void OrvelWindowTest::initialTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(TextOf(Control(name.toLatin1().constData())), text);
    QCOMPARE(window->windowTitle(), QStringLiteral("ZEVA Orvel"));
    QVERIFY(Control<QCheckBox>("Avvisa")->isChecked());
    QCOMPARE(window->Fields().OrvelCompletoText, std::string("0.00.00"));
    QCOMPARE(window->Fields().OrarioConfrontoText, std::string("OrarioConf"));
    QCOMPARE(window->Fields().CheckStartStopValue, 0);
}

void OrvelWindowTest::fontsReallyUsed_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    // The kind of face that a missing family's stand-in keeps.
    QTest::addColumn<int>("hint");
    QTest::addColumn<bool>("fixedPitch");
    const auto row = [](const char* name, const char* family, double points, bool bold,
                        QFont::StyleHint hint, bool fixedPitch) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << points
                            << bold << static_cast<int>(hint) << fixedPitch;
    };
    row("Tempo", "Tahoma", 32.25, true, QFont::SansSerif, false);
    row("CountDown", "Liberation Mono", 14.25, true, QFont::Monospace, true);
    row("AddMin", "Liberation Mono", 18.0, true, QFont::Monospace, true);
    row("Reset", "Tahoma", 8.25, true, QFont::SansSerif, false);
    row("StartStop", "Tahoma", 8.25, true, QFont::SansSerif, false);
    row("Label1", "Tahoma", 8.25, false, QFont::SansSerif, false);
    row("Durata", "Tahoma", 8.25, false, QFont::SansSerif, false);
    row("Avvisa", "Tahoma", 8.25, false, QFont::SansSerif, false);
}

void OrvelWindowTest::fontsReallyUsed() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, hint);
    QFETCH(bool, fixedPitch);
    const QFont font = Control(name.toLatin1().constData())->font();
    const QFontInfo used(font);
    QCOMPARE(used.family(), family);
    // Fonts come in whole pixels: at 96 dpi a point is 4/3 pixel.
    QVERIFY2(qAbs(used.pointSizeF() - points) < 0.75,
             qPrintable(QStringLiteral("%1 pt").arg(used.pointSizeF())));
    QCOMPARE(used.bold(), bold);
    QCOMPARE(static_cast<int>(font.styleHint()), hint);
    QCOMPARE(used.fixedPitch(), fixedPitch);
}

void OrvelWindowTest::standInsKeepTheKindOfFace_data() {
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("monospaced") << static_cast<int>(orvel::FontLook::Monospaced) << true;
    QTest::newRow("sans_serif") << static_cast<int>(orvel::FontLook::SansSerif) << false;
}

// A family that no machine has, as Courier New is missing from most Linux desktops.
void OrvelWindowTest::standInsKeepTheKindOfFace() {
    QFETCH(int, look);
    QFETCH(bool, fixedPitch);
    const orvel::FontSpec missing{"Orvel Missing Family", 14.25, true, false,
                                  static_cast<orvel::FontLook>(look)};
    const QFontInfo used(orvel::FontFor(missing));
    QVERIFY2(used.fixedPitch() == fixedPitch, qPrintable(used.family()));
}

void OrvelWindowTest::labelsShowTheirWholeText() {
    for (auto* label : window->findChildren<QLabel*>()) {
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->objectName()));
    }
}

namespace {

void SetTextOf(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->setText(text);
    }
}

// A rectangle of logical pixels as the device pixels that it touches.
QRect DevicePixels(const QRect& logical, qreal ratio) {
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio)
        .toAlignedRect();
}

// What a text adds to a picture: the pixels in which the picture differs from the same picture
// without the text, as a mask over their bounding box.
struct Ink {
    QRect box;
    QImage mask;
    int pixels = 0;
};

Ink InkBetween(const QImage& withText, const QImage& without) {
    const QImage drawn = withText.convertToFormat(QImage::Format_RGB32);
    const QImage bare = without.convertToFormat(QImage::Format_RGB32);
    QImage mask(drawn.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    Ink ink;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(bare.constScanLine(y));
        uchar* m = mask.scanLine(y);
        for (int x = 0; x < drawn.width(); ++x) {
            if (a[x] != b[x]) {
                m[x] = 0xff;
                ink.box |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
        }
    }
    ink.mask = ink.box.isEmpty() ? QImage() : mask.copy(ink.box);
    return ink;
}

// The window as it shows, and as it would show without the control's text.
QImage WithoutText(QWidget* window, QWidget* control) {
    const QString text = TextOf(control);
    SetTextOf(control, QString());
    QImage picture = window->grab().toImage();
    SetTextOf(control, text);
    return picture;
}

// The control's text as the control draws it grown by room on every side, on its own, on what lies
// behind it in the window; the box in the window's device pixels. The picture is laid out as the
// window is, moved by a whole number of device pixels, so that the text, wherever the control
// aligns it, falls on the same fraction of a pixel as in the window and is drawn with the same
// pixels.
Ink GrownInk(QWidget* control, QSize room, qreal ratio, const QColor& behind) {
    const QRect placed = control->geometry();
    const QRect grown = placed.adjusted(-room.width(), -room.height(), room.width(), room.height());
    const QPoint moved(2 * room.width(), 2 * room.height());
    const QPoint end = (grown.bottomRight() + QPoint(1, 1) + moved) * ratio;
    const auto draw = [&] {
        QImage picture(end.x() + 1, end.y() + 1, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(behind);
        control->render(&picture, grown.topLeft() + moved);
        return picture;
    };
    const QString text = TextOf(control);
    control->setGeometry(grown);
    const QImage drawn = draw();
    SetTextOf(control, QString());
    const QImage without = draw();
    SetTextOf(control, text);
    control->setGeometry(placed);
    Ink ink = InkBetween(drawn, without);
    ink.box.translate(-(QPointF(moved) * ratio).toPoint());
    return ink;
}

// The control's text where nothing clips it: the control drawn on its own, three and five times
// its size. A text moves with the edge that it is aligned to as its control grows, and stays put
// where it is centred, so the two growths tell where it lies in the window. Empty where the two
// differ in more than their place, which no alignment explains.
std::optional<Ink> UnclippedInk(QWidget* control, qreal ratio, const QColor& behind) {
    // Multiples of eight logical pixels are whole device pixels at any scale in eighths.
    const auto upToEights = [](int length) { return (length + 7) / 8 * 8; };
    const QSize room(upToEights(control->width()), upToEights(control->height()));
    const Ink near = GrownInk(control, room, ratio, behind);
    Ink far = GrownInk(control, 2 * room, ratio, behind);
    if (far.mask != near.mask) {
        return std::nullopt;
    }
    far.box.translate(2 * (near.box.topLeft() - far.box.topLeft()));
    return far;
}

}  // namespace

void OrvelWindowTest::everyWordShowsWhole_data() {
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("pastTheTarget");
    QTest::newRow("compact") << false << false;
    QTest::newRow("expanded") << true << false;
    // STOP, the countdown line's "+" and the alert's colours, RESET greyed.
    QTest::newRow("past the target") << true << true;
}

// Every text that the view shows is on screen whole, at the scale the test runs at: the pixels of
// each control's text in the window are those of the same text drawn where nothing clips it, in
// the same place, and no control lies in front of it. The fonts' metrics cannot tell: the glyphs
// are drawn at the screen's scale, where they may run wider than the logical widths that the
// layout adds up.
void OrvelWindowTest::everyWordShowsWhole() {
    QFETCH(bool, expanded);
    QFETCH(bool, pastTheTarget);
    if (pastTheTarget) {
        StartTowardsNoDuration();
        AdvanceAndTick(1);
    } else if (expanded) {
        Click("Piu");
    }
    QCOMPARE(window->Fields().WindowHeight,
             expanded ? orvel::kExpandedHeightTwips : orvel::kCompactHeightTwips);
    // A focus frame is no part of a text.
    if (QWidget* focus = window->focusWidget()) {
        focus->clearFocus();
    }
    const qreal ratio = window->devicePixelRatio();
    QVERIFY2(qFuzzyCompare(8 * ratio, std::round(8 * ratio)),
             qPrintable(QStringLiteral("%1 is no whole number of eighths").arg(ratio)));
    const QImage shown = window->grab().toImage();
    // The screen holds what the window draws once the view's new height has reached it through
    // the event loop.
    QVERIFY(QTest::qWaitFor([this, &shown] { return OnScreen() == shown; }));

    QStringList cut;
    const QObjectList stacking = window->children();
    for (const orvel::ControlSpec& entry : orvel::Controls()) {
        if (entry.kind == orvel::ControlKind::Shape ||
            !orvel::ShownInView(entry, window->Fields().WindowHeight)) {
            continue;
        }
        QWidget* control = Control(std::string(entry.name).c_str());
        const QString name = control->objectName();
        const QImage without = WithoutText(window.get(), control);
        const Ink onScreen = InkBetween(shown, without);
        const QColor behind = without.pixelColor(DevicePixels(control->geometry(), ratio).center());
        const std::optional<Ink> whole = UnclippedInk(control, ratio, behind);
        if (!whole) {
            cut << QStringLiteral("%1 draws its text otherwise with more room").arg(name);
            continue;
        }
        if (whole->pixels == 0) {
            cut << QStringLiteral("%1 draws no text").arg(name);
        }
        if (onScreen.mask != whole->mask || onScreen.box != whole->box) {
            cut << QStringLiteral("%1 shows %2 of its %3 pixels")
                       .arg(name)
                       .arg(onScreen.pixels)
                       .arg(whole->pixels);
        }
        for (qsizetype above = stacking.indexOf(control) + 1; above < stacking.size(); ++above) {
            const auto* other = qobject_cast<const QWidget*>(stacking[above]);
            if (other != nullptr && other->isVisible() &&
                DevicePixels(other->geometry(), ratio).intersects(whole->box)) {
                cut << QStringLiteral("%1 lies over %2").arg(other->objectName(), name);
            }
        }
    }
    QVERIFY2(
        cut.isEmpty(),
        qPrintable(QStringLiteral("at %1: %2").arg(ratio).arg(cut.join(QStringLiteral("; ")))));
    // Drawing the controls apart left the window as it was.
    QCOMPARE(window->grab().toImage(), shown);
}

void OrvelWindowTest::bigDigitsFitTheirLabel() {
    auto* tempo = Control<QLabel>("Tempo");
    const QRect ink = QFontMetrics(tempo->font()).boundingRect(QStringLiteral("00:00"));
    QVERIFY2(ink.width() <= tempo->width(), qPrintable(QString::number(ink.width())));
    QVERIFY2(QFontMetrics(tempo->font()).height() <= tempo->height(),
             qPrintable(QString::number(QFontMetrics(tempo->font()).height())));
}

void OrvelWindowTest::tabOrder() {
    QCOMPARE(TabStops(orvel::testing::kExpandedTabOrder.front(), false),
             Names(orvel::testing::kExpandedTabOrder));
    for (const char* never : {"Tempo", "CountDown", "Label1", "Label2"}) {
        QCOMPARE(Control(never)->focusPolicy(), Qt::NoFocus);
    }
}

// Nothing on screen can change while the count is stopped, whatever the user does meanwhile.
void OrvelWindowTest::noTickWhileStopped() {
    QVERIFY(!window->Timer1().isActive());
    Click("AddMin");
    Click("DecMin");
    Click("Piu");
    auto* durata = Control<QLineEdit>("Durata");
    durata->selectAll();
    QTest::keyClicks(durata, QStringLiteral("3"));
    QVERIFY(!window->Timer1().isActive());
    Click("StartStop");
    QVERIFY(window->Timer1().isActive());
    Click("StartStop");
    QVERIFY(!window->Timer1().isActive());
    Click("Reset");
    QVERIFY(!window->Timer1().isActive());
}

// Each tick that Timer1 asks for counts a new second, just after it begins; a tick held for
// seconds counts them all and the next finds the second's start again.
void OrvelWindowTest::oneTickASecondWhileCounting() {
    using namespace std::chrono_literals;
    MoveClock(700ms);
    Click("StartStop");
    QVERIFY(window->Timer1().isSingleShot());
    QCOMPARE(window->Timer1().timerType(), Qt::PreciseTimer);
    // 300 ms to the second, and the margin after it rounded up to a whole millisecond.
    QCOMPARE(window->Timer1().interval(), 301);
    for (int second = 1; second <= 10; ++second) {
        RunTimer1();
        QCOMPARE(Tempo(), QStringLiteral("00:%1").arg(second, 2, 10, QLatin1Char('0')));
    }
    QCOMPARE(window->Timer1().interval(), 1000);

    MoveClock(3500ms);
    window->Timer1Timer();
    QCOMPARE(Tempo(), QStringLiteral("00:13"));
    RunTimer1();
    QCOMPARE(Tempo(), QStringLiteral("00:14"));
    QCOMPARE(window->Timer1().interval(), 1000);
    // A minute more while counting leaves the next tick where it was.
    Click("AddMin");
    QCOMPARE(window->Timer1().interval(), 1000);
    RunTimer1();
    QCOMPARE(Tempo(), QStringLiteral("01:15"));
}

void OrvelWindowTest::startStopClick() {
    Click("StartStop");
    QCOMPARE(Control<QPushButton>("StartStop")->text(), QStringLiteral("STOP"));
    QVERIFY(!Control("Reset")->isEnabled());
    QCOMPARE(window->Fields().CheckStartStopValue, 1);
    QCOMPARE(window->Fields().OrarioConfrontoText, std::string("10.00.00"));
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("00:00"));
    AdvanceAndTick(1);
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("00:01"));
    QCOMPARE(Control<QLabel>("CountDown")->text(), QStringLiteral("-24:59"));
    QCOMPARE(window->Fields().OrvelCompletoText, std::string("0.00.01"));
    Click("StartStop");
    QCOMPARE(Control<QPushButton>("StartStop")->text(), QStringLiteral("START"));
    QVERIFY(Control("Reset")->isEnabled());
}

void OrvelWindowTest::resetClick() {
    Click("StartStop");
    AdvanceAndTick(42);
    Click("StartStop");
    Click("Reset");
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("00:00"));
    QCOMPARE(Control<QLabel>("CountDown")->text(), QStringLiteral("-25:00"));
    QCOMPARE(window->Fields().OrvelCompletoText, std::string("0.00.00"));
    QCOMPARE(PixelAt({4, 27}), QColor(214, 211, 206));
}

void OrvelWindowTest::minuteButtons() {
    Click("AddMin");
    Click("AddMin");
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("02:00"));
    QCOMPARE(Control<QLabel>("CountDown")->text(), QStringLiteral("-23:00"));
    Click("DecMin");
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("01:00"));
    QCOMPARE(Control<QLabel>("CountDown")->text(), QStringLiteral("-24:00"));
}

void OrvelWindowTest::typedDuration_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("countDown");
    for (const orvel::testing::TypingCase& row : orvel::testing::kTypedDurations) {
        QTest::newRow(row.name) << QString::fromLatin1(row.typed) << QString::fromLatin1(row.kept)
                                << QString::fromLatin1(row.countDown);
    }
}

void OrvelWindowTest::typedDuration() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, countDown);
    Click("Piu");
    auto* durata = Control<QLineEdit>("Durata");
    durata->setFocus();
    durata->selectAll();
    QTest::keyClicks(durata, typed);
    QCOMPARE(durata->text(), kept);
    QCOMPARE(Control<QLabel>("CountDown")->text(), countDown);
    QCOMPARE(window->Fields().DurataText, kept.toStdString());
}

void OrvelWindowTest::viewToggleHeights() {
    // The outer size, frame included: 2265 x 2050 twips, then 2900 high.
    QCOMPARE(window->frameGeometry().size(), QSize(151, 137));
    Click("Piu");
    QCOMPARE(window->frameGeometry().size(), QSize(151, 193));
    QCOMPARE(Control<QPushButton>("Piu")->text(), QStringLiteral("5"));
    Click("Piu");
    QCOMPARE(window->frameGeometry().size(), QSize(151, 137));
    QCOMPARE(Control<QPushButton>("Piu")->text(), QStringLiteral("6"));
    QCOMPARE(window->minimumSize(), window->maximumSize());
}

// The compact view hides the duration field and the beep switch, so Tab from START never reaches
// them below the bottom edge, where a digit or a space would silently change the target or the
// beep; the expanded view shows them and takes them into the Tab order.
void OrvelWindowTest::eachViewShowsOnlyItsOwnControls() {
    const QStringList expandedOnly{"Label1", "Durata", "Label2", "Avvisa"};
    for (const QString& name : expandedOnly) {
        QVERIFY2(!Control(name.toLatin1().constData())->isVisible(), qPrintable(name));
    }
    QCOMPARE(TabStops(orvel::testing::kCompactTabOrder.front(), true),
             Names(orvel::testing::kCompactTabOrder));
    Click("Piu");
    for (const QString& name : expandedOnly) {
        QWidget* widget = Control(name.toLatin1().constData());
        QVERIFY2(widget->isVisible(), qPrintable(name));
        QVERIFY2(window->rect().contains(widget->geometry()), qPrintable(name));
    }
    QCOMPARE(TabStops(orvel::testing::kExpandedTabOrder.front(), true),
             Names(orvel::testing::kExpandedTabOrder));
    Click("Piu");
    QVERIFY(!Control("Durata")->isVisible());
}

namespace {

// The key as Qt reports it: "+" is Qt::Key_Plus whichever key made it, with the modifiers that
// were held.
std::pair<Qt::Key, Qt::KeyboardModifiers> QtKey(orvel::testing::Keystroke key) {
    using enum orvel::testing::Keystroke;
    switch (key) {
        case Return:
            return {Qt::Key_Return, Qt::NoModifier};
        case KeypadEnter:
            return {Qt::Key_Enter, Qt::KeypadModifier};
        case Space:
            return {Qt::Key_Space, Qt::NoModifier};
        case Plus:
            return {Qt::Key_Plus, Qt::NoModifier};
        case ShiftedPlus:
            return {Qt::Key_Plus, Qt::ShiftModifier};
        case KeypadPlus:
            return {Qt::Key_Plus, Qt::KeypadModifier};
        case Digit:
            break;
    }
    return {Qt::Key_7, Qt::NoModifier};
}

}  // namespace

void OrvelWindowTest::keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("startStop");
    for (const orvel::testing::KeyCase& row : orvel::testing::kKeys) {
        const auto [key, modifiers] = QtKey(row.key);
        QTest::newRow(row.name) << QString::fromLatin1(row.focus) << int(key) << int(modifiers)
                                << QString::fromLatin1(row.tempo)
                                << QString::fromLatin1(row.startStop);
    }
}

// Return and Enter press the focused button as Space does; "+" and "-" press the minute buttons
// wherever the focus is but in the duration field; nothing else acts.
void OrvelWindowTest::keys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, tempo);
    QFETCH(QString, startStop);
    Click("Piu");
    QWidget* target = Control(focus.toLatin1().constData());
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Control<QLabel>("Tempo")->text(), tempo);
    QCOMPARE(Control<QPushButton>("StartStop")->text(), startStop);
    QCOMPARE(Control<QCheckBox>("Avvisa")->isChecked(), true);
}

// The digits take no focus; after a click on them, typing reaches nothing that cannot be seen and
// changes neither the duration nor the beep.
void OrvelWindowTest::aClickOnTheDigitsFocusesNothingHidden() {
    window->activateWindow();
    QTest::mouseClick(Control("Tempo"), Qt::LeftButton);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == nullptr || focus->isVisible());
    QTest::keyClicks(focus != nullptr ? focus : window.get(), QStringLiteral("7 -"));
    QCOMPARE(window->Fields().DurataText, std::string("25"));
    QCOMPARE(window->Fields().AvvisaValue, 1);
    QCOMPARE(Control<QLabel>("CountDown")->text(), QStringLiteral("-25:00"));
    QTest::keyClick(focus != nullptr ? focus : window.get(), Qt::Key_Plus);
    QCOMPARE(Control<QLabel>("Tempo")->text(), QStringLiteral("01:00"));
}

void OrvelWindowTest::coloursAtStartAndAfterTheFirstSecond() {
    QCOMPARE(PixelAt({146, 4}), QColor(212, 208, 200));
    QCOMPARE(PixelAt({4, 27}), QColor(214, 211, 206));
    QCOMPARE(PixelAt({4, 66}), QColor(192, 255, 255));
    Click("StartStop");
    AdvanceAndTick(1);
    QCOMPARE(PixelAt({4, 27}), QColor(255, 255, 205));
}

namespace {

// How far the text drawn on a shape stands out from the shape's fill, inside its outline.
double ContrastOnShape(const QImage& image, const char* shape) {
    const orvel::TwipsRect& twips = orvel::Control(shape).rect;
    const QRect box(orvel::TwipsToPixels(twips.left), orvel::TwipsToPixels(twips.top),
                    orvel::TwipsToPixels(twips.width), orvel::TwipsToPixels(twips.height));
    // Clear of the outline and its rounded corners.
    const QRect inside = box.adjusted(10, 3, -10, -3);
    std::vector<orvel::Rgb> patch;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            patch.push_back(orvel::ToRgb(image.pixelColor(x, y)));
        }
    }
    return orvel::testing::TextContrast(patch);
}

// What stands out too little: the digits on their frame, the countdown line on its band.
QString Unreadable(const QImage& image) {
    QStringList faults;
    for (const char* shape : {"Cornice", "Shape1"}) {
        if (const double contrast = ContrastOnShape(image, shape);
            contrast < orvel::kReadableContrast) {
            faults << QStringLiteral("%1 on %2").arg(contrast).arg(QLatin1String(shape));
        }
    }
    return faults.join(QStringLiteral(", "));
}

}  // namespace

void OrvelWindowTest::readableOnEveryDesktop_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("windowText");
    QTest::newRow("light") << QColor(212, 208, 200) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(53, 53, 53) << QColor(240, 240, 240);
    QTest::newRow("high contrast") << QColor(Qt::black) << QColor(Qt::white);
}

// The big digits at the start and the countdown line stand out from what lies behind them by
// WCAG's 4.5:1 whatever the desktop's window-text colour.
void OrvelWindowTest::readableOnEveryDesktop() {
    QFETCH(QColor, background);
    QFETCH(QColor, windowText);
    OpenWindow({background, windowText});
    const QString unreadable = Unreadable(window->grab().toImage());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    // The labels on the window's own background keep the desktop's pair of colours.
    QCOMPARE(PixelAt({146, 4}), background);
    QCOMPARE(Control("Label2")->palette().color(QPalette::WindowText), windowText);
}

// A dark style chosen while the timer runs: the window takes the desktop's new colours, and the
// digits and the countdown line stay readable, while the colours the logic set stay its own.
void OrvelWindowTest::followsTheDesktopsColoursAsTheyChange() {
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Window, DarkColours().activeBorder);
    dark.setColor(QPalette::WindowText, DarkColours().windowText);
    QApplication::setPalette(dark);
    // Each window hears of it through the event loop.
    QVERIFY(QTest::qWaitFor([this] { return PixelAt({146, 4}) == DarkColours().activeBorder; }));
    QCOMPARE(Control("Label2")->palette().color(QPalette::WindowText), DarkColours().windowText);
    // The frame's outline as well, which the frame keeps drawn from one paint to the next.
    QCOMPARE(PixelAt({0, 27}), DarkColours().windowText);
    const QString unreadable = Unreadable(window->grab().toImage());
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
    // White on the alert's red stands out by 4.0 only, but those are the logic's colours.
    StartTowardsNoDuration();
    AdvanceAndTick(1);
    AdvanceAndTick(1);
    QCOMPARE(PixelAt({4, 27}), QColor(255, 0, 0));
    QCOMPARE(Control("Tempo")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
}

// Which controls are painted, by name.
class PaintLog : public QObject {
  public:
    explicit PaintLog(QWidget* window) {
        for (QWidget* child : window->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    QSet<QString> painted;
    // What each paint covered, in the window's coordinates.
    QHash<QString, QRegion> regions;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched->objectName());
            regions[watched->objectName()] +=
                dynamic_cast<QPaintEvent*>(event)->region().translated(
                    dynamic_cast<QWidget*>(watched)->pos());
        }
        return false;
    }
};

void OrvelWindowTest::flashingColours() {
    StartTowardsNoDuration();
    AdvanceAndTick(1);
    QCOMPARE(PixelAt({4, 27}), QColor(255, 255, 255));
    QCOMPARE(Control("Tempo")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The red frame goes on screen within its tick, before the tone that comes with it starts.
    PaintLog log(window.get());
    bool redBeforeTheTone = false;
    host->onBeep = [&] { redBeforeTheTone = log.painted.contains(QStringLiteral("Cornice")); };
    AdvanceAndTick(1);
    QVERIFY(redBeforeTheTone);
    QVERIFY(log.painted.contains(QStringLiteral("Cornice")));
    QVERIFY(log.painted.contains(QStringLiteral("Tempo")));
    QCOMPARE(PixelAt({4, 27}), QColor(255, 0, 0));
    QCOMPARE(Control("Tempo")->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QCOMPARE(host->beeps.size(), std::size_t{1});
}

void OrvelWindowTest::beepSwitchReachesTheLogic() {
    Click("Piu");
    QTest::mouseClick(Control("Avvisa"), Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(window->Fields().AvvisaValue, 0);
    QTest::mouseClick(Control("Avvisa"), Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(window->Fields().AvvisaValue, 1);
}

// The digits and the countdown line, and the two shapes behind them, all within the tick that
// counts the second and nothing else: not the buttons of the row below, whose top row of pixels
// the countdown line's last one overlaps, nor the characters of the two lines that stay as they
// were. Nothing is left for the event loop to paint later, and a tick that counts nothing paints
// nothing.
void OrvelWindowTest::aCountedSecondIsPaintedWithinItsTick() {
    Click("StartStop");
    AdvanceAndTick(1);
    QCoreApplication::processEvents();
    PaintLog log(window.get());

    // "00:01" to "00:02", and "-24:59" to "-24:58": the last digit of each.
    AdvanceAndTick(1);
    const QSet<QString> painted = log.painted;
    QCOMPARE(painted, (QSet<QString>{QStringLiteral("Cornice"), QStringLiteral("Tempo"),
                                     QStringLiteral("Shape1"), QStringLiteral("CountDown")}));
    for (const char* line : {"Tempo", "CountDown"}) {
        const QRect place = Control(line)->geometry();
        const QRect repainted = log.regions.value(QLatin1String(line)).boundingRect();
        const QFontMetrics metrics(Control(line)->font());
        const int lastDigit = metrics.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(repainted.left() > place.center().x() && repainted.width() < 3 * lastDigit,
                 qPrintable(QStringLiteral("%1 repainted %2,%3 %4 wide of its %5,%6 %7")
                                .arg(QLatin1String(line))
                                .arg(repainted.x())
                                .arg(repainted.y())
                                .arg(repainted.width())
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())));
    }
    QCoreApplication::processEvents();
    QCOMPARE(log.painted, painted);

    log.painted.clear();
    window->Timer1Timer();
    QCoreApplication::processEvents();
    QCOMPARE(log.painted, QSet<QString>{});
}

// Events of one type that reach a widget.
class EventCount : public QObject {
  public:
    EventCount(QWidget* widget, QEvent::Type type) : type_(type) {
        widget->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count += event->type() == type_ ? 1 : 0;
        return false;
    }

  private:
    QEvent::Type type_;
};

// The lines of the time keep their places when their text changes: a counted second asks for no
// new layout of the window, which would wake the event loop a second time.
void OrvelWindowTest::aCountedSecondAsksForNoLayout() {
    Click("StartStop");
    AdvanceAndTick(1);
    QCoreApplication::processEvents();
    EventCount layouts(window.get(), QEvent::LayoutRequest);

    // "00:01" to "00:02", then across a minute and the tens of minutes.
    AdvanceAndTick(1);
    AdvanceAndTick(58);
    AdvanceAndTick(540);
    QCoreApplication::processEvents();
    QCOMPARE(window->Fields().TempoCaption, std::string("10:00"));
    QCOMPARE(layouts.count, 0);
}

void OrvelWindowTest::aCountedSecondLeavesWhatAWholePaintGives_data() {
    QTest::addColumn<int>("minutes");
    // Counted at once, then one at a time.
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("seconds");
    QTest::newRow("stopped") << 25 << 0 << 0;
    QTest::newRow("counting") << 25 << 0 << 1;
    // Through 00:09 to 00:10 and 00:59 to 01:00.
    QTest::newRow("a minute on") << 25 << 0 << 61;
    // Every digit at once.
    QTest::newRow("ten minutes on") << 25 << 598 << 3;
    // The countdown line's sign, from "-" through " " to "+", and the alert's colours.
    QTest::newRow("the target passed") << 1 << 58 << 4;
    QTest::newRow("flashing white") << 0 << 0 << 1;
    QTest::newRow("flashing red") << 0 << 0 << 2;
}

// What the repaints of the counted seconds leave on screen, part by part, is what painting the
// whole window again gives.
void OrvelWindowTest::aCountedSecondLeavesWhatAWholePaintGives() {
    QFETCH(int, minutes);
    QFETCH(int, skipped);
    QFETCH(int, seconds);
    if (minutes != 25) {
        Click("Piu");
        auto* durata = Control<QLineEdit>("Durata");
        durata->selectAll();
        QTest::keyClicks(durata, QString::number(minutes));
    }
    if (seconds > 0) {
        Click("StartStop");
    }
    if (skipped > 0) {
        AdvanceAndTick(skipped);
    }
    QStringList differ;
    for (int second = 0; second < seconds; ++second) {
        AdvanceAndTick(1);
        if (OnScreen() != window->grab().toImage()) {
            differ << QStringLiteral("%1 %2").arg(Tempo(), Control<QLabel>("CountDown")->text());
        }
    }
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("at scale %1, after %2")
                                              .arg(window->devicePixelRatio())
                                              .arg(differ.join(QStringLiteral(", ")))));
    QCOMPARE(OnScreen(), window->grab().toImage());
}

namespace {

QStringList displayReports;

void KeepDisplayReports(QtMsgType /*type*/, const QMessageLogContext& context,
                        const QString& message) {
    if (QLatin1String(context.category) == QLatin1String("orvel.display")) {
        displayReports << message;
    }
}

}  // namespace

void OrvelWindowTest::reportsHowLateTheDigitsChange() {
    using namespace std::chrono_literals;
    window->LayTicksOn([] { return 997ms; });
    displayReports.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepDisplayReports);
    Click("StartStop");
    // Off unless asked for.
    AdvanceAndTick(1);
    QLoggingCategory::setFilterRules(QStringLiteral("orvel.display.debug=true"));
    AdvanceAndTick(1);
    // A tick that counts no second changes nothing to report.
    window->Timer1Timer();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
    QCOMPARE(displayReports, QStringList{QStringLiteral("Tempo 00:02 3.000 ms after its second")});
}

QTEST_MAIN(OrvelWindowTest)
#include "orvel_window_test.moc"
