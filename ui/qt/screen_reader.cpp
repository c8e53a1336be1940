#include "screen_reader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWidget>
#include <QtGlobal>

#include "alert_announcement.h"
#include "orvel_window.h"
#include "qt_text.h"
#include "text_field.h"

namespace orvel {
namespace {

// Qt 6.4's bridge sends the object itself where a name-change event carries the new name, so that
// Orca 43 speaks nothing when the focused button changes its caption; and it tells of a widget that
// is shown without telling that it is visible. Later bridges, as Qt 6.8's, do neither.
constexpr bool kBridgeLosesChanges = QT_VERSION < QT_VERSION_CHECK(6, 5, 0);

class TimeUpNotice final : public QWidget {
  public:
    explicit TimeUpNotice(QWidget* window) : QWidget(window) {}
};

// The window has the role of a frame, whose title a screen reader reads as the window's name;
// a plain widget's would be a filler's, without a title to read.
QAccessibleInterface* ObjectFor(const QString& /*className*/, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (dynamic_cast<TimeUpNotice*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    if (dynamic_cast<OrvelWindow*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (auto* field = dynamic_cast<TextField*>(widget)) {
        return MakeTextFieldObject(field);
    }
    return nullptr;
}

void Drop(QAccessibleEvent* /*event*/) {}

// The widget's next accessible object is a new one, with a path of its own on the bus: a reader
// that follows it meets it as it is now, as it would meet a widget just made.
void Renew(QWidget* widget) {
    if (QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(object));
    }
}

void AnnounceFocus(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void Unannounced(const std::function<void()>& change) {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Drop);
    change();
    QAccessible::installUpdateHandler(previous);
}

void InstallScreenReaderObjects() {
    static const bool installed = [] {
        QAccessible::installFactory(&ObjectFor);
        return true;
    }();
    Q_UNUSED(installed);
}

QWidget* MakeTimeUpNotice(QWidget* window) {
    auto* notice = new TimeUpNotice(window);
    notice->setAccessibleName(ToQString(kTimeUpAnnouncement));
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, 0, 0);
    notice->hide();
    return notice;
}

void SetAccessibleDescriptionQuietly(QWidget* widget, const QString& description) {
    Unannounced([&] { widget->setAccessibleDescription(description); });
}

void SetCaptionAndName(QAbstractButton* button, const QString& caption, const QString& name) {
    // Heard as a new object that takes the focus, where the name change itself would go unheard.
    const bool renew = kBridgeLosesChanges && QAccessible::isActive() && button->hasFocus();
    if (renew) {
        Renew(button);
    }
    // The caption raises the one name-change event, once the name it announces is in place.
    Unannounced([&] { button->setAccessibleName(name); });
    button->setText(caption);
    if (renew) {
        AnnounceFocus(button);
    }
}

void SetTextHeard(QLineEdit* field, const QString& text) {
    if (!QAccessible::isActive() || !field->hasFocus()) {
        field->setText(text);
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    field->setText(text);
    QAccessibleAnnouncementEvent announcement(field, text);
    QAccessible::updateAccessibility(&announcement);
#else
    // Qt has no announcement before 6.8: the field, with its new text, takes the focus as a new
    // object, which a reader presents whole. The text events are left out, as the reader would ask
    // the object that they name, which is gone.
    Unannounced([&] { field->setText(text); });
    Renew(field);
    AnnounceFocus(field);
#endif
}

void RestateFocus(QWidget* focused) {
    if (QAccessible::isActive() && focused != nullptr && focused->hasFocus()) {
        AnnounceFocus(focused);
    }
}

void RenewAfterShow(QWidget* widget) {
    if (kBridgeLosesChanges && QAccessible::isActive()) {
        Renew(widget);
    }
}

}  // namespace orvel
