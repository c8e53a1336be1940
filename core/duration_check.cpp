/*
 * Text that ReadWholeNumber cannot read is refused before the limit is compared.
 */
#include "duration_check.h"

#include "whole_number.h"

namespace orvel {

bool IsAcceptedDuration(std::string_view text) {
    const auto value = ReadWholeNumber(text);
    return value && *value <= kLongestDurationMinutes;
}

}  // namespace orvel
