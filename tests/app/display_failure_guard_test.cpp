/*
 * Checks that DisplayFailureGuard holds Qt's messages back while it is on, and then gives them in
 * order to the handler that was installed before it. That handler is Record, which appends to the
 * shared list seen; the fixture empties the list and installs Record before each test body creates
 * its guard.
 */
#include "display_failure_guard.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace orvel {
namespace {

Q_LOGGING_CATEGORY(lcPlatform, "orvel.test.platform")

struct Seen {
    QtMsgType type;
    std::string category;
    std::string text;
};
std::vector<Seen> seen;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The texts are copied, as the context is only valid during the call, and its category may be
    // null.
    seen.push_back({type, context.category != nullptr ? context.category : "", text.toStdString()});
}

// Records what reaches the handler that was there before the guard, and puts the default back.
class RecordedMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        qInstallMessageHandler(Record);
    }
    void TearDown() override { qInstallMessageHandler(nullptr); }
};

TEST_F(RecordedMessages, PassesOnWhatItHeldInOrderWhenItEnds) {
    DisplayFailureGuard guard;
    qCWarning(lcPlatform, "first");
    qInfo("second");
    EXPECT_TRUE(seen.empty()) << "held back while the guard is on";
    guard.End();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].type, QtWarningMsg);
    EXPECT_EQ(seen[0].category, "orvel.test.platform");
    EXPECT_EQ(seen[0].text, "first");
    EXPECT_EQ(seen[1].type, QtInfoMsg);
    EXPECT_EQ(seen[1].text, "second");
}

TEST_F(RecordedMessages, PutsTheHandlerBackWhenItEnds) {
    { DisplayFailureGuard guard; }
    // The guard ended by leaving its scope, without End(). A count of one shows that this message
    // reached Record and that nothing else did.
    qWarning("after");
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, "after");
}

}  // namespace
}  // namespace orvel
