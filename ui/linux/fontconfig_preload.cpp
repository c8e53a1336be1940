/*
 * Loads fontconfig on a second thread and registers font files for the listed families it lacks.
 * The constructor starts PrepareFontconfig and then tries to move it off the caller's processor.
 * Wait joins the thread, and the destructor calls Wait, so the work ends before the object does.
 */
#include "fontconfig_preload.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace orvel {
namespace {

bool HasFamily(std::string_view family) {
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    // FcFontList returns only fonts that carry the family, where a match would offer a substitute.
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
            // An empty name would leave the folder itself as the path, which access may well
            // report as readable.
            if (!file.empty() && access(path.c_str(), R_OK) == 0) {
                FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
            }
        }
    }
}

// Returns the processor withheld from the thread, or nothing if its affinity was not changed. With
// 0, 1 and 2 allowed and the caller on 1, the thread gets 0 and 2. A single allowed processor is
// refused, as removing it would empty the set.
std::optional<int> KeepOffCallersProcessor(std::thread& thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < 2) {
        return std::nullopt;
    }
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(static_cast<std::size_t>(here), &allowed)) {
        return std::nullopt;
    }
    CPU_CLR(static_cast<std::size_t>(here), &allowed);
    if (pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    return here;
}

FontconfigPreload::FontconfigPreload() : thread_(PrepareFontconfig) {
    // Run in turns with the main thread, the preload would only add its time to the start-up.
    KeepOffCallersProcessor(thread_);
}

FontconfigPreload::~FontconfigPreload() {
    Wait();
}

void FontconfigPreload::Wait() {
    // A joined thread is no longer joinable, so a repeated Wait does nothing.
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace orvel
