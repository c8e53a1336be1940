#pragma once

// A time held as text, hours.minutes.seconds ("0.25.00" is 25 minutes), and the few operations the
// timer performs on it. Reading is lenient (any number of digits in each field), writing always
// gives hours without a leading zero and two-digit minutes and seconds. Texts that do not read as
// a time count as midnight, so no operation fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvel::ClockText {

// The longest time a text holds: writes stop here, so that whatever is written reads back.
inline constexpr std::int64_t kLongestSeconds = (std::int64_t{1} << 40) * 3600;

// The seconds that a clock text names, or nothing when it is not of the form digits.digits.digits
// or names a time too large to hold.
std::optional<std::int64_t> Read(std::string_view text);

// Writes a number of seconds; past a full day the hours simply go on (24.00.00, 25.01.01).
// A negative number is written as midnight and a larger one as kLongestSeconds: elapsed time
// never goes below zero, and what is written always reads back.
std::string Write(std::int64_t seconds);

std::int64_t SecondsBetween(std::string_view from, std::string_view to);
std::int64_t MinutesBetween(std::string_view from, std::string_view to);
std::string AddSeconds(std::string_view text, std::int64_t seconds);
std::string AddMinutes(std::string_view text, std::int64_t minutes);
std::int64_t MinuteOfHour(std::string_view text);
std::string MinutesSeconds(std::string_view text);
std::string TargetText(std::string_view durationText);
std::int64_t DurationMinutes(std::string_view durationText);

}  // namespace orvel::ClockText
