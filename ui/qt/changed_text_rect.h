#pragma once

// The part of a one-line label that a new text changes on screen, so that a counted second
// repaints the digits that moved rather than the whole label.

#include <QRect>
#include <optional>

class QLabel;
class QString;

namespace orvel {

// In the label's parent's coordinates: the characters that differ, as the label places them,
// widened by how far their glyphs reach beyond their advances and by the pixels that smoothing
// and rounding add on either side; the label's whole height. An empty rectangle where the texts
// are the same. None where it cannot be known: texts of other lengths or widths, a label that
// wraps, indents or lays its text out otherwise than in one plain line.
std::optional<QRect> ChangedTextRect(const QLabel& label, const QString& before,
                                     const QString& after);

}  // namespace orvel
