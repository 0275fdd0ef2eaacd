// The flatten check over the corpus, with the flattener's default
// parameters, against flatten_check_oracle.py: a script over qpdf's JSON of
// each file that finds, page by page, what the defaults make need
// flattening (transparency, overprint, DeviceN, optional content that does
// not print).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CQVFlattener.h"
#include "GException.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "QVFlattenCheckVisitor.h"
#include "QVFlattenerTestSupport.h"

namespace {

class QVFlattenCheckCorpusTest : public qvtest::DocumentTest {};

struct OraclePage {
    bool needsFlattening;
    std::string reasons;
};

// The script's lines; none for a file qpdf cannot describe.
bool Oracle(const std::string& file, std::vector<OraclePage>& pages) {
    std::string output;
    if (ovtest::RunToolCapture(
            {"/usr/bin/python3", ovtest::SourceFile("editor/QVFlattener/Tests/flatten_check_oracle.py"), file},
            output) != 0)
        return false;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "unreadable") return false;
        const size_t space = line.find(' ');
        pages.push_back({space != std::string::npos, space == std::string::npos ? "" : line.substr(space + 1)});
    }
    return true;
}

}  // namespace

TEST_F(QVFlattenCheckCorpusTest, PagesNeedFlatteningExactlyWhenTheScriptFindsWhy) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "the corpus is not on this machine";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    int compared = 0, flattened = 0;
    for (const std::string& file : files) {
        std::vector<OraclePage> expected;
        if (!Oracle(file, expected)) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;  // encrypted, or beyond repair
        }
        ASSERT_EQ(document->GetPageCount(), static_cast<int32_t>(expected.size())) << file;
        CQVFlattener flattener;
        for (int32_t index = 0; index < document->GetPageCount(); ++index) {
            GSharedObject<GOPage> page = document->GetPage(index);
            ASSERT_TRUE(page) << file << " page " << index;
            EXPECT_EQ(PageNeedsFlattening(*page, flattener.GetParameters()), expected[index].needsFlattening)
                << file << " page " << index << ": " << expected[index].reasons;
            ++compared;
            if (expected[index].needsFlattening) ++flattened;
        }
    }
    // The corpus has pages of both kinds.
    EXPECT_GT(compared, 100);
    EXPECT_GT(flattened, 10);
}
