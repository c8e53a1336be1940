#include "orvel_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QWindow>
#include <string_view>
#include <utility>

#include "accessible_names.h"
#include "alert_announcement.h"
#include "changed_text_rect.h"
#include "control_builder.h"
#include "control_table.h"
#include "focus_rules.h"
#include "fonts.h"
#include "if_changed.h"
#include "key_rules.h"
#include "product.h"
#include "qt_text.h"
#include "readable_colour.h"
#include "rounded_shape.h"
#include "screen_reader.h"
#include "tick_schedule.h"
#include "view_fit.h"

namespace orvel {
namespace {

// Off unless asked for (QT_LOGGING_RULES="orvel.display.debug=true").
Q_LOGGING_CATEGORY(lcDisplay, "orvel.display", QtInfoMsg)

template <class Widget>
Widget* Find(QWidget* window, std::string_view name) {
    auto* widget = window->findChild<Widget*>(ToQString(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(widget);
    return widget;
}

void SetTextColour(QWidget* widget, Rgb rgb) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ToQColor(rgb));
    widget->setPalette(palette);
}

// The buttons whose name follows the caption that the logic gives them.
void ShowCaption(QPushButton* button, const char* name, const std::string& caption) {
    SetCaptionAndName(button, ToQString(caption),
                      ToQString(AccessibleTextsFor(Control(name), caption).name));
}

}  // namespace

OrvelWindow::OrvelWindow(HostServices& host, const SystemColours& colours)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      colours_(colours),
      fields_(ToRgb(colours.windowText)),
      host_(host, [this] { ShowFields(); }),
      form_(fields_, host_) {
    setWindowTitle(ToQString(kWindowTitle));
    // Keeping on top must never take the focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setFont(FontFor(kFormFont));

    InstallScreenReaderObjects();
    BuildControls(this);
    cornice_ = Find<RoundedShape>(this, "Cornice");
    tempo_ = Find<QLabel>(this, "Tempo");
    countDown_ = Find<QLabel>(this, "CountDown");
    addMin_ = Find<QPushButton>(this, "AddMin");
    decMin_ = Find<QPushButton>(this, "DecMin");
    reset_ = Find<QPushButton>(this, "Reset");
    piu_ = Find<QPushButton>(this, "Piu");
    startStop_ = Find<QPushButton>(this, "StartStop");
    durata_ = Find<QLineEdit>(this, "Durata");
    avvisa_ = Find<QCheckBox>(this, "Avvisa");
    for (const ControlSpec& control : Controls()) {
        if (control.expandedViewOnly) {
            expandedOnly_.emplace_back(&control, Find<QWidget>(this, control.name));
        }
        if (TakesFocus(control)) {
            describedByTheTime_.push_back(Find<QWidget>(this, control.name));
        }
    }
    timeUpNotice_ = MakeTimeUpNotice(this);
    ConnectEvents();

    form_.FormLoad();
    PaintColours();
    ShowFields();

    // Precise, so that each tick comes where NextTickIn lays it, just after the clock's second: a
    // coarse timer may fire a twentieth of its interval away from it.
    timer1_.setTimerType(Qt::PreciseTimer);
    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, &OrvelWindow::Timer1Timer);
    ScheduleTimer1();
}

void OrvelWindow::LayTicksOn(std::function<std::chrono::nanoseconds()> untilNextSecond) {
    untilNextSecond_ = std::move(untilNextSecond);
    ScheduleTimer1();
}

void OrvelWindow::ScheduleTimer1() {
    // Without a clock that says where its seconds fall, any point of the 50 ms grid may be one.
    const std::chrono::nanoseconds untilNextSecond =
        untilNextSecond_ ? untilNextSecond_() : std::chrono::milliseconds(kTimer1IntervalMs);
    if (const auto wait = NextTickIn(fields_.CheckStartStopValue == 1, untilNextSecond)) {
        timer1_.start(*wait);
    } else {
        timer1_.stop();
    }
}

void OrvelWindow::Run(FormCommand command) {
    (form_.*command)();
    ShowFields();
    // Any command may have started or stopped the count.
    ScheduleTimer1();
}

