// The user's and the machine's names and the machine's Ethernet address,
// against the system's own tools and its interface table.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <set>
#include <string>

#include "MachineIdentity.h"
#include "OvTestSupport.h"
#include "Uni16Conversions.h"

namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trimmed(line);
}

// The addresses of the Ethernet interfaces (type 1) that can name the
// machine: not all zero, not a dial-up adapter's.
std::set<std::string> MachineAddresses() {
    std::set<std::string> addresses;
    DIR* folder = ::opendir("/sys/class/net");
    if (!folder) return addresses;
    while (const struct dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string base = "/sys/class/net/" + name + "/";
        if (FirstLine(base + "type") != "1") continue;
        const std::string address = FirstLine(base + "address");
        if (address.size() != 17 || address == "00:00:00:00:00:00" || address.rfind("44:45:53:54:00:", 0) == 0)
            continue;
        addresses.insert(address);
    }
    ::closedir(folder);
    return addresses;
}

}  // namespace

TEST(MachineIdentityTest, UserAndComputerNamesAsTheSystemGivesThem) {
    std::string user, host;
    ASSERT_EQ(ovtest::RunToolCapture({"id", "-un"}, user), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"hostname"}, host), 0);
    KvelSys::Core::uni16string name;
    ASSERT_TRUE(KvelSys::GetUserName16(name));
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(name), Trimmed(user));
    ASSERT_TRUE(KvelSys::GetComputerName16(name));
    // The whole host name, also past 15 characters.
    EXPECT_EQ(KvelSys::Core::Uni16ToUtf8String(name), Trimmed(host));
}

TEST(MachineIdentityTest, AdapterAddressIsOneOfTheMachinesEthernetAddresses) {
    const std::set<std::string> expected = MachineAddresses();
    std::string address = "unchanged";
    ASSERT_TRUE(KvelSys::GetAdapterAddress(address));
    if (expected.empty()) {
        // Without an Ethernet card the text stays, or is a dial-up one.
        EXPECT_TRUE(address == "unchanged" || address.rfind("44:45:53:54:00:", 0) == 0) << address;
    } else {
        EXPECT_EQ(expected.count(address), 1u) << address;
    }
}
