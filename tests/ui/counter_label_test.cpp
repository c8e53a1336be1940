// The labels that repaint only the characters that change: what reaches the screen must be
// exactly what a plain QLabel drawn afresh with the new caption shows.

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>

#include "control_table.h"
#include "counter_label.h"
#include "fonts.h"
#include "placed_text.h"

namespace {

// Records the area of each paint event of the label it watches.
class PaintedArea : public QObject {
  public:
    explicit PaintedArea(QWidget* watched) { watched->installEventFilter(this); }
    QRegion area;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

}  // namespace

class CounterLabelTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { orvel::LoadFallbackFonts(); }
    void init();
    void cleanup() { window.reset(); }
    void repaintsOnlyTheChangedCharacters();
    void measuresACaptionSetWhileHidden();
    void looksDrawnAfresh_data();
    void looksDrawnAfresh();
    void measuresInANewFont();
    void drawsInANewColour();
    void keepsItsFrame();
    void redrawsKernedTextWhole();
    void drawsCharactersNotText_data();
    void drawsCharactersNotText();
    void placesTextAsQtDoes_data();
    void placesTextAsQtDoes();

  private:
    template <class Label = orvel::CounterLabel>
    Label* MakeLabel(QPoint at, const orvel::FontSpec& font, const QString& text);
    // What the window holds on screen, taken from its backing store rather than drawn again.
    QImage OnScreen(const QWidget* label) const;

    std::unique_ptr<QWidget> window;
};

void CounterLabelTest::init() {
    window = std::make_unique<QWidget>();
    window->resize(320, 140);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

template <class Label>
Label* CounterLabelTest::MakeLabel(QPoint at, const orvel::FontSpec& font, const QString& text) {
    auto* label = new Label(window.get());
    label->setFont(orvel::FontFor(font));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(QRect(at, QSize(145, 56)));
    label->setContentsMargins(0, 1, 0, 1);
    label->setText(text);
    return label;
}

QImage CounterLabelTest::OnScreen(const QWidget* label) const {
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    return whole.copy(label->geometry());
}

void CounterLabelTest::repaintsOnlyTheChangedCharacters() {
    orvel::CounterLabel* label = MakeLabel({0, 0}, orvel::Control("Tempo").font, "00:00");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    label->repaint(label->SetCaption(QStringLiteral("00:01")));

    const QRegion stale = label->SetCaption(QStringLiteral("00:02"));
    PaintedArea painted(label);
    label->repaint(stale);
    QCoreApplication::processEvents();
    QCOMPARE(label->text(), QStringLiteral("00:02"));
    const QRect area = painted.area.boundingRect();
    QVERIFY2(!area.isEmpty(), "nothing was repainted");
    QVERIFY2(area.left() > label->width() / 2, qPrintable(QString::number(area.left())));
    QVERIFY2(area.width() < label->width() / 4, qPrintable(QString::number(area.width())));
    // The digit's ink, not the label's height.
    QVERIFY2(area.height() < label->height() * 3 / 4, qPrintable(QString::number(area.height())));
}

// A caption set before the window shows is measured by the next one, which still repaints only
// what changed and leaves the label looking as if drawn afresh.
void CounterLabelTest::measuresACaptionSetWhileHidden() {
    const orvel::FontSpec& font = orvel::Control("Tempo").font;
    orvel::CounterLabel* changed = MakeLabel({0, 0}, font, "00:00");
    QLabel* fresh = MakeLabel<QLabel>({0, 70}, font, "00:02");
    QVERIFY(changed->SetCaption(QStringLiteral("00:01")).isEmpty());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    const QRegion stale = changed->SetCaption(QStringLiteral("00:02"));
    QVERIFY2(!stale.isEmpty(), "nothing to repaint");
    QVERIFY2(stale.boundingRect().left() > changed->width() / 2,
             qPrintable(QString::number(stale.boundingRect().left())));
    changed->repaint(stale);
    QCOMPARE(OnScreen(changed), OnScreen(fresh));
}

void CounterLabelTest::looksDrawnAfresh_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("last digit") << "Tempo"
                                << "00:01"
                                << "00:02";
    QTest::newRow("a new minute") << "Tempo"
                                  << "00:59"
                                  << "01:00";
    QTest::newRow("every digit") << "Tempo"
                                 << "09:59"
                                 << "10:00";
    QTest::newRow("a one") << "Tempo"
                           << "00:00"
                           << "11:11";
    QTest::newRow("countdown") << "CountDown"
                               << "-24:59"
                               << "-24:58";
    QTest::newRow("countdown reaches zero") << "CountDown"
                                            << "-00:01"
                                            << " 00:00";
    QTest::newRow("countdown past the target") << "CountDown"
                                               << " 00:00"
                                               << "+00:01";
    QTest::newRow("a longer caption") << "Tempo"
                                      << "59:59"
                                      << "100:00";
    // Letters that kern stand closer than their advances put them.
    QTest::newRow("kerned letters") << "Tempo"
                                    << "AVAV"
                                    << "VAVA";
}

void CounterLabelTest::looksDrawnAfresh() {
    QFETCH(QString, control);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const orvel::FontSpec& font = orvel::Control(control.toStdString()).font;
    orvel::CounterLabel* changed = MakeLabel({0, 0}, font, to);
    QLabel* fresh = MakeLabel<QLabel>({0, 70}, font, to);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    // The first caption that a shown label is given finds where its text stands; the next one is
    // repainted by what that place tells.
    changed->repaint(changed->SetCaption(from));
    changed->repaint(changed->SetCaption(to));
    QCoreApplication::processEvents();
    QCOMPARE(OnScreen(changed), OnScreen(fresh));
}

