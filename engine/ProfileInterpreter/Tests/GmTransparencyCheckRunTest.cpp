// The transparency and blend-mode checks in the PDF/A-1b and PDF/X-1a:2001
// compliance runs over corpus files: the runs build the real visitors, the
// files with transparency record the transparency check and the files
// without any record nothing under it.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "GException.h"
#include "GODocument.h"
#include "GOVCheckTransparency.h"
#include "GOVDeclaredVisitor.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

// The transparency selection, check and removal and the blend-mode check.
const std::set<int32_t> kGmTransparencyIdentities = {3143, 4222, 3004, 3133, 4391};

class GmTransparencyCheckRunTest : public gmitest::InterpreterTest {
protected:
    // The identities of the transparency visitors that recorded something
    // when the profile's checks ran over the file.
    std::set<int32_t> Hits(const Settings& settings, const std::string& name) {
        int32_t checks = 0;
        const std::set<int32_t> out =
            gmitest::CorpusRunHits(Profile(settings), name, kGmTransparencyIdentities, [&](GOVisitorBase& visitor) {
                if (dynamic_cast<GOVCheckTransparency*>(&visitor)) ++checks;
            });
        EXPECT_EQ(checks, 1);
        return out;
    }
};

const Settings kGmPDFA1b = {{1035, "1"}, {40200, "1"}, {40202, "1"}, {2000, "1"}};
const Settings kGmPDFX1a = {{1028, "1"}, {37000, "1"}, {39000, "0"}, {2000, "1"}};

TEST_F(GmTransparencyCheckRunTest, ComplianceRunsReportTransparentFilesOnly) {
    if (ovtest::CorpusDir().empty() || ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        bool transparent;
    } rows[] = {
        {"blendmode.pdf", true},       {"knockout_groups_test.pdf", true}, {"issue840.pdf", true},
        {"issue9017_reduced.pdf", true}, {"tracemonkey_freetext.pdf", true}, {"cmykjpeg.pdf", false},
        {"issue4379.pdf", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::set<int32_t> expected = row.transparent ? std::set<int32_t>{3004} : std::set<int32_t>{};
        EXPECT_EQ(Hits(kGmPDFA1b, row.file), expected);
        EXPECT_EQ(Hits(kGmPDFX1a, row.file), expected);
    }
}

}  // namespace
