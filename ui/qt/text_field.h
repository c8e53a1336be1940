#pragma once

// The duration field, a line edit as a screen reader should meet it. Qt's line edit selects its
// text as it takes the focus from Tab before it tells that it has the focus, and clears the
// selection as it leaves, each a change of its own that Orca 43 speaks apart from the focus ("25
// selected" before the field is named, "Text unselected" on the way out); this one leaves the
// selection to be read with the focus. Qt's accessible object for a line edit answers that each
// character's text attributes span no character at all, which cuts the value that Orca 43 reads
// to its first character ("2 selected" for "25"); this field has an accessible object of its own.

#include <QLineEdit>

class QAccessibleInterface;

namespace orvel {

class TextField final : public QLineEdit {
  public:
    explicit TextField(QWidget* parent);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The field's accessible object, which answers as Qt's own does but for three things: the text
// attributes are one run over the whole text; each character lies where the field draws it; and a
// reader's edit is an edit as the user's are, which the duration check runs on as on typing.
QAccessibleInterface* MakeTextFieldObject(TextField* field);

}  // namespace orvel