// The characters' advances are remembered: a new font must not be measured by the old one's.
void CounterLabelTest::measuresInANewFont() {
    const orvel::FontSpec& small = orvel::Control("CountDown").font;
    const orvel::FontSpec& big = orvel::Control("Tempo").font;
    orvel::CounterLabel* changed = MakeLabel({0, 0}, small, "00:01");
    QLabel* fresh = MakeLabel<QLabel>({0, 70}, big, "00:01");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    changed->repaint(changed->SetCaption(QStringLiteral("00:02")));

    changed->setFont(orvel::FontFor(big));
    QCoreApplication::processEvents();
    // The same characters as before the change, so that only their remembered advances differ.
    changed->repaint(changed->SetCaption(QStringLiteral("00:01")));
    QCoreApplication::processEvents();
    QCOMPARE(OnScreen(changed), OnScreen(fresh));
}

// The alert turns the digits white and red every second: an image kept for one colour must not
// stand in for another.
void CounterLabelTest::keepsItsFrame() {
    const orvel::FontSpec& font = orvel::Control("CountDown").font;
    auto* changed = MakeLabel({0, 0}, font, "00:00");
    auto* fresh = MakeLabel<QLabel>({0, 70}, font, "00:00");
    for (QLabel* label : {static_cast<QLabel*>(changed), fresh}) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    changed->repaint(changed->SetCaption(QStringLiteral("00:01")));
    changed->repaint(changed->SetCaption(QStringLiteral("00:00")));
    changed->repaint();
    QCOMPARE(OnScreen(changed), OnScreen(fresh));
}

// A pair that kerns moves every character after it, changed or not: the characters do not stand
// where their advances put them.
void CounterLabelTest::redrawsKernedTextWhole() {
    QFont font(QStringLiteral("DejaVu Sans"), 32, QFont::Bold);
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(QStringLiteral("AV")) ==
        metrics.horizontalAdvance(QLatin1Char('A')) + metrics.horizontalAdvance(QLatin1Char('V'))) {
        QSKIP("this font does not kern A and V");
    }
    auto* changed = new orvel::CounterLabel(window.get());
    auto* fresh = new QLabel(window.get());
    for (QLabel* label : {static_cast<QLabel*>(changed), fresh}) {
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(0, 1, 0, 1);
    }
    changed->setGeometry(0, 0, 145, 56);
    fresh->setGeometry(0, 70, 145, 56);
    changed->setText(QStringLiteral("AAA"));
    fresh->setText(QStringLiteral("AVA"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    changed->repaint(changed->SetCaption(QStringLiteral("AVA")));
    QCOMPARE(OnScreen(changed), OnScreen(fresh));
}

void CounterLabelTest::drawsInANewColour() {
    const orvel::FontSpec& font = orvel::Control("Tempo").font;
    orvel::CounterLabel* changed = MakeLabel({0, 0}, font, "00:01");
    QLabel* fresh = MakeLabel<QLabel>({0, 70}, font, "00:02");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    changed->repaint(changed->SetCaption(QStringLiteral("00:02")));

    for (const QColor colour : {QColor(Qt::red), QColor(Qt::white)}) {
        for (QLabel* label : {static_cast<QLabel*>(changed), fresh}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour);
            label->setPalette(palette);
            label->repaint();
        }
        QCOMPARE(OnScreen(changed), OnScreen(fresh));
    }
}

// Copying the characters' images is what spares the second's repaint the text's layout and
// rasterisation; a label that quietly went back to drawing text would still look right.
void CounterLabelTest::drawsCharactersNotText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("digits") << "Tempo"
                            << "00:01"
                            << "00:02";
    QTest::newRow("a longer caption") << "Tempo"
                                      << "59:59"
                                      << "100:00";
    QTest::newRow("countdown") << "CountDown"
                               << " 00:00"
                               << "+00:01";
}

void CounterLabelTest::drawsCharactersNotText() {
    QFETCH(QString, control);
    QFETCH(QString, from);
    QFETCH(QString, to);
    orvel::CounterLabel* label =
        MakeLabel({0, 0}, orvel::Control(control.toStdString()).font, from);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    label->repaint(label->SetCaption(to));
    QVERIFY2(!orvel::FindPlacedText(*label), "the caption was drawn as text");
}

void CounterLabelTest::placesTextAsQtDoes_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");
    QTest::newRow("centred") << int(Qt::AlignCenter) << "00:01";
    QTest::newRow("left, top") << int(Qt::AlignLeft | Qt::AlignTop) << "-24:59";
    QTest::newRow("right, bottom") << int(Qt::AlignRight | Qt::AlignBottom) << "+1";
}

// Text drawn at the place found, in the label's font and colour, must give the label's pixels.
void CounterLabelTest::placesTextAsQtDoes() {
    QFETCH(int, alignment);
    QFETCH(QString, text);
    QLabel* label = MakeLabel<QLabel>({0, 0}, orvel::Control("Tempo").font, text);
    label->setAlignment(Qt::Alignment(alignment));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const std::optional<orvel::PlacedText> placed = orvel::FindPlacedText(*label);
    QVERIFY(placed);
    QCOMPARE(placed->text, text);
    QCOMPARE(placed->colour, label->palette().color(QPalette::WindowText));
    QImage redrawn(label->size(), QImage::Format_RGB32);
    redrawn.fill(window->palette().color(QPalette::Window));
    QPainter painter(&redrawn);
    painter.setFont(label->font());
    painter.setPen(placed->colour);
    painter.drawText(placed->pen, text);
    painter.end();
    QCOMPARE(OnScreen(label).convertToFormat(QImage::Format_RGB32), redrawn);
}

QTEST_MAIN(CounterLabelTest)
#include "counter_label_test.moc"
