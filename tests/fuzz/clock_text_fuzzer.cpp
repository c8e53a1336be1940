// Arbitrary texts through the duration check and every clock text operation. Nothing may crash
// or overflow (the sanitizers watch), and each result must be what the operation promises.
//
// Input: text A, a line break, text B, a line break, then a number of seconds N in decimal (or,
// when that does not read as one, its bytes folded into 64 bits).

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "clock_text.h"
#include "countdown_line.h"
#include "duration_check.h"
#include "fuzz_check.h"

namespace {

using orvel::ClockText::kLongestSeconds;

// Compares against the ASCII range directly, so a byte above 127, which may be negative as a char,
// is simply not a digit, and no locale plays a part.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The empty text has to be ruled out by hand, because all_of is true for an empty range.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The duration rule worked out afresh: digits only, and after the leading zeros at most two
// digits, so at most 99. The value, or nothing for a text the rule turns down.
std::optional<int> ExpectedDuration(std::string_view text) {
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    // Skips the leading zeros: "007" leaves "7". For "000" nothing is left and first is npos,
    // which substr would answer with an exception, so the value 0 is returned before that.
    const auto first = text.find_first_not_of('0');
    if (first == std::string_view::npos) {
        return 0;
    }
    const std::string_view significant = text.substr(first);
    // Limiting the length before the loop keeps the value at 99 or less, so the int cannot
    // overflow however long the text is.
    if (significant.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : significant) {
        value = value * 10 + (c - '0');
    }
    return value;
}

// Takes 128 bits so that a sum with any 64-bit N is still exact when it gets here; only then is it
// cut to the range from 0 to kLongestSeconds. -5 becomes 0.
std::int64_t Clamped(__int128 seconds) {
    return static_cast<std::int64_t>(
        std::clamp<__int128>(seconds, 0, static_cast<__int128>(kLongestSeconds)));
}

// Rounds down where plain division rounds toward zero: -61 gives -((61 + 59) / 60) = -2, and -60
// gives -(119 / 60) = -1.
std::int64_t FloorMinutes(std::int64_t seconds) {
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

std::int64_t ReadNumber(std::string_view text) {
    std::int64_t value = 0;
    // The number counts only if from_chars used up the whole text. "12x", an empty text and a
    // value beyond 64 bits all go on to the folding below, which gives 847559 for "12x" and 0 for
    // the empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) {
        return value;
    }
    // Folding is done unsigned because there an overflow wraps, while in a signed type it would be
    // undefined.
    std::uint64_t folded = 0;
    for (const char c : text) {
        folded = folded * 131 + static_cast<unsigned char>(c);
    }
    return static_cast<std::int64_t>(folded);
}

// Hours, then two-digit minutes and seconds below 60: "0.25.00".
void CheckWritten(const std::string& text) {
    // Comes first because the checks below index back from the end, and n - 6 must leave at least
    // one digit for the hours. In "0.25.00" n is 7 and the dots are at 1 and 4.
    ORVEL_FUZZ_REQUIRE(text.size() >= 7);
    const std::size_t n = text.size();
    ORVEL_FUZZ_REQUIRE(text[n - 3] == '.' && text[n - 6] == '.');
    ORVEL_FUZZ_REQUIRE(AllDigits(std::string_view(text).substr(0, n - 6)));
    ORVEL_FUZZ_REQUIRE(text[n - 5] >= '0' && text[n - 5] <= '5' && IsDigit(text[n - 4]));
    ORVEL_FUZZ_REQUIRE(text[n - 2] >= '0' && text[n - 2] <= '5' && IsDigit(text[n - 1]));
    // A leading zero is allowed only when it is the whole hours part: "0.25.00" passes and
    // "00.25.00" does not.
    ORVEL_FUZZ_REQUIRE(n - 6 == 1 || text[0] != '0');
}

void CheckText(std::string_view a, std::string_view b, std::int64_t n) {
    const std::optional<int> expectedDuration = ExpectedDuration(a);
    ORVEL_FUZZ_REQUIRE(orvel::IsAcceptedDuration(a) == expectedDuration.has_value());

    const std::optional<std::int64_t> readA = orvel::ClockText::Read(a);
    const std::optional<std::int64_t> readB = orvel::ClockText::Read(b);
    if (readA) {
        ORVEL_FUZZ_REQUIRE(*readA >= 0);
        ORVEL_FUZZ_REQUIRE(std::count(a.begin(), a.end(), '.') == 2);
        ORVEL_FUZZ_REQUIRE(
            std::all_of(a.begin(), a.end(), [](char c) { return IsDigit(c) || c == '.'; }));
        const std::string written = orvel::ClockText::Write(*readA);
        CheckWritten(written);
        // The round trip is compared with the clamped value, so a text that reads beyond
        // kLongestSeconds must come back as kLongestSeconds.
        ORVEL_FUZZ_REQUIRE(orvel::ClockText::Read(written) == Clamped(*readA));
    }
    // The expectations below count a text that Read turns down as 0 seconds.
    const std::int64_t secondsA = readA.value_or(0);
    const std::int64_t secondsB = readB.value_or(0);

    const std::string written = orvel::ClockText::Write(n);
    CheckWritten(written);
    ORVEL_FUZZ_REQUIRE(orvel::ClockText::Read(written) == Clamped(n));

    ORVEL_FUZZ_REQUIRE(orvel::ClockText::SecondsBetween(a, b) == secondsB - secondsA);
    // Each time is rounded down to its minute before subtracting: 59 s and 61 s are one minute
    // apart here, although only two seconds lie between them.
    ORVEL_FUZZ_REQUIRE(orvel::ClockText::MinutesBetween(a, b) ==
                       FloorMinutes(secondsB) - FloorMinutes(secondsA));

    const std::string moved = orvel::ClockText::AddSeconds(a, n);
    CheckWritten(moved);
    ORVEL_FUZZ_REQUIRE(orvel::ClockText::Read(moved) ==
                       Clamped(static_cast<__int128>(secondsA) + n));

    const std::string movedMinutes = orvel::ClockText::AddMinutes(a, n);
    CheckWritten(movedMinutes);
    const std::optional<std::int64_t> readMoved = orvel::ClockText::Read(movedMinutes);
    ORVEL_FUZZ_REQUIRE(readMoved.has_value());
    // Within these limits n * 60 is at most 60'000'000'000 and fits 64 bits. For a larger N the
    // product itself could overflow in this test, so there only the form of the result is checked.
    if (n >= -1'000'000'000 && n <= 1'000'000'000) {
        ORVEL_FUZZ_REQUIRE(*readMoved == Clamped(static_cast<__int128>(secondsA) + n * 60));
    }

    const std::int64_t minute = orvel::ClockText::MinuteOfHour(a);
    ORVEL_FUZZ_REQUIRE(minute >= 0 && minute < 60);

    const std::string shown = orvel::ClockText::MinutesSeconds(a);
    ORVEL_FUZZ_REQUIRE(shown.size() == std::min<std::size_t>(a.size(), 5));
    ORVEL_FUZZ_REQUIRE(shown.find('.') == std::string::npos);

    const std::string target = orvel::ClockText::TargetText(a);
    // The text goes in unread, so even "x" has to give "00.x.00".
    ORVEL_FUZZ_REQUIRE(target == "00." + std::string(a) + ".00");

    const std::int64_t duration = orvel::ClockText::DurationMinutes(a);
    ORVEL_FUZZ_REQUIRE(duration >= 0 && duration <= 32767);
    // An accepted text must give its exact value, "007" giving 7; for a refused one only the range
    // above is required.
    if (expectedDuration) {
        ORVEL_FUZZ_REQUIRE(duration == *expectedDuration);
    }

    const std::string countDown = orvel::CountDownText(a, b);
    ORVEL_FUZZ_REQUIRE(countDown.size() == 6);
    ORVEL_FUZZ_REQUIRE(countDown[0] == '-' || countDown[0] == '+' || countDown[0] == ' ');
    ORVEL_FUZZ_REQUIRE(IsDigit(countDown[1]) && IsDigit(countDown[2]) && countDown[3] == ':' &&
                       IsDigit(countDown[4]) && IsDigit(countDown[5]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a line break find gives npos, which min turns into the input's size: then all of the
    // input is A, while B and the number are empty.
    const std::size_t firstBreak = std::min(input.find('\n'), input.size());
    const std::string_view a = input.substr(0, firstBreak);
    // The position after the break is capped as well, since substr throws when it starts beyond
    // the end.
    const std::string_view rest = input.substr(std::min(firstBreak + 1, input.size()));
    const std::size_t secondBreak = std::min(rest.find('\n'), rest.size());
    const std::string_view b = rest.substr(0, secondBreak);
    const std::string_view number = rest.substr(std::min(secondBreak + 1, rest.size()));
    const std::int64_t n = ReadNumber(number);
    CheckText(a, b, n);
    // The second run swaps the texts and reverses N, so B goes through the checks made on A alone.
    // The smallest 64-bit number has no positive counterpart and negating it would overflow, so 0
    // stands in for it.
    CheckText(b, a, n == std::numeric_limits<std::int64_t>::min() ? 0 : -n);
    return 0;
}
