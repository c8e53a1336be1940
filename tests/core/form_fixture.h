#pragma once

// A loaded form on a fake clock.

#include <gtest/gtest.h>

#include <cstdint>

#include "fake_host.h"
#include "form_fields.h"
#include "orvel_form.h"

namespace orvel::testing {

// Not one of the fixed colours, so a test can tell that nothing has written it yet.
inline constexpr Rgb kWindowTextColor{1, 2, 3};

// Never a countdown line: a caption that still reads so after a handler was not rewritten by it.
inline constexpr const char* kUnwrittenCountDown = "unwritten";

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override { form.FormLoad(); }

    void Start() {
        ASSERT_EQ(fields.CheckStartStopValue, 0);
        form.StartStopClick();
    }
    void Stop() {
        ASSERT_EQ(fields.CheckStartStopValue, 1);
        form.StartStopClick();
    }
    // Moves the clock on, then lets one tick see it.
    void AdvanceAndTick(std::int64_t seconds) {
        host.Advance(seconds);
        form.Timer1Timer();
    }
    void TypeDuration(const char* text) {
        fields.DurataText = text;
        form.DurataChange();
    }

    FakeHost host{"10.00.00"};
    FormFields fields{kWindowTextColor};
    OrvelForm form{fields, host};
};

}  // namespace orvel::testing
