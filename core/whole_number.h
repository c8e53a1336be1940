#pragma once

// Reads a run of ASCII digits, of any length, as a whole number. Leading zeros are skipped, so
// "0007" is 7; the empty text, any other character and numbers too large for 64 bits read as
// nothing.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvel {

std::optional<std::int64_t> ReadWholeNumber(std::string_view digits);

}  // namespace orvel
