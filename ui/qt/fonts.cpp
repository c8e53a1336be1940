/*
 * Turns the layout's font requests into Qt fonts, and searches the installed families to tell
 * whether the symbol font is there.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include "qt_text.h"

namespace orvel {
namespace {

bool HasFamily(const QString& family) {
    // The whole name must match, case included; a QFont made with a missing family would quietly
    // resolve to another one.
    return QFontDatabase::families().contains(family);
}

// Where the family is missing, fontconfig's fallback for the hint keeps the kind of face.
QFont::StyleHint StyleHint(FontLook look) {
    switch (look) {
        case FontLook::Monospaced:
            return QFont::Monospace;
        case FontLook::SansSerif:
            return QFont::SansSerif;
        case FontLook::Decorative:
            return QFont::Decorative;
        case FontLook::Unspecified:
            break;
    }
    return QFont::AnyStyle;
}

}  // namespace

QFont FontFor(const FontSpec& request) {
    QFont font;
    // Without a family, the requested size, weight and look are ignored too, and the application's
    // default font is returned.
    if (!request.family.empty()) {
        font.setFamily(ToQString(request.family));
        font.setStyleHint(StyleHint(request.look));
        font.setPointSizeF(request.pointSize);
        font.setBold(request.bold);
    }
    return font;
}

bool HasSymbolFont() {
    return HasFamily(QStringLiteral("Webdings"));
}

}  // namespace orvel
