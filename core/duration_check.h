#pragma once

// Which duration texts the timer keeps as typed: one or more ASCII digits and nothing else, with a
// value of at most 99 minutes ("007" is 7). Anything else is replaced by "0".

#include <string_view>

namespace orvel {

inline constexpr int kLongestDurationMinutes = 99;

bool IsAcceptedDuration(std::string_view text);

}  // namespace orvel
