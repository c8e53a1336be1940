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

}  // namespace

QFont FontFor(const FontSpec& request) {
    QFont font;
    if (!request.family.empty()) {
        font.setFamily(InstalledFamily(request.family));
        font.setPointSizeF(request.pointSize);
        font.setBold(request.bold);
    }
    return font;
}

bool HasSymbolFont() {
    return HasFamily(QStringLiteral("Webdings"));
}

}  // namespace orvel
