/*
 * Checks the gathered workstation identity against answers obtained another way: the system's own
 * tools for the user and host name, and the files under /sys/class/net for the network address. It
 * also checks that the identity is kept after the first request until it is forgotten. The
 * expected values are read at run time, so the tests hold on any machine where these sources
 * exist.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GcwMachineInfo.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"

namespace {

using gcwtest::U8;

// Tools and sysfs files end their answers with a line feed, which the gathered texts do not have.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string ToolOutput(const std::vector<std::string>& args) {
    std::string output;
    // A tool that fails gives an empty text, not its partial output.
    if (ovtest::RunToolCapture(args, output) != 0) return std::string();
    return Trimmed(output);
}

// The first Ethernet interface by interface index (the order the system
// lists them in) that is no dial-up adapter ("44:45:53:54:00:..").
std::string FirstSysfsEthernetAddress() {
    std::vector<std::pair<long, std::string>> found;
    DIR* folder = opendir("/sys/class/net");
    // Without the folder the expected address is empty, and the test then skips the check of its
    // form.
    if (!folder) return std::string();
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string base = "/sys/class/net/" + name + "/";
        // Type 1 is the kernel's number for Ethernet, and six bytes is the length of its
        // addresses; the loopback interface, for one, is left out here.
        if (Trimmed(ovtest::ReadFileBytes(base + "type")) != "1" ||
            Trimmed(ovtest::ReadFileBytes(base + "addr_len")) != "6")
            continue;
        const std::string address = Trimmed(ovtest::ReadFileBytes(base + "address"));
        if (address.compare(0, 15, "44:45:53:54:00:") == 0) continue;
        // The index comes first in the pair and is a number, so the smallest pair is the interface
        // with the lowest index: 2 comes before 10, which a comparison of texts would turn round.
        found.emplace_back(std::atol(ovtest::ReadFileBytes(base + "ifindex").c_str()), address);
    }
    closedir(folder);
    if (found.empty()) return std::string();
    return std::min_element(found.begin(), found.end())->second;
}

TEST(GcwMachineInfoTest, TheWorkstationIdentityIsThePlatformsAnswer) {
    const GcwMachineInfo info = GcwMachineInfo::Gather();
    // Without the tool there is nothing to compare with, so the check is left out rather than
    // failed.
    if (ovtest::HaveTool("id")) {
        EXPECT_EQ(U8(info.userName), ToolOutput({"id", "-un"}));
    }
    if (ovtest::HaveTool("hostname")) {
        EXPECT_EQ(U8(info.hostName), ToolOutput({"hostname"}));
    }
    const std::string address = U8(info.address);
    EXPECT_EQ(address, FirstSysfsEthernetAddress());
    if (!address.empty()) {
        // Six pairs of digits and five colons: 12 + 5 = 17. The colons are at 2, 5, 8, 11 and 14,
        // the positions that leave 2 when divided by 3.
        ASSERT_EQ(address.size(), 17u);
        for (size_t i = 0; i < address.size(); ++i) {
            if (i % 3 == 2) {
                EXPECT_EQ(address[i], ':');
            } else {
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(address[i])) && !std::isupper(address[i]))
                    << address;
            }
        }
    }
}

TEST(GcwMachineInfoTest, TheIdentityIsGatheredOnceUntilForgotten) {
    // An earlier test may have filled the stored identity, so this one begins without it.
    GcwMachineInfo::Forget();
    const GcwMachineInfo* first = &GcwMachineInfo::Get();
    // The same address shows that the second request answers from the stored identity instead of
    // building another.
    EXPECT_EQ(&GcwMachineInfo::Get(), first);
    const GcwMachineInfo gathered = GcwMachineInfo::Gather();
    EXPECT_EQ(first->userName, gathered.userName);
    EXPECT_EQ(first->hostName, gathered.hostName);
    EXPECT_EQ(first->address, gathered.address);
    GcwMachineInfo::Forget();
}

}  // namespace
