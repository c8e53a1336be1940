#include "accessible_names.h"

#include <gtest/gtest.h>

#include "case_name.h"
#include "control_table.h"

namespace orvel {
namespace {

struct TextsCase {
    const char* name;
    const char* control;
    const char* caption;
    const char* readName;
    const char* readDescription;
};

class ReadAs : public ::testing::TestWithParam<TextsCase> {};

TEST_P(ReadAs, NameAndDescriptionForTheCaptionShown) {
    const TextsCase& row = GetParam();
    const AccessibleTexts texts = AccessibleTextsFor(Control(row.control), row.caption);
    EXPECT_EQ(texts.name, row.readName);
    EXPECT_EQ(texts.description, row.readDescription);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadAs,
    ::testing::Values(
        // The two lines the timer rewrites: read as they stand, described by what they count.
        TextsCase{"elapsed", "Tempo", "01:05", "01:05", "Tempo trascorso"},
        TextsCase{"elapsed_at_start", "Tempo", "00:00", "00:00", "Tempo trascorso"},
        TextsCase{"countdown", "CountDown", "-23:55", "-23:55", "Tempo mancante"},
        TextsCase{"countdown_passed", "CountDown", "+01:00", "+01:00", "Tempo mancante"},
        // Labels that say what they stand for need nothing more.
        TextsCase{"sentence", "Label1", "Avvisa raggiunti i", "Avvisa raggiunti i", ""},
        TextsCase{"minutes", "Label2", "minuti", "minuti", ""},
        // The view toggle's Webdings triangles: what pressing it does, never "6" or "5".
        TextsCase{"show_duration", "Piu", "6", "Mostra la durata", ""},
        TextsCase{"hide_duration", "Piu", "5", "Nascondi la durata", ""},
        TextsCase{"unknown_glyph", "Piu", "4", "Mostra la durata", ""},
        TextsCase{"start", "StartStop", "START", "START", ""},
        TextsCase{"stop", "StartStop", "STOP", "STOP", ""},
        TextsCase{"reset", "Reset", "RESET", "RESET", ""},
        TextsCase{"one_minute_more", "AddMin", "+", "Un minuto in più", ""},
        TextsCase{"one_minute_less", "DecMin", "-", "Un minuto in meno", ""},
        // What the user types into the field is its value, not its name.
        TextsCase{"duration", "Durata", "7", "Durata in minuti", ""},
        TextsCase{"beep", "Avvisa", "Beep a tempo scaduto", "Beep a tempo scaduto", ""},
        // The shapes: nothing to read.
        TextsCase{"frame", "Cornice", "", "", ""}),
    ::orvel::testing::CaseName{});

// A control the user can see and reach with no name would be read as nothing, or as its glyph.
TEST(ReadAs, EveryControlTheUserMeetsHasANameForItsFirstCaption) {
    for (const ControlSpec& control : Controls()) {
        if (control.kind == ControlKind::Shape) {
            continue;
        }
        EXPECT_FALSE(AccessibleTextsFor(control, control.text).name.empty()) << control.name;
    }
}

}  // namespace
}  // namespace orvel
