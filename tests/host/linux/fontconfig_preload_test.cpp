#include "fontconfig_preload.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

namespace orvel {
namespace {

int FontsOfFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const int count = fonts != nullptr ? fonts->nfont : 0;
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return count;
}

// Fontconfig keeps its configuration for the life of the process; handing it back at the end keeps
// the leak checker's report to what the tests themselves lose.
class ReleaseFontconfig : public ::testing::Environment {
  public:
    void TearDown() override { FcFini(); }
};
const auto* const kReleaseFontconfig = ::testing::AddGlobalTestEnvironment(new ReleaseFontconfig);

// The families of the window that only Wine's fonts provide here.
constexpr std::array<std::string_view, 2> kWineFamilies{"Tahoma", "Webdings"};

bool WineFontsInstalled() {
    const std::string tahoma = std::string(kWineFontFolder) + "tahoma.ttf";
    return access(tahoma.c_str(), R_OK) == 0;
}

TEST(FontconfigPreload, FindsTheLayoutsFamiliesOnceItIsDone) {
    if (!WineFontsInstalled()) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    FontconfigPreload preload({kWineFamilies.begin(), kWineFamilies.end()});
    preload.Wait();
    // As the program does once more after the window has gone.
    preload.Wait();
    EXPECT_GE(FontsOfFamily("Tahoma"), 2) << "regular and bold";
    EXPECT_GE(FontsOfFamily("Webdings"), 1);
}

TEST(FontconfigPreload, AddsEachFontOnlyOnce) {
    if (!WineFontsInstalled()) {
        GTEST_SKIP() << "fonts-wine is not installed";
    }
    PrepareFontconfig(kWineFamilies);
    const int tahoma = FontsOfFamily("Tahoma");
    const int webdings = FontsOfFamily("Webdings");
    PrepareFontconfig(kWineFamilies);
    {
        FontconfigPreload again({kWineFamilies.begin(), kWineFamilies.end()});
    }
    EXPECT_EQ(FontsOfFamily("Tahoma"), tahoma);
    EXPECT_EQ(FontsOfFamily("Webdings"), webdings);
}

}  // namespace
}  // namespace orvel
