// Runs on a bare X server (tests/harness/with-desktop.sh --no-wm), where the test plays the window
// manager by naming itself on a check window.

#include "x11_title_buttons.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <vector>

#include "case_name.h"
#include "ewmh_connection.h"
#include "x11_client.h"

namespace orvel {
namespace {

struct ManagerCase {
    const char* name;
    const char* windowManager;
    bool utility;
};

class CloseButtonOnly : public ::testing::TestWithParam<ManagerCase> {};

TEST_P(CloseButtonOnly, MakesAUtilityWindowForKWinAlone) {
    testing::Client client;
    ASSERT_TRUE(client.Ok());
    const xcb_window_t check = client.Create({.name = "check"});
    client.SetText(check, client.Atom("_NET_WM_NAME"), client.Atom("UTF8_STRING"),
                   GetParam().windowManager);
    const xcb_atom_t supportingCheck = client.Atom("_NET_SUPPORTING_WM_CHECK");
    client.SetList(client.Root(), supportingCheck, XCB_ATOM_WINDOW, {check});
    const xcb_window_t window = client.Create({.name = "ours"});
    const xcb_atom_t normal = client.Atom("_NET_WM_WINDOW_TYPE_NORMAL");
    client.SetList(window, client.Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, {normal});

    EwmhConnection ewmh(client.Connection());
    ASSERT_NE(ewmh.Get(), nullptr);
    AskForCloseButtonOnly(*ewmh.Get(), 0, window);

    const std::vector<std::uint32_t> expected =
        GetParam().utility
            ? std::vector<std::uint32_t>{client.Atom("_NET_WM_WINDOW_TYPE_UTILITY"), normal}
            : std::vector<std::uint32_t>{normal};
    EXPECT_EQ(client.List(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM), expected);
    // Root properties outlive the client that set them; the next case must find a bare server.
    xcb_delete_property(client.Connection(), client.Root(), supportingCheck);
    client.Focus();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, CloseButtonOnly,
                         ::testing::Values(ManagerCase{"kwin", "KWin", true},
                                           ManagerCase{"mutter", "GNOME Shell", false},
                                           ManagerCase{"openbox", "Openbox", false},
                                           ManagerCase{"none", "", false}),
                         ::orvel::testing::CaseName{});

}  // namespace
}  // namespace orvel
