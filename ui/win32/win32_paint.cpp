// Painting: the two shapes by the window and the labels, owner-drawn, over what lies beneath them,
// all through memory bitmaps, so that nothing flickers.

#include <algorithm>
#include <memory>
#include <string>

#include "dpi.h"
#include "memory_canvas.h"
#include "readable_colour.h"
#include "win32_colours.h"
#include "win32_text.h"
#include "win32_window.h"

namespace orvel {
namespace {

// The rounded corners of the shapes: an ellipse a third of the shorter side across.
constexpr int kCornerDivisor = 3;

void DrawRoundedShape(HDC dc, const RECT& box, COLORREF fill, UINT dpi) {
    // One pixel at kDefaultDpi, rounded to whole pixels: at one and a half times that density 1.5
    // becomes 2. It does not fall below 1.
    const int penWidth =
        std::max(1, MulDiv(1, static_cast<int>(dpi), static_cast<int>(kDefaultDpi)));
    HBRUSH brush = CreateSolidBrush(fill);
    // Inside the frame, so that a wider pen at a higher density stays within the shape's place.
    HPEN pen = CreatePen(PS_INSIDEFRAME, penWidth, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int corner = std::min(box.right - box.left, box.bottom - box.top) / kCornerDivisor;
    RoundRect(dc, box.left, box.top, box.right, box.bottom, corner, corner);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

}  // namespace

void Win32Window::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const RECT area = paint.rcPaint;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width > 0 && height > 0) {
        const MemoryCanvas canvas(dc, width, height);
        // PaintBackdrop draws in window coordinates, but the bitmap covers only the area to
        // repaint: with area.left at 40, x = 40 lands in the bitmap's column 0.
        SetViewportOrgEx(canvas.Dc(), -area.left, -area.top, nullptr);
        PaintBackdrop(canvas.Dc(), area);
        SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
        BitBlt(dc, area.left, area.top, width, height, canvas.Dc(), 0, 0, SRCCOPY);
    }
    EndPaint(window_, &paint);
}

void Win32Window::PaintBackdrop(HDC dc, const RECT& area) const {
    FillRect(dc, &area, BackgroundBrush());
    for (const ControlSpec& control : Controls()) {
        if (control.kind != ControlKind::Shape) {
            continue;
        }
        const RECT box = PixelRect(control.rect);
        if (RECT overlap; !IntersectRect(&overlap, &box, &area)) {
            continue;
        }
        const Rgb logic = shown_ ? shown_->CorniceBackColor : fields_.CorniceBackColor;
        const COLORREF fill = control.background.source == ColourSource::SetByLogic
                                  ? ToColorRef(logic)
                                  : ToColorRef(control.background.fixed);
        DrawRoundedShape(dc, box, fill, dpi_);
    }
}

void Win32Window::DrawLabel(const DRAWITEMSTRUCT& item) {
    const Child* label = ChildOf(item.hwndItem);
    if (label == nullptr) {
        return;
    }
    const RECT box = item.rcItem;
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // Kept from one drawing to the next, its font selected once: the digits are drawn anew every
    // second, and under Wine each device context made asks its server whether the displays have
    // changed, and each font selected reads the X resources (bench/README.md, the Windows rows).
    std::unique_ptr<MemoryCanvas>& canvas = canvases_[label->window];
    if (canvas == nullptr || !canvas->Fits(width, height)) {
        canvas = std::make_unique<MemoryCanvas>(item.hDC, width, height);
        canvas->Select(fonts_.For(label->entry->font));
    }
    HDC dc = canvas->Dc();
    if (label->entry->background.source == ColourSource::None) {
        // Transparent: what the window paints beneath the label, in the window's coordinates,
        // where the window placed it.
        const RECT place = PixelRect(label->entry->rect);
        const RECT inWindow{place.left, place.top, place.left + width, place.top + height};
        SetViewportOrgEx(dc, -inWindow.left, -inWindow.top, nullptr);
        PaintBackdrop(dc, inWindow);
        SetViewportOrgEx(dc, 0, 0, nullptr);
    } else {
        FillRect(dc, &box, BackgroundBrush());
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LabelTextColour(*label));
    const std::wstring text = Widen(LabelText(*label));
    RECT textBox = box;
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    // Centred where the text has room; a text wider than its place starts at the place's left
    // edge, where the layout lets it run on, instead of spilling over both edges.
    if (SIZE extent{};
        label->entry->alignment == TextAlignment::Centre &&
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
        extent.cx <= width) {
        format |= DT_CENTER;
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textBox, format);
    BitBlt(item.hDC, box.left, box.top, width, height, dc, 0, 0, SRCCOPY);
}

std::string Win32Window::LabelText(const Child& label) const {
    const FormFields& shown = shown_ ? *shown_ : fields_;
    if (label.window == tempo_) {
        return shown.TempoCaption;
    }
    if (label.window == countDown_) {
        return shown.CountDownCaption;
    }
    return std::string(label.entry->text);
}

COLORREF Win32Window::LabelTextColour(const Child& label) const {
    const FormFields& shown = shown_ ? *shown_ : fields_;
    if (label.window == tempo_ && tempoColourSetByLogic_) {
        return ToColorRef(shown.TempoForeColor);
    }
    if (label.entry->foreground.source == ColourSource::Fixed) {
        return ToColorRef(label.entry->foreground.fixed);
    }
    return ToColorRef(WindowTextOn(*label.entry, SystemWindowTextColour(), shown.CorniceBackColor));
}

}  // namespace orvel
