#include "grown_places.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "control_table.h"
#include "orvel_form.h"
#include "view_fit.h"

namespace orvel {
namespace {

std::size_t IndexOf(std::string_view name) {
    return static_cast<std::size_t>(&Control(name) - Controls().data());
}

// The widths the named controls need, at 0 for the others.
std::vector<int> Needing(std::initializer_list<std::pair<std::string_view, int>> widths) {
    std::vector<int> needed(Controls().size(), 0);
    for (const auto& [name, width] : widths) {
        needed[IndexOf(name)] = width;
    }
    return needed;
}

TEST(GrownPlaces, NothingGrownIsTheTable) {
    const std::vector<PixelPlace> places = GrownPlaces(144, {});
    ASSERT_EQ(places.size(), Controls().size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i], PlaceAt(Controls()[i].rect, 144)) << Controls()[i].name;
    }
    // The buttons overlap in the table, and keep overlapping.
    EXPECT_GT(places[IndexOf("Reset")].Right(), places[IndexOf("Piu")].left);
}

// At 144 dpi "Avvisa raggiunti i" needs 134 pixels of its 125: the duration field moves from 128
// to 134, and "minuti" as far as it then needs, from 168 to 172.
TEST(GrownPlaces, ARowMovesRightByJustWhatTheGrownLabelCovers) {
    const std::vector<PixelPlace> table = GrownPlaces(144, {});
    const std::vector<PixelPlace> places = GrownPlaces(144, Needing({{"Label1", 134}}));
    EXPECT_EQ(places[IndexOf("Label1")], (PixelPlace{0, 168, 134, 26}));
    EXPECT_EQ(places[IndexOf("Durata")].left, 134);
    EXPECT_EQ(places[IndexOf("Durata")].width, table[IndexOf("Durata")].width);
    EXPECT_EQ(places[IndexOf("Label2")].left, 172);
    for (const char* name : {"Tempo", "CountDown", "Reset", "Piu", "StartStop", "Avvisa"}) {
        EXPECT_EQ(places[IndexOf(name)], table[IndexOf(name)]) << name;
    }
}

TEST(GrownPlaces, ALabelThatStaysClearOfItsNeighbourMovesNothing) {
    // At 120 dpi the label ends at 104 and the field begins at 107.
    const std::vector<PixelPlace> places = GrownPlaces(120, Needing({{"Label1", 107}}));
    EXPECT_EQ(places[IndexOf("Label1")].width, 107);
    EXPECT_EQ(places[IndexOf("Durata")], PlaceAt(Control("Durata").rect, 120));
    // A need below the table's width keeps the table's.
    EXPECT_EQ(GrownPlaces(120, Needing({{"Label2", 10}}))[IndexOf("Label2")].width, 35);
}

TEST(GrownPlaces, TheExpandedViewGrowsToHoldAGrownBeepSwitch) {
    const PixelSize table = ViewNeeds(kExpandedHeightTwips, GrownPlaces(120, {}));
    const std::vector<PixelPlace> grown = GrownPlaces(120, Needing({{"Avvisa", 180}}));
    EXPECT_EQ(ViewNeeds(kExpandedHeightTwips, grown).width, 10 + 180 + 1);
    EXPECT_EQ(ViewNeeds(kCompactHeightTwips, grown), ViewNeeds(kCompactHeightTwips, 120));
    EXPECT_EQ(table, ViewNeeds(kExpandedHeightTwips, 120));
}

}  // namespace
}  // namespace orvel
