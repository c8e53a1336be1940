#include "fonts.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

#include "qt_text.h"

namespace orvel {
namespace {

struct MetricTwin {
    const char* family;
    const char* twin;
};
// Families that fontconfig knows only as an alias, each with the metric-compatible font that the
// alias leads to. Asked for by its alias, a font costs a start-up a few milliseconds more: Qt finds
// no such family and has fontconfig sort every font for its fallbacks first.
constexpr std::array<MetricTwin, 1> kMetricTwins{{{"Courier New", "Liberation Mono"}}};

bool HasFamily(const QString& family) {
    return QFontDatabase::families().contains(family);
}

QString InstalledFamily(std::string_view family) {
    QString name = ToQString(family);
    for (const MetricTwin& pair : kMetricTwins) {
        if (family == pair.family && !HasFamily(name) && HasFamily(QLatin1String(pair.twin))) {
            return QLatin1String(pair.twin);
        }
    }
    return name;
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
    if (!request.family.empty()) {
        font.setFamily(InstalledFamily(request.family));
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
