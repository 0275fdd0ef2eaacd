// Check-only PDF/A runs over files that conform: made by a TrueType page
// writer, by pikepdf from nothing and by Ghostscript's PDF/A writer. A run
// that conforms records nothing at all, so that the verdict an operator sees
// is a pass.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOVDocumentTestSupport.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

class GmPDFAConformanceTest : public gmitest::InterpreterTest {
protected:
    // The fixtures the script writes into the scratch folder; empty without
    // its tools.
    std::vector<std::string> Fixtures() {
        if (!govdoctest::HavePython("pikepdf, reportlab")) return {};
        std::string out;
        const std::string script = ovtest::SourceFile("tests/support/OvPDFAFixtures.py");
        if (ovtest::RunToolCapture({govdoctest::kPython, script, File("")}, out) != 0) {
            ADD_FAILURE() << out;
            return {};
        }
        std::vector<std::string> files;
        std::istringstream words(out.substr(out.rfind('\n', out.size() - 2) + 1));
        for (std::string word; words >> word;) files.push_back(word);
        return files;
    }

    // The identities that a check-only run of the PDF/A level recorded.
    std::set<int32_t> Run(int32_t level, const std::string& file) {
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            ADD_FAILURE() << "cannot open " << file;
            return {};
        }
        GOVTable table;
        GmProfileVisitorBuilder(table, &Profile({{2000, "1"}, {1035, "1"}, {40200, "1"}, {40202, std::to_string(level)}}));
        return gmitest::RunRecorded(table, *document);
    }
};

std::string Listed(const std::set<int32_t>& identities) {
    std::string out;
    for (int32_t identity : identities) out += std::to_string(identity) + " ";
    return out;
}

TEST_F(GmPDFAConformanceTest, ConformingFilesRecordNothing) {
    const std::vector<std::string> files = Fixtures();
    if (files.empty()) GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    EXPECT_GE(files.size(), 4u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Levels: 0 PDF/A-1a, 1 PDF/A-1b, 3 PDF/A-2b. A file of level A
        // meets level B of its part too.
        const bool a = file.find("-1a.pdf") != std::string::npos;
        const bool first = a || file.find("-1b.pdf") != std::string::npos;
        EXPECT_EQ(Listed(Run(first ? 1 : 3, file)), "");
        if (a) {
            EXPECT_EQ(Listed(Run(0, file)), "");
        }
    }
}

}  // namespace
