/*
 * Turns clock texts into seconds, does the arithmetic on those, and writes text back. Read refuses
 * malformed or oversized texts, and the arithmetic functions reach it through SecondsOrMidnight,
 * which turns a refusal into zero. Write and MoveWithin clamp at both ends, so a chain of
 * additions stays within the range that Read accepts.
 */
#include "clock_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "whole_number.h"

namespace orvel::ClockText {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerHour = 3600;

std::int64_t SecondsOrMidnight(std::string_view text) {
    return Read(text).value_or(0);
}

// Whole minutes rounded down, also for negative seconds.
std::int64_t FloorMinutes(std::int64_t seconds) {
    std::int64_t minutes = seconds / kSecondsPerMinute;
    // Division truncates towards zero, so a negative remainder means one minute too many: -61
    // gives -1 and is corrected to -2.
    if (seconds % kSecondsPerMinute < 0) {
        --minutes;
    }
    return minutes;
}

// Right only for 0 to 99; Write passes remainders below 60.
std::string TwoDigits(std::int64_t value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Moves a time by any amount without overflow, staying within what a text can hold.
std::int64_t MoveWithin(std::int64_t base, std::int64_t seconds) {
    // The room left is compared before adding, because the sum itself could overflow. base comes
    // from Read and is never negative, so neither subtraction nor negation can overflow here.
    if (seconds > kLongestSeconds - base) {
        return kLongestSeconds;
    }
    if (seconds < -base) {
        return 0;
    }
    return base + seconds;
}

}  // namespace

std::optional<std::int64_t> Read(std::string_view text) {
    const auto firstPoint = text.find('.');
    if (firstPoint == std::string_view::npos) {
        return std::nullopt;
    }
    const auto secondPoint = text.find('.', firstPoint + 1);
    if (secondPoint == std::string_view::npos) {
        return std::nullopt;
    }
    const auto hours = ReadWholeNumber(text.substr(0, firstPoint));
    const auto minutes = ReadWholeNumber(text.substr(firstPoint + 1, secondPoint - firstPoint - 1));
    const auto seconds = ReadWholeNumber(text.substr(secondPoint + 1));
    if (!hours || !minutes || !seconds) {
        return std::nullopt;
    }
    // Keeps every later sum and difference of two texts inside 64 bits.
    constexpr std::int64_t kLimit = kLongestSeconds / 3600;
    if (*hours > kLimit || *minutes > kLimit || *seconds > kLimit) {
        return std::nullopt;
    }
    // Minutes and seconds may exceed 59: "0.90.00" gives 5400, which Write would put as "1.30.00".
    return *hours * kSecondsPerHour + *minutes * kSecondsPerMinute + *seconds;
}

std::string Write(std::int64_t seconds) {
    seconds = std::clamp<std::int64_t>(seconds, 0, kLongestSeconds);
    const std::int64_t hours = seconds / kSecondsPerHour;
    const std::int64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    return std::to_string(hours) + '.' + TwoDigits(minutes) + '.' +
           TwoDigits(seconds % kSecondsPerMinute);
}

std::int64_t SecondsBetween(std::string_view from, std::string_view to) {
    return SecondsOrMidnight(to) - SecondsOrMidnight(from);
}

std::int64_t MinutesBetween(std::string_view from, std::string_view to) {
    // Each time is floored before subtracting, so 0.00.59 to 0.01.00 counts as one minute although
    // a single second passed.
    return FloorMinutes(SecondsOrMidnight(to)) - FloorMinutes(SecondsOrMidnight(from));
}

std::string AddSeconds(std::string_view text, std::int64_t seconds) {
    return Write(MoveWithin(SecondsOrMidnight(text), seconds));
}

std::string AddMinutes(std::string_view text, std::int64_t minutes) {
    // Dividing by 120 keeps the product with 60 within half the 64-bit range; MoveWithin then
    // limits the result.
    constexpr std::int64_t kMaxMinutes = std::numeric_limits<std::int64_t>::max() / 120;
    if (minutes > kMaxMinutes) {
        minutes = kMaxMinutes;
    } else if (minutes < -kMaxMinutes) {
        minutes = -kMaxMinutes;
    }
    return AddSeconds(text, minutes * kSecondsPerMinute);
}

std::int64_t MinuteOfHour(std::string_view text) {
    return SecondsOrMidnight(text) % kSecondsPerHour / kSecondsPerMinute;
}

std::string MinutesSeconds(std::string_view text) {
    // Drops the hours: "1.25.00" becomes "25:00". The size test matters because size() - 5 would
    // wrap round for a shorter text.
    std::string lastFive(text.size() > 5 ? text.substr(text.size() - 5) : text);
    for (char& c : lastFive) {
        if (c == '.') {
            c = ':';
        }
    }
    return lastFive;
}

std::string TargetText(std::string_view durationText) {
    // The duration goes in unchecked as the minutes field: "90" gives "00.90.00", or 5400 seconds,
    // while a text with other characters gives a target that reads as midnight.
    std::string target = "00.";
    target += durationText;
    target += ".00";
    return target;
}

std::int64_t DurationMinutes(std::string_view durationText) {
    const auto value = ReadWholeNumber(durationText);
    if (!value) {
        return 0;
    }
    // Unreadable text counts as 0 minutes, and large values stop at 32767.
    return *value > std::numeric_limits<std::int16_t>::max()
               ? std::numeric_limits<std::int16_t>::max()
               : *value;
}

}  // namespace orvel::ClockText
