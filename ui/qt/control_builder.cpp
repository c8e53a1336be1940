#include "control_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accessible_names.h"
#include "control_table.h"
#include "focus_rules.h"
#include "fonts.h"
#include "label_fit.h"
#include "orvel_form.h"
#include "piu_button.h"
#include "qt_text.h"
#include "readable_colour.h"
#include "rounded_shape.h"
#include "text_field.h"

namespace orvel {
namespace {

QRect ToPixels(const TwipsRect& rect) {
    return {TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
            TwipsToPixels(rect.height)};
}

// The colour the table names for the control; an invalid one where the table names none, or
// where the logic sets it.
QColor Resolve(const ControlSpec& control, const ColourSpec& colour, const SystemColours& colours,
               Rgb logicsFill) {
    switch (colour.source) {
        case ColourSource::Fixed:
            return ToQColor(colour.fixed);
        case ColourSource::ActiveBorder:
            return colours.activeBorder;
        case ColourSource::WindowText:
            return ToQColor(WindowTextOn(control, ToRgb(colours.windowText), logicsFill));
        case ColourSource::None:
        case ColourSource::SetByLogic:
            break;
    }
    return {};
}

void PaintBackground(QWidget* widget, const QColor& color) {
    if (!color.isValid()) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void PaintText(QWidget* widget, const QColor& color) {
    if (!color.isValid()) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// Each widget takes its font before its text: a line edit lays its text out as soon as it is given
// one, and would otherwise do it once more in the application's font, which may be an alias that
// fontconfig has to resolve first.
QWidget* MakeWidget(const ControlSpec& control, QWidget* window) {
    const QString text = ToQString(control.text);
    const Qt::Alignment alignment = control.alignment == TextAlignment::Centre
                                        ? Qt::AlignCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter;
    const auto withFont = [&control](QWidget* widget) {
        // The others take the window's font.
        if (!control.font.family.empty()) {
            widget->setFont(FontFor(control.font));
        }
        return widget;
    };
    switch (control.kind) {
        case ControlKind::Shape:
            return new RoundedShape(window);
        case ControlKind::Label: {
            auto* label = new QLabel(window);
            withFont(label);
            label->setAlignment(alignment);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            return label;
        }
        case ControlKind::PushButton: {
            auto* button = control.font.symbolCharset ? new PiuButton(window, HasSymbolFont())
                                                      : new QPushButton(window);
            withFont(button);
            button->setText(text);
            button->setAutoDefault(false);
            // Filled first with the window's colour, which is all that shows under a button, the
            // button is opaque to Qt, which then leaves it out of the repaints of what lies
            // beneath it: the countdown line's last row of pixels is the first of the bottom
            // row's three buttons, and a counted second repaints the line.
            button->setBackgroundRole(QPalette::Window);
            button->setAutoFillBackground(true);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(window);
            withFont(box);
            box->setText(text);
            box->setChecked(control.checked);
            return box;
        }
        case ControlKind::TextField: {
            auto* field = new TextField(window);
            withFont(field);
            field->setAlignment(alignment);
            field->setText(text);
            return field;
        }
    }
    return nullptr;
}

void GrowToFitText(QLabel* label) {
    label->resize(FittedLabelWidth(label->width(), label->sizeHint().width(), label->x(),
                                   TwipsToPixels(kWindowWidthTwips)),
                  label->height());
}

}  // namespace

void BuildControls(QWidget* window) {
    for (const ControlSpec& control : Controls()) {
        QWidget* widget = MakeWidget(control, window);
        widget->setObjectName(ToQString(control.name));
        widget->setGeometry(ToPixels(control.rect));
        // Measuring a caption loads its font, which the first paint would otherwise do after the
        // window is on screen; a caption that the logic rewrites keeps its place in any case.
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr) {
            if (control.captionSetByLogic) {
                // Of a size of its own, the label asks the window for no new layout when its
                // caption changes: at each counted second that request would be posted to the
                // window, and the event loop woken through its own pipe to carry it out.
                label->setFixedSize(label->size());
            } else {
                GrowToFitText(label);
            }
        }
        const AccessibleTexts texts = AccessibleTextsFor(control, control.text);
        // A label without a name of its own is read as its text as it stands, which is the name
        // the rule gives it; one set here would stay the first caption for good.
        if (control.kind != ControlKind::Label) {
            widget->setAccessibleName(ToQString(texts.name));
        }
        widget->setAccessibleDescription(ToQString(texts.description));
        widget->setFocusPolicy(TakesFocus(control) ? Qt::StrongFocus : Qt::NoFocus);
    }
    QWidget* previous = nullptr;
    for (const ControlSpec* control : InTabOrder()) {
        if (!TakesFocus(*control)) {
            continue;
        }
        auto* widget = window->findChild<QWidget*>(ToQString(control->name));
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

void PaintControls(QWidget* window, const SystemColours& colours, Rgb logicsFill) {
    for (const ControlSpec& control : Controls()) {
        auto* widget = window->findChild<QWidget*>(ToQString(control.name));
        if (widget == nullptr) {
            continue;
        }
        const QColor background = Resolve(control, control.background, colours, logicsFill);
        if (auto* shape = qobject_cast<RoundedShape*>(widget)) {
            if (background.isValid()) {
                shape->SetFillColor(background);
            }
        } else {
            PaintBackground(widget, background);
        }
        PaintText(widget, Resolve(control, control.foreground, colours, logicsFill));
    }
}

}  // namespace orvel
