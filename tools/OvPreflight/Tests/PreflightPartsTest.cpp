// The pieces of the preflight tool that need no engine: its arguments, the
// names of its outputs, the listing's escapes and the throttle of the page
// progress.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "GPrProgressCenter.h"
#include "ItemListing.h"
#include "PageProgress.h"
#include "PreflightJob.h"

namespace {

TEST(PreflightPartsTest, Arguments) {
    struct Case {
        std::vector<const char*> args;
        bool valid;
        const char* file;
        const char* profile;
        const char* out;
        bool list = false;
    };
    const Case cases[] = {
        {{"--list-profiles"}, true, "", "", "", true},
        {{"--list-profiles", "a.pdf"}, false, "", "", ""},
        {{"a.pdf", "--list-profiles"}, false, "", "", ""},
        {{"a.pdf", "--profile", "PDF/X-4"}, true, "a.pdf", "PDF/X-4", ""},
        {{"a.pdf"}, true, "a.pdf", "", ""},
        {{"a.pdf", "--profile", "p.qvp", "--out", "dir"}, true, "a.pdf", "p.qvp", "dir"},
        {{"--out", "dir", "a.pdf"}, true, "a.pdf", "", "dir"},
        {{}, false, "", "", ""},
        {{"a.pdf", "b.pdf"}, false, "", "", ""},
        {{"a.pdf", "--out"}, false, "", "", ""},
        {{"a.pdf", "--profile", ""}, false, "", "", ""},
        {{"a.pdf", "--verbose"}, false, "", "", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"ovpreflight"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(argv.size());
        PreflightArguments parsed;
        std::string problem;
        ASSERT_EQ(ParsePreflightArguments(static_cast<int>(argv.size()), argv.data(), parsed, problem), c.valid);
        if (!c.valid) {
            EXPECT_NE(problem.find("usage: ovpreflight FILE [--profile P] [--out DIR]"), std::string::npos);
            EXPECT_NE(problem.find("ovpreflight --list-profiles"), std::string::npos);
            continue;
        }
        EXPECT_EQ(parsed.file, c.file);
        EXPECT_EQ(parsed.profile, c.profile);
        EXPECT_EQ(parsed.outputFolder, c.out);
        EXPECT_EQ(parsed.listProfiles, c.list);
    }
}

TEST(PreflightPartsTest, OutputNames) {
    EXPECT_EQ(PreflightReportName("in/annotation-line.pdf"), "annotation-line report.pdf");
    EXPECT_EQ(PreflightListingName("/x/y/a.b.pdf"), "a.b items.tsv");
    EXPECT_EQ(PreflightListingName("noextension"), "noextension items.tsv");
    EXPECT_EQ(PreflightReportName(".hidden"), ".hidden report.pdf");
}

TEST(PreflightPartsTest, ListingFieldsKeepOneLine) {
    EXPECT_EQ(EscapeListingField("plain text"), "plain text");
    EXPECT_EQ(EscapeListingField("a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(std::string(ListingCategoryName(5)), "anticipated failure");
    EXPECT_EQ(std::string(ListingCategoryName(6)), "");
}

// The first and the last page always show; between them at most one line
// an interval; nothing outside the pages.
TEST(PreflightPartsTest, ProgressIsThrottled) {
    std::ostringstream out;
    PageProgress progress(out, std::chrono::hours(1));
    EXPECT_FALSE(progress.ReportPage(0.1, 0, 0, GPrProgressCenter::kStageStarting));
    for (int32_t page = 1; page <= 500; ++page) {
        EXPECT_FALSE(progress.ReportPage(page / 500.0, page, 500, GPrProgressCenter::kStagePages));
        EXPECT_FALSE(progress.ReportPage(page / 500.0, page, 500, GPrProgressCenter::kStagePages));
    }
    EXPECT_EQ(out.str(), "page 1 of 500\npage 500 of 500\n");

    std::ostringstream every;
    PageProgress unthrottled(every, std::chrono::milliseconds(0));
    for (int32_t page = 1; page <= 3; ++page) unthrottled.ReportPage(0, page, 3, GPrProgressCenter::kStagePages);
    EXPECT_EQ(every.str(), "page 1 of 3\npage 2 of 3\npage 3 of 3\n");
}

}  // namespace