void OrvelWindow::ConnectEvents() {
    for (const ControlSpec& control : Controls()) {
        const FormCommand command = CommandFor(control);
        if (command == nullptr) {
            continue;
        }
        if (control.kind == ControlKind::PushButton) {
            connect(Find<QPushButton>(this, control.name), &QPushButton::clicked, this,
                    [this, command] { Run(command); });
            continue;
        }
        // Only the user's edits: a write of the duration by the logic has already run its check.
        connect(durata_, &QLineEdit::textEdited, this, [this, command](const QString& text) {
            fields_.DurataText = text.toStdString();
            // The field already shows what was typed; if the check replaces it, it must be
            // rewritten.
            shown_->DurataText = fields_.DurataText;
            Run(command);
        });
    }
    connect(avvisa_, &QCheckBox::toggled, this,
            [this](bool checked) { fields_.AvvisaValue = checked ? 1 : 0; });
}

void OrvelWindow::Timer1Timer() {
    form_.Timer1Timer();
    ShowFields();
    ScheduleTimer1();
}

void OrvelWindow::ShowFields() {
    const bool all = !shown_.has_value();
    FormFields& shown = all ? shown_.emplace(fields_) : shown_.value();
    const AlertChange alert = AlertChangeBetween(shown, fields_);
    const bool timeChanged = all || shown.TempoCaption != fields_.TempoCaption ||
                             shown.CountDownCaption != fields_.CountDownCaption;
    ShowCounting(shown, all);
    ShowControls(shown, all);
    ShowView(shown, all);
    // The counted second and the alert's colours are painted now rather than asked for, so that the
    // red frame is on the screen as its tone starts. It also brings the digits to the screen sooner
    // at no cost in wakeups (bench/README.md, "Digits on screen after the second" and "Wakeups
    // while running").
    if (!stale_.isEmpty()) {
        repaint(stale_);
        stale_ = QRegion();
    }
    if (timeChanged) {
        ShowTimeOnDemand(all);
    }
    if (alert != AlertChange::None) {
        timeUpNotice_->setVisible(alert == AlertChange::Begins);
    }
}

void OrvelWindow::ShowTimeOnDemand(bool all) {
    const QString time = ToQString(TimeOnDemand(fields_.TempoCaption, fields_.CountDownCaption));
    for (QWidget* widget : describedByTheTime_) {
        SetAccessibleDescriptionQuietly(widget, time);
    }
    if (!all) {
        RestateFocus(focusWidget());
    }
}

void OrvelWindow::ShowCounting(FormFields& shown, bool all) {
    const auto caption = [this, all](QLabel* label) {
        return [this, all, label](const std::string& v) {
            const QString text = ToQString(v);
            const std::optional<QRect> changed =
                all ? std::nullopt : ChangedTextRect(*label, label->text(), text);
            // A new text asks for the whole label to be painted again; with its updates held off
            // the window repaints only the characters that changed (bench/README.md, "CPU while
            // running, against a 1 s timer"). The screen readers hear of it all the same.
            label->setAttribute(Qt::WA_UpdatesDisabled, changed.has_value());
            label->setText(text);
            label->setAttribute(Qt::WA_UpdatesDisabled, false);
            stale_ += changed.value_or(label->geometry());
        };
    };
    IfChanged(all, shown.TempoCaption, fields_.TempoCaption,
              [this, &caption](const std::string& v) {
                  caption(tempo_)(v);
                  ReportWhenTheDigitsChanged(v);
              });
    IfChanged(all, shown.CountDownCaption, fields_.CountDownCaption, caption(countDown_));
    IfChanged(all, shown.TempoForeColor, fields_.TempoForeColor, [this, all](Rgb) {
        tempoColourSetByLogic_ = tempoColourSetByLogic_ || !all;
        ShowTempoColour();
    });
    IfChanged(all, shown.CorniceBackColor, fields_.CorniceBackColor, [this](Rgb v) {
        cornice_->SetFillColor(ToQColor(v));
        stale_ += cornice_->geometry();
        ShowTempoColour();
    });
}

void OrvelWindow::ShowTempoColour() {
    const Rgb colour =
        tempoColourSetByLogic_
            ? fields_.TempoForeColor
            : WindowTextOn(Control("Tempo"), ToRgb(colours_.windowText), fields_.CorniceBackColor);
    if (tempo_->palette().color(QPalette::WindowText) != ToQColor(colour)) {
        SetTextColour(tempo_, colour);
        stale_ += tempo_->geometry();
    }
}

void OrvelWindow::PaintColours() {
    QPalette background = palette();
    background.setColor(QPalette::Window, colours_.activeBorder);
    setPalette(background);
    PaintControls(this, colours_, fields_.CorniceBackColor);
    ShowTempoColour();
}

