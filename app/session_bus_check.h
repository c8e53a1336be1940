#pragma once

// Keeps a session bus that does not answer from holding the window back. Qt's accessibility bridge
// asks the session bus for the screen reader's bus as the window is built, before it shows, and
// waits on the window's thread for every answer: without end while a stopped bus has not taken the
// connection, and 25 s for each of two questions to a screen reader service that has stopped. Qt
// asks once, and takes nothing later: a bus address in AT_SPI_BUS_ADDRESS or on the display is
// connected to but leaves the bridge off. So the session bus is asked first, for a bounded time,
// and where it does not answer Qt is left without it, and so without screen readers, for the run.

#include <chrono>
#include <optional>
#include <string>

namespace orvel {

// How long the session bus may take to answer before the window goes on without it. A live one
// answers in a millisecond or two, a busy one in tens of milliseconds; the window must show within
// 2 s.
inline constexpr std::chrono::milliseconds kSessionBusPatience{500};

// Asks the session bus, where Qt finds it, what Qt's bridge will ask it. Where it does not answer
// within the patience, points this process at a session bus that refuses at once, and returns the
// line that says what the window goes without; a bus that is not there is left to Qt, which finds
// that out at once. Call before Qt and the program's other threads start: it sets the
// environment.
std::optional<std::string> PassSilentSessionBus(std::chrono::milliseconds patience);

}  // namespace orvel
