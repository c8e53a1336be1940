#pragma once

// Which characters of a line of text a new text changes, so that a window repaints those alone
// rather than the whole line: at a counted second the digits' last one, as a rule.

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvel {

struct CharSpan {
    std::size_t first = 0;
    // None where the texts are the same.
    std::size_t count = 0;
    bool operator==(const CharSpan&) const = default;
};

// From the first character that differs to the last one. None where the texts differ in length,
// whose characters then no longer stand where the old ones stood, or where either holds a
// character of more than one byte, so that bytes count characters.
std::optional<CharSpan> ChangedSpan(std::string_view before, std::string_view after);

}  // namespace orvel