bool OrvelWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange) {
        colours_ = SystemColours::FromPalette(QApplication::palette());
        PaintColours();
        update();
    }
    return handled;
}

void OrvelWindow::ReportWhenTheDigitsChanged(const std::string& tempo) {
    if (lcDisplay().isDebugEnabled() && untilNextSecond_) {
        qCDebug(
            lcDisplay, "Tempo %s %.3f ms after its second", tempo.c_str(),
            std::chrono::duration<double, std::milli>(std::chrono::seconds(1) - untilNextSecond_())
                .count());
    }
}

void OrvelWindow::ShowControls(FormFields& shown, bool all) {
    IfChanged(all, shown.StartStopCaption, fields_.StartStopCaption,
              [this](const std::string& v) { ShowCaption(startStop_, "StartStop", v); });
    IfChanged(all, shown.ResetEnabled, fields_.ResetEnabled,
              [this](bool v) { reset_->setEnabled(v); });
    IfChanged(all, shown.PiuCaption, fields_.PiuCaption,
              [this](const std::string& v) { ShowCaption(piu_, "Piu", v); });
    IfChanged(all, shown.DurataText, fields_.DurataText, [this](const std::string& v) {
        // Rewriting what the user has just typed would move the cursor.
        if (const QString text = ToQString(v); durata_->text() != text) {
            SetTextHeard(durata_, text);
        }
    });
    IfChanged(all, shown.AvvisaValue, fields_.AvvisaValue,
              [this](int v) { avvisa_->setChecked(v == 1); });
}

void OrvelWindow::ShowView(FormFields& shown, bool all) {
    if (!all && shown.WindowWidth == fields_.WindowWidth &&
        shown.WindowHeight == fields_.WindowHeight) {
        return;
    }
    shown.WindowWidth = fields_.WindowWidth;
    shown.WindowHeight = fields_.WindowHeight;
    // A control below the view's bottom edge is hidden rather than cut, and so also out of the
    // Tab order: nothing the user cannot see takes a key.
    for (const auto& [control, widget] : expandedOnly_) {
        const bool shownInView = ShownInView(*control, fields_.WindowHeight);
        const bool wasHidden = widget->isHidden();
        widget->setVisible(shownInView);
        if (shownInView && wasHidden) {
            RenewAfterShow(widget);
        }
    }
    FitOuterSize();
}

void OrvelWindow::FitOuterSize() {
    std::optional<FrameMargins> frame;
    if (isVisible() && windowHandle() != nullptr) {
        // No margins at all: no window manager says what it draws, or a compositor decorates the
        // window on its own.
        if (const QMargins margins = windowHandle()->frameMargins(); !margins.isNull()) {
            frame = FrameMargins{margins.left(), margins.top(), margins.right(), margins.bottom()};
        }
    }
    // Qt's pixels are those of 96 dots per inch; it scales them for the screen itself.
    const PixelSize size =
        ClientSizeFor(fields_.WindowWidth, fields_.WindowHeight, kLogicalDpi, frame);
    const QSize client(size.width, size.height);
    if (minimumSize() != client || maximumSize() != client) {
        setFixedSize(client);
    }
}

void OrvelWindow::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    Key key = Key::Other;
    if ((event->modifiers() & chords) == 0) {
        switch (event->key()) {
            case Qt::Key_Return:
                key = Key::Return;
                break;
            case Qt::Key_Enter:
                key = Key::KeypadEnter;
                break;
            case Qt::Key_Plus:
                key = Key::Plus;
                break;
            case Qt::Key_Minus:
                key = Key::Minus;
                break;
            default:
                break;
        }
    }
    QWidget* focus = focusWidget();
    auto* button = qobject_cast<QPushButton*>(focus);
    switch (ActionForKey(
        key, {.onPushButton = button != nullptr, .inDurationField = focus == durata_})) {
        case KeyAction::PressFocusedButton:
            button->click();
            break;
        case KeyAction::OneMinuteMore:
            addMin_->click();
            break;
        case KeyAction::OneMinuteLess:
            decMin_->click();
            break;
        case KeyAction::None:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void OrvelWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitOuterSize();
    // Never opened outside every screen, whatever placed it there.
    screenWatch_.LookSoon();
}

void OrvelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame may arrive after the first show; it moves the window when it does.
    FitOuterSize();
}

}  // namespace orvel
