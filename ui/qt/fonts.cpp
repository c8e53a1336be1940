#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace orvel {
namespace {

constexpr const char* kWineFontFolder = "/usr/share/wine/fonts/";

bool HasFamily(const QString& family) {
    return QFontDatabase::families().contains(family);
}

void AddWineFontIfMissing(const QString& family, std::initializer_list<const char*> files) {
    if (HasFamily(family)) {
        return;
    }
    for (const char* file : files) {
        const QString path = QString::fromLatin1(kWineFontFolder) + QString::fromLatin1(file);
        if (QFile::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
}

}  // namespace

void LoadFallbackFonts() {
    AddWineFontIfMissing(QStringLiteral("Tahoma"), {"tahoma.ttf", "tahomabd.ttf"});
    AddWineFontIfMissing(QStringLiteral("Webdings"), {"webdings.ttf"});
}

QFont FontFor(const FontSpec& request) {
    QFont font;
    if (!request.family.empty()) {
        font.setFamily(QString::fromUtf8(request.family.data(),
                                         static_cast<qsizetype>(request.family.size())));
        font.setPointSizeF(request.pointSize);
        font.setBold(request.bold);
    }
    return font;
}

bool HasSymbolFont() {
    return HasFamily(QStringLiteral("Webdings"));
}

}  // namespace orvel
