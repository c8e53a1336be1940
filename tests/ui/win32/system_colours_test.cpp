// The window in the system's colours as they change: a dark scheme or a high-contrast one turned
// on while it runs. The digits and the countdown line stay readable on their fixed fills, the
// labels follow the scheme, and the logic's own colours stay its own; read on the window's pixels.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "case_name.h"
#include "client_picture.h"
#include "control_table.h"
#include "readable_colour.h"
#include "text_on_fill.h"
#include "win32_colours.h"
#include "window_fixture.h"

namespace orvel {
namespace {

constexpr std::array kSchemeElements{COLOR_WINDOWTEXT, COLOR_ACTIVEBORDER, COLOR_3DFACE,
                                     COLOR_WINDOW};

struct SchemeCase {
    const char* name;
    COLORREF windowText;
    COLORREF activeBorder;
    COLORREF face;
    bool highContrast;
    // Where the window's background shows: the active border, or in high-contrast mode the face.
    COLORREF background;
};

// The pixels inside a shape's outline, clear of its rounded corners, at 96 dpi.
RECT InsideShape(const char* name) {
    const TwipsRect& twips = Control(name).rect;
    const int left = TwipsToPixels(twips.left);
    const int top = TwipsToPixels(twips.top);
    return {left + 10, top + 3, left + TwipsToPixels(twips.width) - 10,
            top + TwipsToPixels(twips.height) - 3};
}

// The system's colours as the test leaves them are those it found.
class SchemeTest : public Win32WindowTest {
  protected:
    void SetUp() override {
        for (std::size_t i = 0; i < kSchemeElements.size(); ++i) {
            saved[i] = GetSysColor(kSchemeElements[i]);
        }
        Win32WindowTest::SetUp();
    }
    void TearDown() override {
        SetSysColors(static_cast<int>(kSchemeElements.size()), kSchemeElements.data(),
                     saved.data());
        Win32WindowTest::TearDown();
    }
    void SetScheme(const SchemeCase& scheme) {
        const std::array<COLORREF, kSchemeElements.size()> colours{
            scheme.windowText, scheme.activeBorder, scheme.face, scheme.face};
        SetSysColors(static_cast<int>(kSchemeElements.size()), kSchemeElements.data(),
                     colours.data());
        highContrast = scheme.highContrast;
    }
    // As the user switches it on while the window runs: the colours first, then the mode, each
    // announced as Windows announces it.
    void SwitchTo(const SchemeCase& scheme) {
        SetScheme(scheme);
        HandleWaitingMessages(Handle());
        SendMessageW(Handle(), WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
        HandleWaitingMessages(Handle());
    }
    // The expanded view on screen, as it stands.
    testing::ClientPicture ExpandedView() {
        if (Fields().WindowHeight != kExpandedHeightTwips) {
            Click("Piu");
        }
        Show();
        UpdateWindow(Handle());
        return testing::ClientPicture(Handle());
    }
    // What stands out too little from what lies behind it, in the view's pixels.
    std::string Unreadable(const SchemeCase& scheme) {
        const testing::ClientPicture picture = ExpandedView();
        std::string faults;
        const auto check = [&faults](const char* what, double contrast) {
            if (contrast < kReadableContrast) {
                faults += std::string(what) + " " + std::to_string(contrast) + "; ";
            }
        };
        check("digits", testing::TextContrast(picture.Patch(InsideShape("Cornice"))));
        check("countdown", testing::TextContrast(picture.Patch(InsideShape("Shape1"))));
        check("label", testing::TextContrast(picture.Patch(PlaceOf(Control("Label2")))));
        // Right of the countdown's band, left of "+".
        const RECT band = PlaceOf(Control("CountDown"));
        if (const COLORREF background = ToColorRef(picture.At(band.right + 3, band.top + 5));
            background != scheme.background) {
            faults += "background " + std::to_string(background);
        }
        return faults;
    }
    std::array<COLORREF, kSchemeElements.size()> saved{};
};

class SystemColours : public SchemeTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SystemColours, ReadableInTheSchemeTheWindowOpensIn) {
    SetScheme(GetParam());
    Open();
    EXPECT_EQ(Unreadable(GetParam()), "");
}

// The colours that the logic sets stay its own: white digits on the alert's red stand out by 4.0
// only, and stay white.
TEST_P(SystemColours, ReadableInTheSchemeSwitchedToWhileItRuns) {
    ExpandedView();
    SwitchTo(GetParam());
    EXPECT_EQ(Unreadable(GetParam()), "");
    ShowAndStartWithTheTimeUp();
    for (int second = 0; second < 2; ++second) {
        host.Advance(1);
        window->Timer1Timer();
    }
    ASSERT_EQ(Fields().CorniceBackColor, kRed);
    EXPECT_NEAR(testing::TextContrast(ExpandedView().Patch(InsideShape("Cornice"))),
                ContrastRatio(kWhite, kRed), 0.01);
}

// Wine's own colours; a dark scheme; a high-contrast one as Wine 8 shows it, by its colours alone;
// and one with the mode on, whose active border does not stand apart from its text.
INSTANTIATE_TEST_SUITE_P(
    Schemes, SystemColours,
    ::testing::Values(SchemeCase{"light", RGB(0, 0, 0), RGB(212, 208, 200), RGB(240, 240, 240),
                                 false, RGB(212, 208, 200)},
                      SchemeCase{"dark", RGB(240, 240, 240), RGB(53, 53, 53), RGB(53, 53, 53),
                                 false, RGB(53, 53, 53)},
                      SchemeCase{"high_contrast_colours", RGB(255, 255, 255), RGB(0, 0, 0),
                                 RGB(0, 0, 0), false, RGB(0, 0, 0)},
                      SchemeCase{"high_contrast_mode", RGB(255, 255, 255), RGB(255, 255, 0),
                                 RGB(0, 0, 0), true, RGB(0, 0, 0)}),
    ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
