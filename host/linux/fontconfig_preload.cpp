#include "fontconfig_preload.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <string>

namespace orvel {
namespace {

bool HasFamily(std::string_view family) {
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

void PrepareFontconfig() {
    if (FcInit() == FcFalse) {
        return;
    }
    for (const BundledFont& font : kWineFonts) {
        if (HasFamily(font.family)) {
            continue;
        }
        for (const std::string_view file : font.files) {
            const std::string path = std::string(kWineFontFolder) + std::string(file);
            if (!file.empty() && access(path.c_str(), R_OK) == 0) {
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
            }
        }
    }
}

FontconfigPreload::FontconfigPreload() : thread_(PrepareFontconfig) {}

FontconfigPreload::~FontconfigPreload() {
    Wait();
}

void FontconfigPreload::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace orvel
