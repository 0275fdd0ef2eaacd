// The machine's own IPv4 addresses, compared with what `hostname -I` lists.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GNFactory.h"
#include "GNNetworkConfigurationImp.h"
#include "NetworkTestServers.h"
#include "PNWin32NetworkConfigImp.h"

namespace {

// The IPv4 addresses `hostname -I` lists, as numbers, in its order.
std::vector<uint32_t> HostnameAddresses() {
    std::string out;
    std::vector<uint32_t> addresses;
    // If the tool fails the list is empty, which the caller treats like a machine without an
    // interface address.
    if (ovtest::RunToolCapture({"hostname", "-I"}, out) != 0) return addresses;
    std::istringstream words(out);
    std::string word;
    uint32_t address = 0;
    // A colon marks an IPv6 address, which is skipped; words that do not read as four numbers are
    // dropped too.
    while (words >> word)
        if (word.find(':') == std::string::npos && PNWin32NetworkConfigImp::ReadDottedAddress(word, address))
            addresses.push_back(address);
    return addresses;
}

}  // namespace

TEST(PNWin32NetworkConfigImpTest, DottedAddressesAreFourNumbersUpTo255) {
    const struct {
        const char* text;
        bool ok;
        uint32_t address;
    } cases[] = {
        {"192.168.1.20", true, 0xC0A80114u}, {"10.0.0.5", true, 0x0A000005u}, {"0.0.0.0", true, 0},
        {"255.255.255.255", true, 0xFFFFFFFFu}, {"256.1.1.1", false, 0}, {"1.2.3", false, 0},
        {"1.2.3.4.5", false, 0}, {"1.2.3.4 ", false, 0}, {"-1.2.3.4", false, 0}, {"1..3.4", false, 0},
        {"0001.2.3.4", false, 0}, {"fe80::1", false, 0}, {"", false, 0}, {"a.b.c.d", false, 0},
    };
    for (const auto& c : cases) {
        // The 7 is a marker: a refused text must leave the output as it was.
        uint32_t address = 7;
        EXPECT_EQ(PNWin32NetworkConfigImp::ReadDottedAddress(c.text, address), c.ok) << c.text;
        EXPECT_EQ(address, c.ok ? c.address : 7u) << c.text;
    }
}

// A fixture with its own name, because GoogleTest does not allow TEST and TEST_F in the same
// suite.
class PNWin32NetworkConfigServiceTest : public nettest::NetworkServiceTest {};

TEST_F(PNWin32NetworkConfigServiceTest, TheMachinesOwnAddresses) {
    const std::unique_ptr<GNNetworkConfigurationImp> config(GNNetworkModule::GetFactory()->CreateNetworkConfiguration());
    ASSERT_NE(dynamic_cast<PNWin32NetworkConfigImp*>(config.get()), nullptr);
    std::vector<uint32_t> expected = HostnameAddresses();
    // Without an interface address the name service's answer stands.
    if (expected.empty()) expected.push_back(0x7F000001u);
    uint32_t primary = 0;
    ASSERT_TRUE(config->GetPrimaryAddress(primary));
    // The primary address is the first one listed, so the order matters here and in the loop
    // below.
    EXPECT_EQ(primary, expected.front());
    // A table with two entries keeps them first.
    GTable<uint32_t> table;
    table.Append(1);
    table.Append(2);
    ASSERT_TRUE(config->GetAddresses(table));
    // The addresses are appended: with three of them the table holds five entries, and the first
    // address is at index 2.
    ASSERT_EQ(table.Count(), static_cast<int32_t>(expected.size()) + 2);
    EXPECT_EQ(table[0], 1u);
    EXPECT_EQ(table[1], 2u);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(table[static_cast<int32_t>(i) + 2], expected[i]);
    // The last address is used so that, on a machine with several, a comparison with the primary
    // one alone would fail.
    EXPECT_TRUE(config->HasAddress(expected.back()));
    EXPECT_FALSE(config->HasAddress(0xC0000201u + 250));  // 192.0.2.251, documentation range
    EXPECT_FALSE(config->HasAddress(0));
}
