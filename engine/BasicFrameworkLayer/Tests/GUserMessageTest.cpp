/*
 * Tests the replaceable object through which the framework asks the user questions and shows
 * alerts. With none installed, a default object answers yes at once; an installed one receives the
 * calls, and is destroyed when another object or null takes its place. The instance is global, so
 * both tests end or begin by resetting it.
 */
#include "GString.h"
#include "GUserMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A host's message object: records what it was asked and answers "no".
class HostMessage : public GUserMessage {
public:
    // Both pointers lead to locals of the test, which must outlive this object because the
    // destructor still writes through one of them.
    HostMessage(std::string* log, bool* destroyed) : fLog(log), fDestroyed(destroyed) {}
    ~HostMessage() override { *fDestroyed = true; }
    bool AskOkCancel(const GString& title, const GString& text) override {
        fLog->append("ask;");
        // The default object answers true, so a false result proves that the call reached this
        // override.
        return false;
    }
    void ShowAlert(const GString& title, const GString& text) override { fLog->append("alert;"); }

private:
    std::string* fLog;
    bool* fDestroyed;
};

TEST(GUserMessage, WithoutAHostEveryQuestionIsAnsweredYes) {
    GUserMessage::SetInstance(nullptr);
    GUserMessage* plain = GUserMessage::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GUserMessage::Instance(), plain);
    const GString title("Title"), text("Text");
    EXPECT_TRUE(plain->AskOkCancel(title, text));
    EXPECT_TRUE(plain->AskOkCancelAlert(title, text));
    EXPECT_TRUE(plain->AskYesNo(title, text));
    EXPECT_NO_THROW(plain->ShowAlert(title, text));
    EXPECT_NO_THROW(plain->ShowMessage(title, text));
}

TEST(GUserMessage, AnInstalledHostObjectIsCalledAndOwned) {
    std::string log;
    bool firstGone = false, secondGone = false;
    auto* host = new HostMessage(&log, &firstGone);
    GUserMessage::SetInstance(host);
    GUserMessage::SetInstance(host);  // the same one again: kept
    EXPECT_FALSE(firstGone);
    ASSERT_EQ(GUserMessage::Instance(), host);
    EXPECT_FALSE(GUserMessage::Instance()->AskOkCancel(GString("t"), GString("x")));
    GUserMessage::Instance()->ShowAlert(GString("t"), GString("x"));
    // The base class answers here, so the log gains no entry.
    EXPECT_TRUE(GUserMessage::Instance()->AskYesNo(GString("t"), GString("x")));  // not overridden
    EXPECT_EQ(log, "ask;alert;");

    // A different object replaces the first, which is destroyed during this call.
    GUserMessage::SetInstance(new HostMessage(&log, &secondGone));
    EXPECT_TRUE(firstGone);
    GUserMessage::SetInstance(nullptr);
    EXPECT_TRUE(secondGone);
    // Back to the unattended answers on the next use.
    EXPECT_TRUE(GUserMessage::Instance()->AskOkCancel(GString("t"), GString("x")));
    GUserMessage::SetInstance(nullptr);
}

}  // namespace
