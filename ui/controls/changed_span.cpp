/*
 * Walks in from both ends of two equally long texts; what neither walk passes is the changed span.
 */
#include "changed_span.h"

#include <algorithm>

namespace orvel {

std::optional<CharSpan> ChangedSpan(std::string_view before, std::string_view after) {
    const auto wide = [](char c) { return (static_cast<unsigned char>(c) & 0x80U) != 0; };
    if (before.size() != after.size() || std::ranges::any_of(before, wide) ||
        std::ranges::any_of(after, wide)) {
        return std::nullopt;
    }
    std::size_t first = 0;
    while (first < after.size() && before[first] == after[first]) {
        ++first;
    }
    // From "00:09" to "00:10" first stops at 3 and end stays 5, so two characters changed.
    std::size_t end = after.size();
    while (end > first && before[end - 1] == after[end - 1]) {
        --end;
    }
    return first == end ? CharSpan{} : CharSpan{first, end - first};
}

}  // namespace orvel
