/*
 * Checks the network error texts in two steps: first the code table itself, then the texts found
 * through GStringTable once GNRegisterNetworkMessages has put them there. The first test reads the
 * table without any set-up, while the second needs the framework running around its lookups.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GBaseInitialize.h"
#include "GNNetworkMessages.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

std::string TableText(int32_t id) { return GStringTable::GetString(id).ToStdString(GUTF8Encoding::Instance()); }

}  // namespace

TEST(GNNetworkMessagesTest, NetworkTableHoldsEveryCodeButOne) {
    ASSERT_EQ(kGNNetworkMessageCount, 174);
    std::set<int32_t> codes;
    // A set drops duplicates, so a size of 174 also shows that no code is used twice.
    for (int32_t i = 0; i < kGNNetworkMessageCount; ++i) codes.insert(kGNNetworkMessages[i].id);
    EXPECT_EQ(codes.size(), 174u);
    EXPECT_EQ(*codes.begin(), 10111000);
    EXPECT_EQ(*codes.rbegin(), 10111174);
    // 10111000 to 10111174 spans 175 codes, so 174 distinct ones leave exactly one gap, and this
    // is it.
    EXPECT_EQ(codes.count(10111164), 0u);
    EXPECT_EQ(kGNMailMessageCount, 11);
}

TEST(GNNetworkMessagesTest, RegisteredTextsAreLookedUpByCode) {
    ASSERT_TRUE(GBaseInitialize());
    GNRegisterNetworkMessages();
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {
        {10111000, "General network error"},
        {10111054, "Failed to  load CSFTPL.dll"},
        {10111104,
         "The requested name is valid, but does not have an IP address at the Domain Name Server.  Please check "
         "the DNS setup."},
        {10111119, "Can't opent attached file"},
        {10111147, "Failed to load IPWorks.dll"},
        {10111163, "Input stream must have seeking enabled."},
        {10111165, "The server's SFTP draft version is unsupported."},
        {10111174, "The server does not support passive FTP"},
        {99500, "Creating e-mail message"},
        {99505, "Check the host name in the E-mail Preferences."},
        {99600, "Error while setting the SMTP server: "},
        {99601, "Error while setting the SMTP port: "},
        {10111164, ""},
    };
    // The last case is the gap in the table: an unregistered code must give an empty text.
    for (const auto& c : cases) EXPECT_EQ(TableText(c.id), c.text) << c.id;
    // A second registration keeps the texts in place.
    GNRegisterNetworkMessages();
    EXPECT_EQ(TableText(10111000), "General network error");
    GBaseTerminate();
}
