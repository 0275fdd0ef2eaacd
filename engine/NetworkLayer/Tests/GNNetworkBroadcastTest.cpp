/*
 * Checks the text form in which a network message travels: a 15-character prefix, a separator, the
 * id, the sub id and the body, parted by commas. The first test feeds GNParseNetworkMessage a
 * table of packets and then one buffer cut at two lengths. The second passes a message through
 * GNNetworkMessageWireForm and back through the parser, expecting the same ids and bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GNNetworkBroadcast.h"

namespace {

struct ParseCase {
    std::string bytes;
    bool isMessage;
    int32_t id;
    int32_t subId;
    std::string body;
};

}  // namespace

TEST(GNNetworkBroadcastTest, ParsesWithinTheReceivedLength) {
    const std::string prefix = "RRRRiiiiinnnggg";
    // An id that is not a number reads as 0, and one too large for 32 bits stops at the nearest
    // limit, so 99999999999 gives 2147483647. Only the comma after the sub id starts the body, so
    // "a,b" keeps its own comma.
    const std::vector<ParseCase> cases = {
        {prefix + ",7,2,abcde", true, 7, 2, "abcde"},
        {prefix + ",7,2,", true, 7, 2, ""},
        {prefix + ",-3,12,a,b", true, -3, 12, "a,b"},
        {prefix + ",x,y,z", true, 0, 0, "z"},
        // The character after the prefix is skipped whatever it is.
        {prefix + "#7,2,b", true, 7, 2, "b"},
        {prefix + ",99999999999,2,b", true, 2147483647, 2, "b"},
        {prefix + ",-99999999999,2,b", true, -2147483647 - 1, 2, "b"},
        {prefix + std::string(",7\0,2,b", 7), true, 7, 2, "b"},
        {prefix, false, 0, 0, ""},
        {prefix + ",", false, 0, 0, ""},
        {prefix + ",7", false, 0, 0, ""},
        {prefix + ",7,2", false, 0, 0, ""},
        {"RRRRiiiiinnnggX,7,2,x", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const ParseCase& c : cases) {
        GNetworkMessage message(-1, 0);
        const bool parsed = GNParseNetworkMessage(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), "192.168.1.20",
                                                  message);
        EXPECT_EQ(parsed, c.isMessage) << c.bytes;
        if (!parsed || !c.isMessage) continue;
        EXPECT_EQ(message.GetId(), c.id) << c.bytes;
        EXPECT_EQ(message.GetSubId(), c.subId) << c.bytes;
        EXPECT_EQ(std::string(message.BodyBytes(), static_cast<size_t>(message.BodyLength())), c.body) << c.bytes;
        int32_t length = 0;
        EXPECT_STREQ(message.GetSender(length).get(), "192.168.1.20");
    }
    // Nothing past the length counts: the commas beyond it are not seen.
    const std::string longer = prefix + ",7,2,body";
    GNetworkMessage message(-1, 0);
    // Three bytes past the prefix give ",7,", which lacks the comma that ends the sub id; six give
    // ",7,2,b", a body of one byte.
    EXPECT_FALSE(GNParseNetworkMessage(longer.data(), static_cast<int32_t>(prefix.size() + 3), "", message));
    EXPECT_TRUE(GNParseNetworkMessage(longer.data(), static_cast<int32_t>(prefix.size() + 6), "", message));
    EXPECT_EQ(message.BodyLength(), 1);
    EXPECT_EQ(message.BodyBytes()[0], 'b');
}

TEST(GNNetworkBroadcastTest, WireFormRoundTrips) {
    GNetworkMessage message(7, 2);
    message.SetBodyBytes("a\0b", 3);
    const std::string wire = GNNetworkMessageWireForm(message);
    // 15 bytes of prefix, 5 of ",7,2," and 3 of body make 23; the explicit length keeps the zero
    // byte in the expected string.
    EXPECT_EQ(wire, std::string("RRRRiiiiinnnggg,7,2,a\0b", 23));
    GNetworkMessage back(-1, 0);
    ASSERT_TRUE(GNParseNetworkMessage(wire.data(), static_cast<int32_t>(wire.size()), "10.1.2.3", back));
    EXPECT_EQ(back.GetId(), 7);
    EXPECT_EQ(back.GetSubId(), 2);
    EXPECT_EQ(std::string(back.BodyBytes(), 3), std::string("a\0b", 3));
}
