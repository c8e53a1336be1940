/*
 * Builds the number digit by digit, giving up at the first character or step that does not fit.
 */
#include "whole_number.h"

#include <limits>

namespace orvel {

std::optional<std::int64_t> ReadWholeNumber(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Tested before multiplying, since signed overflow is undefined: value * 10 + digit fits
        // exactly when this comparison is false.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace orvel
