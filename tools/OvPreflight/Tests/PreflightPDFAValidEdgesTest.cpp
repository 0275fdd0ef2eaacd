// Files at the edges of what PDF/A-1b and PDF/A-2b allow pass the shipped
// profile of their standard, and files that break a rule next to such an
// edge fail it with the rule's message. The fixtures come from
// OvPDFAValidEdgeFixtures.py; the tool checks all files of a standard in
// one run, each file's JSON listing giving its verdict.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PreflightPDFARuns.h"

namespace {

// A broken file and the message its standard's run must give it.
struct Broken {
    const char* file;
    const char* message;
};

const Broken kBroken[] = {
    // TR2 other than Default, and TR of any value, stay forbidden.
    {"bad-transfer2-1b.pdf", "Non-default transfer functions are used"},
    {"bad-transfer-1b.pdf", "Non-default transfer functions are used"},
    {"bad-transfer-2b.pdf", "Non-default transfer functions are used"},
    // PDF/A-1 images keep to PDF 1.4's depths.
    {"bad-deep-image-1b.pdf", "Image uses 16 bits per channel (1x on page 1)"},
    // PDF/A-1 names no CMap but the identity ones; PDF/A-2 lets an embedded
    // CMap use none but a predefined one.
    {"bad-cmap-predefined-1b.pdf", "Font DejaVuSans has a CMap that PDF/A does not allow (1x on page 1)"},
    {"bad-cmap-uses-predefined-1b.pdf", "Font DejaVuSans has a CMap that PDF/A does not allow (1x on page 1)"},
    {"bad-cmap-chained-2b.pdf", "Font DejaVuSans has a CMap that PDF/A does not allow (1x on page 1)"},
    // Dates of a month alone are equal as the months are.
    {"bad-info-months-1b.pdf", "Creation Date, Modification Date values are inconsistent (2x)"},
    {"bad-info-months-2b.pdf", "Creation Date, Modification Date values are inconsistent (2x)"},
    // A type 5 halftone may screen spot colorants, with screens of type 1
    // that have no names.
    {"bad-spot-halftone-name-2b.pdf", "Halftone is not PDF/X compliant (1x on page 1)"},
    {"bad-spot-halftone-type-2b.pdf", "Halftone is not PDF/X compliant (1x on page 1)"},
};

using PreflightPDFAValidEdgesTest = preflightpdfa::RunTest;

TEST_F(PreflightPDFAValidEdgesTest, ValidEdgesPassAndBrokenNeighboursFail) {
    if (!HavePikepdf() || ovtest::RunTool({"/usr/bin/python3", "-c", "import fontTools"}) != 0)
        GTEST_SKIP() << "needs python3 with pikepdf, reportlab and fontTools";
    std::string out;
    const std::vector<std::string> files = MakeFixtures("OvPDFAValidEdgeFixtures.py", out);
    ASSERT_FALSE(files.empty()) << out;
    std::map<std::string, std::vector<std::string>> byProfile;
    for (const std::string& file : files) {
        const std::string standard = file.substr(file.size() - 6, 2);
        ASSERT_TRUE(standard == "1b" || standard == "2b") << file;
        byProfile["PDF/A-" + standard].push_back(file);
    }
    ASSERT_GT(byProfile["PDF/A-1b"].size(), 30u);
    ASSERT_GT(byProfile["PDF/A-2b"].size(), 30u);
    std::map<std::string, const Broken*> broken;
    for (const Broken& b : kBroken) broken[b.file] = &b;
    size_t brokenSeen = 0;
    for (const auto& standard : byProfile) {
        int status = -1;
        for (const auto& entry : RunProfile(standard.first, standard.second, &status)) {
            SCOPED_TRACE(entry.first + " " + standard.first);
            const auto found = broken.find(entry.first + ".pdf");
            if (found == broken.end()) {
                ASSERT_EQ(entry.first.rfind("bad-", 0), std::string::npos) << "no message for a broken file";
                EXPECT_EQ(entry.second.status, 0) << entry.second.Messages();
                continue;
            }
            ++brokenSeen;
            EXPECT_EQ(entry.second.status, 1);
            bool said = false;
            for (const preflightpdfa::Item& item : entry.second.errors) said = said || item.message == found->second->message;
            EXPECT_TRUE(said) << entry.second.Messages();
        }
        EXPECT_TRUE(status == 0 || status == 1) << status;
    }
    EXPECT_EQ(brokenSeen, sizeof kBroken / sizeof kBroken[0]);
}

}  // namespace
