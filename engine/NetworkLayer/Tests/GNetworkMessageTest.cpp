/*
 * Checks that GNetworkMessage keeps ids, body and sender through setting, copying and assignment.
 * The two helpers read body and sender with the length the getter reports, so bodies with a zero
 * byte compare in full.
 */
#include <gtest/gtest.h>

#include <string>

#include "GNetworkMessage.h"

namespace {

std::string Body(const GNetworkMessage& m) {
    int32_t length = -1;
    auto body = m.GetBody(length);
    // The returned buffer has a terminator just past the reported length, even when that length is
    // 0.
    EXPECT_EQ(body[length], 0);
    return std::string(body.get(), static_cast<size_t>(length));
}

std::string Sender(const GNetworkMessage& m) {
    int32_t length = -1;
    auto sender = m.GetSender(length);
    EXPECT_EQ(sender[length], 0);
    return std::string(sender.get(), static_cast<size_t>(length));
}

}  // namespace

TEST(GNetworkMessageTest, MadeSetAndCopied) {
    GNetworkMessage empty(3, 4);
    EXPECT_EQ(empty.GetId(), 3);
    EXPECT_EQ(empty.GetSubId(), 4);
    EXPECT_EQ(Body(empty), "");
    EXPECT_EQ(Sender(empty), "");

    GNetworkMessage text("hello", 7, 2);
    EXPECT_EQ(Body(text), "hello");
    text.SetBodyBytes("a\0b", 3);
    EXPECT_EQ(Body(text), std::string("a\0b", 3));
    text.SetSender("10.0.0.9");
    GNetworkMessage copy(text);
    EXPECT_EQ(copy.GetId(), 7);
    EXPECT_EQ(copy.GetSubId(), 2);
    EXPECT_EQ(Body(copy), std::string("a\0b", 3));
    EXPECT_EQ(Sender(copy), "10.0.0.9");

    // Null clears the text to an empty one.
    copy.SetBody(nullptr);
    copy.SetSender(nullptr);
    EXPECT_EQ(Body(copy), "");
    EXPECT_EQ(Sender(copy), "");
    copy.SetIds(-1, 0);
    EXPECT_EQ(copy.GetId(), -1);
    // Assigning over the cleared copy brings the three bytes back, and shows that clearing it left
    // the source untouched.
    copy = text;
    EXPECT_EQ(Body(copy), std::string("a\0b", 3));
}
