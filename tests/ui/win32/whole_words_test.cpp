// Every word of the expanded view whole, at every density and after a change of density: the
// screen shows each label's and the beep switch's text with all the ink that the same text has
// when drawn alone, unclipped, in the control's font, and no other control lies over one of them.
// Under Wine the glyphs run wider than the advance widths that GetTextExtentPoint32 adds up, so
// only the pixels tell.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "client_picture.h"
#include "orvel_form.h"
#include "win32_colours.h"
#include "win32_text.h"
#include "window_fixture.h"

namespace orvel {
namespace {

constexpr std::array kTexts{"Label1", "Label2", "Avvisa"};

// The pixels of the patch in another colour than the one most of them have, which is the
// control's background.
int InkOf(const std::vector<Rgb>& patch) {
    std::vector<std::pair<Rgb, int>> counts;
    for (const Rgb pixel : patch) {
        auto found = std::ranges::find(counts, pixel, &std::pair<Rgb, int>::first);
        if (found == counts.end()) {
            counts.emplace_back(pixel, 1);
        } else {
            ++found->second;
        }
    }
    int most = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
    }
    return static_cast<int>(patch.size()) - most;
}

class WholeWords : public Win32WindowTest {
  protected:
    void ShowExpanded() {
        if (Fields().WindowHeight != kExpandedHeightTwips) {
            Click("Piu");
        }
        Show();
        // Nothing drawn for the focus, whatever had it.
        SetFocus(nullptr);
        UpdateWindow(Handle());
    }

    // The control's text drawn alone in its font and colours, with room all round.
    static int UnclippedInk(HWND control) {
        const std::wstring text = Widen(WindowTextUtf8(control));
        auto* font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        HDC screen = GetDC(control);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int width = 2 * extent.cx + 40;
        const int height = 2 * extent.cy + 40;
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, GetSysColorBrush(COLOR_ACTIVEBORDER));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT at{20, 20, width, height};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &at,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        std::vector<Rgb> patch;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                patch.push_back(ToRgb(GetPixel(dc, x, y)));
            }
        }
        SelectObject(dc, oldBitmap);
        SelectObject(dc, oldFont);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(control, screen);
        return InkOf(patch);
    }

    // The ink on screen over the control's text: its whole place for a label; for the beep
    // switch, what lies right of its box and the gap after it.
    int InkOnScreen(const testing::ClientPicture& picture, const char* name) const {
        RECT place = PlaceOf(Control(name));
        if (std::string(name) == "Avvisa") {
            const auto inkIn = [&picture, &place](int x) {
                return InkOf(picture.Patch({x, place.top, x + 1, place.bottom})) > 0;
            };
            int x = place.left;
            while (x < place.right && !inkIn(x)) {
                ++x;
            }
            while (x < place.right && inkIn(x)) {
                ++x;
            }
            place.left = x;
        }
        return InkOf(picture.Patch(place));
    }

    // As Windows tells a window dragged onto a monitor of another density, with the outer size
    // scaled.
    void ChangeDensity(UINT dpi) {
        const auto scaled = [this, dpi](LONG length) {
            return MulDiv(length, static_cast<int>(dpi), static_cast<int>(window->Dpi()));
        };
        RECT suggested{};
        GetWindowRect(Handle(), &suggested);
        suggested.right = suggested.left + scaled(suggested.right - suggested.left);
        suggested.bottom = suggested.top + scaled(suggested.bottom - suggested.top);
        SendMessageW(Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        ShowExpanded();
    }

    // What the user cannot read whole: each text cut off, and each other control over one.
    std::string Cut() const {
        const testing::ClientPicture picture(Handle());
        std::string cut;
        for (const char* name : kTexts) {
            const int onScreen = InkOnScreen(picture, name);
            const int whole = UnclippedInk(Control(name));
            if (onScreen != whole) {
                cut += std::string(name) + " shows " + std::to_string(onScreen) + " of " +
                       std::to_string(whole) + " pixels; ";
            }
            const RECT place = PlaceOf(Control(name));
            for (HWND other = GetWindow(Handle(), GW_CHILD); other != nullptr;
                 other = GetWindow(other, GW_HWNDNEXT)) {
                RECT overlap{};
                const RECT otherPlace = PlaceOf(other);
                if (other != Control(name) && IsWindowVisible(other) &&
                    IntersectRect(&overlap, &place, &otherPlace)) {
                    cut += NameOf(other) + " lies over " + name + "; ";
                }
            }
        }
        return cut;
    }
};

TEST_F(WholeWords, AtTheSystemsDensity) {
    ShowExpanded();
    EXPECT_EQ(Cut(), "") << "at " << window->Dpi() << " dpi";
}

struct DensityCase {
    const char* name;
    UINT dpi;
};

class WholeWordsAfterDensityChange : public WholeWords,
                                     public ::testing::WithParamInterface<DensityCase> {};

TEST_P(WholeWordsAfterDensityChange, EveryWordShows) {
    ShowExpanded();
    ChangeDensity(GetParam().dpi);
    ASSERT_EQ(window->Dpi(), GetParam().dpi);
    EXPECT_EQ(Cut(), "");
}

INSTANTIATE_TEST_SUITE_P(Densities, WholeWordsAfterDensityChange,
                         ::testing::Values(DensityCase{"at_120_dpi", 120},
                                           DensityCase{"at_144_dpi", 144},
                                           DensityCase{"at_168_dpi", 168},
                                           DensityCase{"at_192_dpi", 192}),
                         ::orvel::testing::CaseName{});

// Grown at one density, the controls take their places at the next one afresh.
TEST_F(WholeWords, BackAtTheFirstDensity) {
    ShowExpanded();
    const UINT first = window->Dpi();
    std::vector<RECT> before;
    for (const char* name : {"Label1", "Durata", "Label2", "Avvisa"}) {
        before.push_back(PlaceOf(Control(name)));
    }
    ChangeDensity(first * 3 / 2);
    ChangeDensity(first);
    EXPECT_EQ(Cut(), "");
    std::size_t i = 0;
    for (const char* name : {"Label1", "Durata", "Label2", "Avvisa"}) {
        const RECT after = PlaceOf(Control(name));
        EXPECT_TRUE(EqualRect(&before[i++], &after)) << name;
    }
}

}  // namespace
}  // namespace orvel
