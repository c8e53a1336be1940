#include "screen_reader.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QtGlobal>

#include "alert_announcement.h"
#include "orvel_window.h"
#include "qt_text.h"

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
    return nullptr;
}

void Unannounced(QAccessibleEvent* /*event*/) {}

// Runs change with every accessibility event that it raises dropped.
template <class Change>
void Quietly(Change change) {
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Unannounced);
    change();
    QAccessible::installUpdateHandler(previous);
}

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
    Quietly([&] { widget->setAccessibleDescription(description); });
}

void SetCaptionAndName(QAbstractButton* button, const QString& caption, const QString& name) {
    // Heard as a new object that takes the focus, where the name change itself would go unheard.
    const bool renew = kBridgeLosesChanges && QAccessible::isActive() && button->hasFocus();
    if (renew) {
        Renew(button);
    }
    // The caption raises the one name-change event, once the name it announces is in place.
    Quietly([&] { button->setAccessibleName(name); });
    button->setText(caption);
    if (renew) {
        AnnounceFocus(button);
    }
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
