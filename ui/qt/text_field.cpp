/*
 * Gives screen readers a text interface onto the duration field and keeps the field's focus-time
 * selection changes from being announced. The accessible object holds no text of its own: it reads
 * the line edit afresh at each request, so there is nothing to keep in step. Offsets from a reader
 * are clamped to the text or checked before use, and edits all pass through Replace, which acts on
 * the line edit by selecting and inserting.
 */
#include "text_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

#include "screen_reader.h"

namespace orvel {
namespace {

class TextFieldObject final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
  public:
    explicit TextFieldObject(TextField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    // Readers reach the text functions only through this cast. The result is a void pointer, so
    // each static_cast is needed to select the right base subobject; returning plain this would
    // point at the wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
            case QAccessible::TextInterface:
                return static_cast<QAccessibleTextInterface*>(this);
            case QAccessible::EditableTextInterface:
                return static_cast<QAccessibleEditableTextInterface*>(this);
            default:
                return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(type);
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value) {
            Replace(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(type, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        if (index == 0 && Field()->hasSelectedText()) {
            *start = Field()->selectionStart();
            *end = Field()->selectionEnd();
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    // A line edit holds one selection at most, so adding one replaces the one there was.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Field()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            const int from = Clamped(start);
            // QLineEdit wants a start and a length. On "25", 0 to 9 becomes start 0, length 2; an
            // end before the start gives a negative length, which selects backwards.
            Field()->setSelection(from, Clamped(end) - from);
        }
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(Clamped(position)); }
    QString text(int start, int end) const override {
        const int from = Clamped(start);
        // A reversed range yields an empty string. Without the max, mid would take the negative
        // length as "to the end": 1 to 0 on "25" would return "5".
        return Field()->text().mid(from, std::max(0, Clamped(end) - from));
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = Field()->text();
        // The offset just after the last character is refused too, as text.at below needs a real
        // character.
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        // The field lays its one line out as its alignment says, within its margins.
        const QFontMetrics metrics(Field()->font());
        const QRect line =
            QStyle::alignedRect(Field()->layoutDirection(), Field()->alignment(),
                                QSize(metrics.horizontalAdvance(text), metrics.height()),
                                Field()->contentsRect().marginsRemoved(Field()->textMargins()));
        const QRect character(line.left() + metrics.horizontalAdvance(text.left(offset)),
                              line.top(), metrics.horizontalAdvance(text.at(offset)),
                              line.height());
        return {Field()->mapToGlobal(character.topLeft()), character.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        // The order leaves the cursor at start, not end. This moves the user's real cursor and
        // drops a selection.
        setCursorPosition(end);
        setCursorPosition(start);
    }
    // The field's text has no attributes: all of it is one run, whichever character is asked for.
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { Replace(start, end, {}); }
    void insertText(int offset, const QString& text) override { Replace(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        Replace(start, end, text);
    }

  private:
    // The cast names QLineEdit because TextField declares no Q_OBJECT, which qobject_cast requires
    // of its target.
    QLineEdit* Field() const { return qobject_cast<QLineEdit*>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // As the user would: select the part, and type over it.
    void Replace(int start, int end, const QString& text) {
        // An empty range clears the selection and puts the cursor at start, which is how
        // insertText reaches its offset.
        setSelection(0, start, end);
        // Unlike setText, insert emits textEdited; with empty text it just deletes the selection.
        Field()->insert(text);
    }
};

}  // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

// The selection that the field makes as it takes the focus, and clears as it loses it, reaches
// screen readers with the focus event that follows: the reader presents the field with its
// selection, or moves on to the next control.
void TextField::focusInEvent(QFocusEvent* event) {
    Unannounced([&] { QLineEdit::focusInEvent(event); });
}

// The base handler still runs in full, editingFinished included, but accessibility events raised
// by slots called directly from it are dropped as well.
void TextField::focusOutEvent(QFocusEvent* event) {
    Unannounced([&] { QLineEdit::focusOutEvent(event); });
}

QAccessibleInterface* MakeTextFieldObject(TextField* field) {
    // Qt's accessibility cache takes ownership once the factory returns the object.
    return new TextFieldObject(field);
}

}  // namespace orvel
