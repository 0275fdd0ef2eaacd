// The invisible-text and invisible-path checks as the text and line-art
// settings build them, run over corpus files: the real check is built, the
// files with mode-3 text record it, a file without any records nothing, and
// no run throws.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GOVCheckInvisible.h"
#include "GmInterpreterTestSupport.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

const std::set<int32_t> kGmInvisibleIdentities = {3138};

class GmInvisibleCheckRunTest : public gmitest::InterpreterTest {
protected:
    std::set<int32_t> Hits(const Settings& settings, const std::string& name) {
        int32_t checks = 0;
        const std::set<int32_t> out =
            gmitest::CorpusRunHits(Profile(settings), name, kGmInvisibleIdentities, [&](GOVisitorBase& visitor) {
                if (dynamic_cast<GOVCheckInvisible*>(&visitor)) ++checks;
            });
        EXPECT_EQ(checks, 1);
        return out;
    }
};

const Settings kGmInvisibleText = {{1019, "1"}, {22009, "1"}, {22202, "1"}, {2000, "1"}};
const Settings kGmInvisiblePaths = {{1020, "1"}, {23011, "1"}, {23204, "1"}, {2000, "1"}};

TEST_F(GmInvisibleCheckRunTest, TextRunsReportTheFilesWithInvisibleText) {
    if (ovtest::CorpusDir().empty() || ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        bool invisible;
    } rows[] = {
        {"blendmode.pdf", true},   {"issue12963.pdf", true}, {"issue2956.pdf", true},   {"issue4684.pdf", true},
        {"issue9972-2.pdf", true}, {"zerowidthline.pdf", true}, {"cmykjpeg.pdf", false}, {"issue4379.pdf", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::set<int32_t> expected = row.invisible ? kGmInvisibleIdentities : std::set<int32_t>{};
        EXPECT_EQ(Hits(kGmInvisibleText, row.file), expected);
        // Paths with neither fill nor stroke may be anywhere; the run must
        // only build the real check and end cleanly.
        const std::set<int32_t> paths = Hits(kGmInvisiblePaths, row.file);
        EXPECT_LE(paths.size(), 1u);
    }
}

}  // namespace
