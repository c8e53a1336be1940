#pragma once

// The fonts of the control table at one density, each made once and shared by the controls that
// ask for it. Made again from scratch when the window moves to a monitor of another density.

#include <windows.h>

#include <vector>

#include "control_table.h"

namespace orvel {

class FontSet {
  public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Drops the fonts made so far; fonts handed out before stay valid until the next call of
    // Reset, so that controls can be given their new fonts first.
    void Reset(UINT dpi);
    // The font for the request, by family name and point size at the set's density. An empty
    // family gives the system's font for dialogs.
    HFONT For(const FontSpec& request);

  private:
    struct Made {
        FontSpec request;
        HFONT font = nullptr;
    };
    static void Delete(std::vector<Made>& fonts);

    UINT dpi_ = 96;
    std::vector<Made> fonts_;
    std::vector<Made> retired_;
};

// Font height in pixels at this density, negative as CreateFont wants it for the character
// height (not the cell height) that a point size names.
int FontHeight(double pointSize, UINT dpi);

}  // namespace orvel
