#pragma once

// What a screen reader meets on the window beyond Qt's own accessible objects: the window is a
// frame named by its title; the time up is a notification, heard as it shows; texts that change
// every second are set without being announced, for the reader to read when asked; a field's text
// put in place of the user's is heard; and where Qt 6.4's bridge leaves a change unheard, the
// widget is made known to readers afresh.

#include <functional>

class QAbstractButton;
class QLineEdit;
class QString;
class QWidget;

namespace orvel {

// Installs the accessible objects below, once; before any widget of the window has been asked for
// its own, as the first object a widget is given stays its object.
void InstallScreenReaderObjects();

// A widget that the user never sees, read as a notification of the time up ("Tempo scaduto"): a
// screen reader speaks it, without moving the focus, each time it is shown.
QWidget* MakeTimeUpNotice(QWidget* window);

// Runs change with every accessibility event that it raises dropped: for a change that screen
// readers learn of otherwise.
void Unannounced(const std::function<void()>& change);

// Sets what a screen reader reads for the widget without the event that makes it speak the change
// at once: for texts that change every second and are only read when asked for.
void SetAccessibleDescriptionQuietly(QWidget* widget, const QString& description);

// A button's new caption and the name it is read by, heard once where the button has the focus.
void SetCaptionAndName(QAbstractButton* button, const QString& caption, const QString& name);

// Puts text in the field in place of what the user typed, heard where the field has the focus.
// Orca speaks the text that a field inserts only as the echo of a key or a paste, never text that
// the field writes by itself, as the "0" in place of a deleted duration.
void SetTextHeard(QLineEdit* field, const QString& text);

// Tells screen readers again that the focused widget has the focus. Each ignores it for the object
// it already follows, but Orca 48 reads that object's texts afresh from then on, its description
// among them, where it would otherwise keep the one it first read.
void RestateFocus(QWidget* focused);

// Makes a widget that has just been shown known to screen readers as a new object: Qt 6.4's bridge
// tells them that it shows but not that it is visible, and a reader that met it hidden would keep
// it out of reach. Nothing with later bridges, which tell both.
void RenewAfterShow(QWidget* widget);

}  // namespace orvel
