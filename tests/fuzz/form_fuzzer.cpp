// Arbitrary sequences of what a user and the clock can do to the timer: clicks, typed durations
// and seconds passing, also across midnight. Nothing may crash or overflow, the fields stay
// well-formed, and while the count runs it gains exactly the seconds that passed.
//
// Input: one command per byte; a typed duration takes the bytes up to the next line break, and a
// step of the clock the next two bytes as its number of seconds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clock_text.h"
#include "duration_check.h"
#include "fake_host.h"
#include "form_fields.h"
#include "fuzz_check.h"
#include "orvel_form.h"

namespace {

constexpr orvel::Rgb kWindowText{0, 0, 0};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void CheckFields(const orvel::FormFields& fields) {
    ORVEL_FUZZ_REQUIRE(orvel::IsAcceptedDuration(fields.DurataText));
    ORVEL_FUZZ_REQUIRE(orvel::ClockText::Read(fields.OrvelCompletoText).has_value());
    ORVEL_FUZZ_REQUIRE(fields.TempoCaption.size() == 5 && fields.TempoCaption[2] == ':');
    const std::string& countDown = fields.CountDownCaption;
    ORVEL_FUZZ_REQUIRE(countDown.size() == 6 && countDown[3] == ':');
    ORVEL_FUZZ_REQUIRE(countDown[0] == '-' || countDown[0] == '+' || countDown[0] == ' ');
    ORVEL_FUZZ_REQUIRE(IsDigit(countDown[1]) && IsDigit(countDown[2]) && IsDigit(countDown[4]) &&
                       IsDigit(countDown[5]));
    ORVEL_FUZZ_REQUIRE(fields.CheckStartStopValue == 0 || fields.CheckStartStopValue == 1);
    ORVEL_FUZZ_REQUIRE(fields.StartStopCaption ==
                       (fields.CheckStartStopValue == 1 ? "STOP" : "START"));
    ORVEL_FUZZ_REQUIRE(fields.ResetEnabled == (fields.CheckStartStopValue == 0));
    ORVEL_FUZZ_REQUIRE(fields.WindowHeight == orvel::kCompactHeightTwips ||
                       fields.WindowHeight == orvel::kExpandedHeightTwips);
    const orvel::Rgb frame = fields.CorniceBackColor;
    ORVEL_FUZZ_REQUIRE(frame == orvel::kNeutralGrey || frame == orvel::kLightYellow ||
                       frame == orvel::kWhite || frame == orvel::kRed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvel::FormFields fields(kWindowText);
    orvel::testing::FakeHost host("23.59.00");
    orvel::OrvelForm form(fields, host);
    form.FormLoad();
    CheckFields(fields);

    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t command = data[i++];
        switch (command % 8) {
            case 0: {
                // Some seconds pass, less than a day, then a tick.
                std::int64_t seconds = 0;
                for (int k = 0; k < 2 && i < size; ++k) {
                    seconds = seconds * 256 + data[i++];
                }
                const bool running = fields.CheckStartStopValue == 1;
                const std::int64_t before = *orvel::ClockText::Read(fields.OrvelCompletoText);
                host.Advance(seconds);
                form.Timer1Timer();
                const std::int64_t after = *orvel::ClockText::Read(fields.OrvelCompletoText);
                ORVEL_FUZZ_REQUIRE(after - before == (running ? seconds : 0));
                for (const auto& beep : host.beeps) {
                    ORVEL_FUZZ_REQUIRE(beep.frequencyHz == orvel::kBeepFrequencyHz &&
                                       beep.durationMs == orvel::kBeepDurationMs);
                }
                host.beeps.clear();
                break;
            }
            case 1:
                form.StartStopClick();
                break;
            case 2:
                if (fields.ResetEnabled) {
                    form.ResetClick();
                }
                break;
            case 3:
                form.AddMinClick();
                break;
            case 4:
                form.DecMinClick();
                break;
            case 5:
                form.PiuClick();
                break;
            case 6: {
                std::string typed;
                while (i < size && data[i] != '\n') {
                    typed.push_back(static_cast<char>(data[i++]));
                }
                ++i;
                fields.DurataText = typed;
                form.DurataChange();
                break;
            }
            default:
                fields.AvvisaValue = 1 - fields.AvvisaValue;
                break;
        }
        CheckFields(fields);
    }
    return 0;
}
