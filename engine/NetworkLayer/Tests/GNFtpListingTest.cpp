// Listings, items and server identification, on the listing events as the
// kit hands them over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GNFtpItem.h"
#include "GNIPWorksMyFTP.h"
#include "NetworkTestServers.h"

using nettest::B;
using nettest::S;

namespace {

struct Event {
    std::string line, name;
    bool folder;
    int64_t size;
    std::string time;
};

std::vector<GNFtpListEntry> Parse(const std::vector<Event>& events) {
    GNIPWorksMyFTP ftp;
    for (const Event& e : events) ftp.ParseLongEntry(e.line, e.name, e.folder, &e.size, e.time);
    ftp.RepairNameColumn();
    return ftp.GetEntries();
}

}  // namespace

TEST(GNFtpListingTest, SpecialEntriesAreExcluded) {
    const auto entries = Parse({
        {"drwxr-xr-x 2 u g 4096 Dec 29 12:00 .", ".", true, 4096, "Dec 29 12:00"},
        {"drwxr-xr-x 2 u g 4096 Dec 29 12:00 ..", "..", true, 4096, "Dec 29 12:00"},
        {"-rw-r--r-- 1 u g 10 Dec 29 12:00 a.pdf", "a.pdf", false, 10, "Dec 29 12:00"},
        {"-rw-r--r-- 1 u g 4 Dec 29 12:00 ._a.pdf", "._a.pdf", false, 4, "Dec 29 12:00"},
    });
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0].excluded);
    EXPECT_TRUE(entries[1].excluded);
    EXPECT_FALSE(entries[2].excluded);
    EXPECT_EQ(entries[2].name, "a.pdf");
    EXPECT_TRUE(entries[3].excluded);
}

TEST(GNFtpListingTest, FolderStyleLinesAndClockTimes) {
    // A folder-style line: the date from the fourth token, a day of one
    // digit padded with a second blank, the name of two words.
    const auto folder = Parse({{"drwxr-xr-x folder 0 Jan  5 10:20 My Jobs", "Jobs", true, 0, "Jan  5"}});
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_FALSE(folder[0].excluded);
    EXPECT_EQ(folder[0].name, "My Jobs");
    EXPECT_EQ(folder[0].timeText, "Jan  5 10:20");
    EXPECT_TRUE(folder[0].folder);
    // Too few tokens, or nothing after the date: left out.
    EXPECT_TRUE(Parse({{"drwxr-xr-x folder 0 Jan 5", "x", true, 0, ""}})[0].excluded);
    EXPECT_TRUE(Parse({{"drwxr-xr-x folder 0 Jan 5 10:20", "x", true, 0, ""}})[0].excluded);
    // The clock time taken into the name goes back to the time text.
    const auto clock = Parse({{"-rw-r--r-- 1 u g 3 Dec 29 12:34 a b.pdf", "12:34 a b.pdf", false, 3, "Dec 29"}});
    EXPECT_EQ(clock[0].name, "a b.pdf");
    EXPECT_EQ(clock[0].timeText, "Dec 29 12:34");
    // Not when the time text has its clock already.
    EXPECT_EQ(Parse({{"x", "12:34 a", false, 0, "Dec 29 12:00"}})[0].name, "12:34 a");
}

TEST(GNFtpListingTest, TheNameColumnIsRepairedFromTheNamesListing) {
    GNIPWorksMyFTP ftp;
    const int64_t size = 3;
    ftp.ParseLongEntry("-rw-r--r-- 1 u g 3 Dec 29 12:00 one two.pdf", "two.pdf", false, &size, "Dec 29 12:00");
    ftp.ParseLongEntry("-rw-r--r-- 1 u g 3 Dec 29 12:00 three4.pdf", "three4.pdf", false, &size, "Dec 29 12:00");
    // Outside a listing, listing events are ignored.
    void* params[2] = {const_cast<char*>("x"), const_cast<char*>("x")};
    int lengths[2] = {0, 0};
    ftp.FireEvent(1, 2, params, lengths);
    EXPECT_EQ(ftp.GetEntries().size(), 2u);
    // Without the names listing nothing changes.
    ftp.RepairNameColumn();
    EXPECT_EQ(ftp.GetEntries()[0].name, "two.pdf");
    // Every line ends with a name of the names listing at one column.
    ftp.CollectName("one two.pdf");
    ftp.CollectName("three4.pdf");
    ftp.RepairNameColumn();
    EXPECT_EQ(ftp.GetEntries()[0].name, "one two.pdf");
    EXPECT_EQ(ftp.GetEntries()[1].name, "three4.pdf");
}

TEST(GNFtpListingTest, ServerIDTrackerReadsTheFirstGreetingOnly) {
    const struct {
        const char* greeting;
        int32_t kind;
    } cases[] = {
        {"220 Welcome to Pure-FTPd [privsep]", 1},  {"220-Cerberus FTP Server", 0},
        {"220 Rumpus ready", 2},                   {"220 Microsoft FTP Service", 3},
        {"220 pyftpdlib 1.5.7 ready.", -1},
    };
    for (const auto& c : cases) {
        ServerIDTracker tracker;
        EXPECT_EQ(tracker.GetServerKind(), -2);
        tracker.LogLine(B("331 Pure-FTPd asks for a password"));  // not a greeting
        EXPECT_EQ(tracker.GetServerKind(), -2);
        tracker.LogLine(B(c.greeting));
        EXPECT_EQ(tracker.GetServerKind(), c.kind) << c.greeting;
        tracker.LogLine(B("220 Pure-FTPd"));
        EXPECT_EQ(tracker.GetServerKind(), c.kind) << "a second greeting changes nothing";
    }
}

TEST(GNFtpListingTest, ItemsJoinTheirFullPath) {
    GNFtpItem item;
    item.name = B("a.pdf");
    EXPECT_EQ(S(item.GetFullPath()), "a.pdf");
    item.parentPath = B("/");
    EXPECT_EQ(S(item.GetFullPath()), "/a.pdf");
    item.parentPath = B("/in");
    EXPECT_EQ(S(item.GetFullPath()), "/in/a.pdf");
    GNFtpItemTable table;
    table.AddItem(item);
    table.AddItem(GNFtpItem());
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(S(table[0].name), "a.pdf");
}
