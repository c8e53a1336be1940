/*
 * Takes the elapsed time from the target in seconds, then formats the sign and the distance
 * separately. CalcolaCD applies this to the form's current texts and stores the result as the
 * caption.
 */
#include "countdown_line.h"

#include <cstdint>

#include "clock_text.h"
#include "orvel_form.h"

namespace orvel {
namespace {

// Only the last two digits are shown, so 155 minutes read as 55.
std::string LastTwoDigits(std::uint64_t value) {
    value %= 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string CountDownText(std::string_view elapsedText, std::string_view durationText) {
    const std::int64_t remaining =
        ClockText::SecondsBetween(elapsedText, ClockText::TargetText(durationText));
    const char sign = remaining > 0 ? '-' : remaining < 0 ? '+' : ' ';
    // Negating as unsigned is defined even for the lowest 64-bit value. With -75 the distance is
    // 75, shown as "+01:15".
    const std::uint64_t distance = remaining < 0 ? 0 - static_cast<std::uint64_t>(remaining)
                                                 : static_cast<std::uint64_t>(remaining);
    return sign + LastTwoDigits(distance / 60) + ':' + LastTwoDigits(distance % 60);
}

void OrvelForm::CalcolaCD() {
    fields_.CountDownCaption = CountDownText(fields_.OrvelCompletoText, fields_.DurataText);
}

}  // namespace orvel
