// Files at the edges of what PDF/A-1b and PDF/A-2b allow pass the shipped
// profile of their standard, and files that break a rule next to such an
// edge fail it with the rule's message. The fixtures come from
// OvPDFAValidEdgeFixtures.py; the tool checks all files of a standard in
// one run, each file's JSON listing giving its verdict.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OvJson.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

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

struct Verdict {
    std::string verdict;
    std::set<std::string> messages;
};

class PreflightPDFAValidEdgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home", "cache", "tmp", "in", "out"}) mkdir(fScratch.File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fScratch.File("cache")));
        ovtest::PreflightWarmFontCache(fScratch.File("cache"));
        fEnv.emplace_back(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
    }

    // The verdicts of one run of the profile over the files, by file name.
    std::map<std::string, Verdict> RunProfile(const std::string& profile, const std::vector<std::string>& files) {
        const std::string out = fScratch.File("out/" + profile.substr(profile.size() - 2));
        mkdir(out.c_str(), 0700);
        std::vector<std::string> args = {OV_PREFLIGHT_TOOL};
        args.insert(args.end(), files.begin(), files.end());
        args.insert(args.end(), {"--profile", profile, "--json", "--quiet", "--out", out});
        std::string output;
        const int status = ovtest::RunToolCapture(args, output);
        EXPECT_TRUE(status == 0 || status == 1) << status << " " << output;
        std::map<std::string, Verdict> verdicts;
        for (const std::string& path : files) {
            const std::string leaf = path.substr(path.rfind('/') + 1);
            const std::string stem = leaf.substr(0, leaf.rfind('.'));
            const std::string listing = ovtest::ReadFileBytes(out + "/" + stem + " items.json");
            Verdict& verdict = verdicts[leaf];
            if (listing.empty()) {
                verdict.verdict = "not checked";
                continue;
            }
            const ovtest::Json json = ovtest::ParseJson(listing);
            verdict.verdict = json.At("verdict").text;
            for (const ovtest::Json& item : json.At("items").items)
                if (item.At("category").text == "error") verdict.messages.insert(item.At("message").text);
        }
        return verdicts;
    }

    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

TEST_F(PreflightPDFAValidEdgesTest, ValidEdgesPassAndBrokenNeighboursFail) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf, reportlab, fontTools"}) != 0)
        GTEST_SKIP() << "needs python3 with pikepdf, reportlab and fontTools";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("tests/support/OvPDFAValidEdgeFixtures.py"),
                                      fScratch.File("in")},
                                     out),
              0)
        << out;
    std::map<std::string, std::vector<std::string>> byProfile;
    std::istringstream words(out.substr(out.rfind('\n', out.size() - 2) + 1));
    for (std::string word; words >> word;) {
        const std::string standard = word.substr(word.size() - 6, 2);
        ASSERT_TRUE(standard == "1b" || standard == "2b") << word;
        byProfile["PDF/A-" + standard].push_back(word);
    }
    ASSERT_GT(byProfile["PDF/A-1b"].size(), 30u);
    ASSERT_GT(byProfile["PDF/A-2b"].size(), 30u);
    std::map<std::string, const Broken*> broken;
    for (const Broken& b : kBroken) broken[b.file] = &b;
    size_t brokenSeen = 0;
    for (const auto& standard : byProfile) {
        for (const auto& entry : RunProfile(standard.first, standard.second)) {
            SCOPED_TRACE(entry.first + " " + standard.first);
            std::string listed;
            for (const std::string& message : entry.second.messages) listed += message + "\n";
            const auto found = broken.find(entry.first);
            if (found == broken.end()) {
                ASSERT_EQ(entry.first.rfind("bad-", 0), std::string::npos) << "no message for a broken file";
                EXPECT_EQ(entry.second.verdict, "passed") << listed;
                continue;
            }
            ++brokenSeen;
            EXPECT_EQ(entry.second.verdict, "failed");
            EXPECT_EQ(entry.second.messages.count(found->second->message), 1u) << listed;
        }
    }
    EXPECT_EQ(brokenSeen, sizeof kBroken / sizeof kBroken[0]);
}

}  // namespace
