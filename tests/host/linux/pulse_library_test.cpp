#include "pulse_library.h"

#include <gtest/gtest.h>

#include <string>

namespace orvel {
namespace {

TEST(PulseLibrary, OpensWithEveryFunctionTheToneUses) {
    std::string failure;
    const PulseLibrary* library = OpenPulseLibrary(failure);
    ASSERT_NE(library, nullptr) << failure;
    ASSERT_NE(library->strerror, nullptr);
    // The function really is the library's: it knows the server's error texts.
    EXPECT_STRNE(library->strerror(PA_ERR_CONNECTIONREFUSED), "");
}

TEST(PulseLibrary, IsOpenedOnceForTheProcess) {
    std::string failure;
    EXPECT_EQ(OpenPulseLibrary(failure), OpenPulseLibrary(failure));
}

}  // namespace
}  // namespace orvel
