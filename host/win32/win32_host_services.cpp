#include "win32_host_services.h"

#include <chrono>
#include <utility>

namespace orvel {
namespace {

std::chrono::nanoseconds LocalTimeOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return std::chrono::hours(now.wHour) + std::chrono::minutes(now.wMinute) +
           std::chrono::seconds(now.wSecond) + std::chrono::milliseconds(now.wMilliseconds);
}

// Goes on counting while the machine sleeps, so that a night asleep still counts.
std::chrono::nanoseconds SinceBoot() {
    return std::chrono::milliseconds(GetTickCount64());
}

}  // namespace

Win32HostServices::Win32HostServices()
    : Win32HostServices(AnchoredClock(LocalTimeOfDay, SinceBoot)) {}

Win32HostServices::Win32HostServices(AnchoredClock clock)
    : clock_(std::move(clock)), tone_([](int frequencyHz, int durationMs) {
          ::Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs));
      }) {}

std::string Win32HostServices::TimeOfDay() {
    return clock_.TimeOfDay();
}

void Win32HostServices::Beep(int frequencyHz, int durationMs) {
    tone_.Post(frequencyHz, durationMs);
}

void Win32HostServices::AttachWindow(HWND window) {
    window_ = window;
    foregroundWatch_.reset();
    foregroundWatch_.emplace(window);
}

void Win32HostServices::KeepOnTop() {
    if (window_ != nullptr) {
        KeepAboveOthers(window_);
    }
}

}  // namespace orvel
