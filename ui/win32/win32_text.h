#pragma once

// The logic speaks UTF-8, Windows' wide functions UTF-16.

#include <windows.h>

#include <string>
#include <string_view>

namespace orvel {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// A control's text, as the user sees it.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view utf8);

}  // namespace orvel
