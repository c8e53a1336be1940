/*
 * Initialises fontconfig on a thread started by the constructor, then registers Wine's font files
 * for each requested family that fontconfig does not list. Wait joins that thread, and the
 * destructor calls it too.
 */
#include "fontconfig_preload.h"

#include <fontconfig/fontconfig.h>

#include <string>
#include <utility>

namespace orvel {
namespace {

bool HasFamily(std::string_view family) {
    // The copy supplies the terminating null that fontconfig needs and a string_view does not
    // promise.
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

void PrepareFontconfig(std::span<const std::string_view> families) {
    if (FcInit() == FcFalse) {
        // Without a loaded configuration there is nothing to query or add to, so the families are
        // skipped.
        return;
    }
    for (const std::string_view family : families) {
        if (HasFamily(family)) {
            continue;
        }
        for (const std::string& path : WineFontFiles(family)) {
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
    }
}

// The closure owns the vector, but its views still point at the caller's characters.
FontconfigPreload::FontconfigPreload(std::vector<std::string_view> families)
    : thread_([families = std::move(families)] { PrepareFontconfig(families); }) {}

FontconfigPreload::~FontconfigPreload() {
    Wait();
}

void FontconfigPreload::Wait() {
    // After the first join the thread is no longer joinable, so repeated calls, the destructor's
    // included, return at once.
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace orvel
