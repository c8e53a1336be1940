#include "orvel_window.h"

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
#include "control_builder.h"
#include "control_table.h"
#include "fonts.h"
#include "hidden_field.h"
#include "if_changed.h"
#include "key_rules.h"
#include "product.h"
#include "qt_text.h"
#include "rounded_shape.h"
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
void NameAfterCaption(QWidget* button, const char* name, const std::string& caption) {
    button->setAccessibleName(ToQString(AccessibleTextsFor(Control(name), caption).name));
}

}  // namespace

OrvelWindow::OrvelWindow(HostServices& host, const SystemColours& colours)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      fields_(ToRgb(colours.windowText)),
      form_(fields_, host) {
    setWindowTitle(ToQString(kWindowTitle));
    // Keeping on top must never take the focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette background = palette();
    background.setColor(QPalette::Window, colours.activeBorder);
    setPalette(background);
    setAutoFillBackground(true);
    setFont(FontFor(kFormFont));

    BuildControls(this, colours);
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
    orvelCompleto_ = Find<HiddenField>(this, "OrvelCompleto");
    orarioConfronto_ = Find<HiddenField>(this, "OrarioConfronto");
    checkStartStop_ = Find<QCheckBox>(this, "CheckStartStop");
    for (const ControlSpec& control : Controls()) {
        if (control.expandedViewOnly) {
            expandedOnly_.emplace_back(&control, Find<QWidget>(this, control.name));
        }
    }
    // The digits and the countdown line get a new text every second: a label whose size can
    // change would ask the window to lay it out again each time, for nothing, as it has no layout.
    for (QLabel* label : {tempo_, countDown_}) {
        label->setFixedSize(label->size());
    }
    ConnectEvents();

    form_.FormLoad();
    ShowFields();

    // Digits change p50 1.1 ms / p99 1.6 ms after their second with the ticks laid just after
    // the clock's seconds, against up to 50 ms where a timer runs from whenever it started.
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

template <class Handler>
void OrvelWindow::Run(Handler handler) {
    (form_.*handler)();
    ShowFields();
    // Any command may have started or stopped the count.
    ScheduleTimer1();
}

void OrvelWindow::ConnectEvents() {
    connect(startStop_, &QPushButton::clicked, this, [this] { Run(&OrvelForm::StartStopClick); });
    connect(reset_, &QPushButton::clicked, this, [this] { Run(&OrvelForm::ResetClick); });
    connect(addMin_, &QPushButton::clicked, this, [this] { Run(&OrvelForm::AddMinClick); });
    connect(decMin_, &QPushButton::clicked, this, [this] { Run(&OrvelForm::DecMinClick); });
    connect(piu_, &QPushButton::clicked, this, [this] { Run(&OrvelForm::PiuClick); });
    // Only the user's edits: a write of the duration by the logic has already run its check.
    connect(durata_, &QLineEdit::textEdited, this, [this](const QString& text) {
        fields_.DurataText = text.toStdString();
        // The field already shows what was typed; if the check replaces it, it must be rewritten.
        shown_->DurataText = fields_.DurataText;
        Run(&OrvelForm::DurataChange);
    });
    connect(avvisa_, &QCheckBox::toggled, this,
            [this](bool checked) { fields_.AvvisaValue = checked ? 1 : 0; });
}

void OrvelWindow::Timer1Timer() {
    form_.Timer1Timer();
    // Within a tick only a counted second changes the fields, and counting one always moves the
    // compared time on; whatever ran inside the tick's event pump has shown its own changes.
    if (!shown_ || fields_.OrarioConfrontoText != shown_->OrarioConfrontoText) {
        ShowFields();
    }
    ScheduleTimer1();
}

void OrvelWindow::ShowFields() {
    const bool all = !shown_.has_value();
    if (all) {
        shown_.emplace(fields_);
    }
    FormFields& shown = *shown_;
    IfChanged(all, shown.TempoCaption, fields_.TempoCaption, [this](const std::string& v) {
        tempo_->setText(ToQString(v));
        stale_ += tempo_->geometry();
        if (lcDisplay().isDebugEnabled() && untilNextSecond_) {
            qCDebug(lcDisplay, "Tempo %s %.3f ms after its second", v.c_str(),
                    std::chrono::duration<double, std::milli>(std::chrono::seconds(1) -
                                                              untilNextSecond_())
                        .count());
        }
    });
    IfChanged(all, shown.TempoForeColor, fields_.TempoForeColor, [this](Rgb v) {
        SetTextColour(tempo_, v);
        stale_ += tempo_->geometry();
    });
    IfChanged(all, shown.CorniceBackColor, fields_.CorniceBackColor, [this](Rgb v) {
        cornice_->SetFillColor(ToQColor(v));
        stale_ += cornice_->geometry();
    });
    IfChanged(all, shown.CountDownCaption, fields_.CountDownCaption, [this](const std::string& v) {
        countDown_->setText(ToQString(v));
        stale_ += countDown_->geometry();
    });
    IfChanged(all, shown.StartStopCaption, fields_.StartStopCaption, [this](const std::string& v) {
        startStop_->setText(ToQString(v));
        NameAfterCaption(startStop_, "StartStop", v);
    });
    IfChanged(all, shown.ResetEnabled, fields_.ResetEnabled,
              [this](bool v) { reset_->setEnabled(v); });
    IfChanged(all, shown.PiuCaption, fields_.PiuCaption, [this](const std::string& v) {
        piu_->setText(ToQString(v));
        NameAfterCaption(piu_, "Piu", v);
    });
    IfChanged(all, shown.DurataText, fields_.DurataText, [this](const std::string& v) {
        // Rewriting what the user has just typed would move the cursor.
        if (const QString text = ToQString(v); durata_->text() != text) {
            durata_->setText(text);
        }
    });
    IfChanged(all, shown.AvvisaValue, fields_.AvvisaValue,
              [this](int v) { avvisa_->setChecked(v == 1); });
    IfChanged(all, shown.OrvelCompletoText, fields_.OrvelCompletoText,
              [this](const std::string& v) { orvelCompleto_->setText(ToQString(v)); });
    IfChanged(all, shown.OrarioConfrontoText, fields_.OrarioConfrontoText,
              [this](const std::string& v) { orarioConfronto_->setText(ToQString(v)); });
    IfChanged(all, shown.CheckStartStopValue, fields_.CheckStartStopValue,
              [this](int v) { checkStartStop_->setChecked(v == 1); });
    if (all || shown.WindowWidth != fields_.WindowWidth ||
        shown.WindowHeight != fields_.WindowHeight) {
        shown.WindowWidth = fields_.WindowWidth;
        shown.WindowHeight = fields_.WindowHeight;
        // A control below the view's bottom edge is hidden rather than cut, and so also out of the
        // Tab order: nothing the user cannot see takes a key.
        for (const auto& [control, widget] : expandedOnly_) {
            widget->setVisible(ShownInView(*control, fields_.WindowHeight));
        }
        FitOuterSize();
    }
    // The counted second and the alert's colours are painted now rather than asked for: a repaint
    // left to the event loop would wake it once more each second, only to do this, and would come
    // after a tone that holds the loop.
    if (!stale_.isEmpty()) {
        repaint(stale_);
        stale_ = QRegion();
    }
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
}

void OrvelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager's frame may arrive after the first show; it moves the window when it does.
    FitOuterSize();
}

}  // namespace orvel
