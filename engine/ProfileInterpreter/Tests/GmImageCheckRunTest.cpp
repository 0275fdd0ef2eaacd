// The image checks in the runs that build them, over corpus files whose
// images pdfimages -list describes: the PDF/A-1b and PDF/X-1a:2001
// compliance runs and the image categories of a profile. The checks judge
// every image: a file whose images they pass records nothing under their
// identities, a file with a fault records it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GOVDeclaredVisitor.h"
#include "GOVImageFacts.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GmInterpreterTestSupport.h"
#include "GmProfileVisitorBuilder.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

// The identities of the image selections and checks.
const std::set<int32_t> kGmImageIdentities = {1227, 3146, 3209, 2088, 3240, 4732, 3127, 3147};

class GmImageCheckRunTest : public gmitest::InterpreterTest {
protected:
    // The identities of the image checks that recorded something when the
    // profile's checks ran over the file.
    std::set<int32_t> ImageHits(const Settings& settings, const std::string& name) {
        int32_t imageChecks = 0;
        const std::set<int32_t> out =
            gmitest::CorpusRunHits(Profile(settings), name, kGmImageIdentities, [&](GOVisitorBase& visitor) {
                if (dynamic_cast<GOVImageCheck*>(&visitor)) ++imageChecks;
            });
        EXPECT_GT(imageChecks, 0);
        return out;
    }
};

const Settings kGmPDFA1b = {{1035, "1"}, {40200, "1"}, {40202, "1"}, {2000, "1"}};
const Settings kGmPDFX1a = {{1028, "1"}, {37000, "1"}, {39000, "0"}, {2000, "1"}};
// JPEG and not-compressed colour checks, JBIG2 1-bit check, JPEG ratio
// above 10, alternates and 16-bit images.
const Settings kGmImageCategories = {{1021, "1"}, {1022, "1"}, {1023, "1"}, {26000, "1"}, {26001, "1"}, {26005, "1"},
                                     {26006, "1"}, {26007, "1"}, {26013, "1"}, {26014, "10"}, {25008, "1"},
                                     {33000, "1"}, {2000, "1"}};

TEST_F(GmImageCheckRunTest, ComplianceRunsJudgeTheImages) {
    if (ovtest::CorpusDir().empty() || ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        std::set<int32_t> pdfa;
        std::set<int32_t> pdfx;
    } rows[] = {
        // Interpolated (pdfimages: interp yes).
        {"issue9713.pdf", {4732}, {}},
        {"cmykjpeg.pdf", {}, {}},
        // Interpolated images that pdfimages does not list (its pages draw
        // them through forms and glyphs); PDF/X-1a:2001 allows them.
        {"tracemonkey_freetext.pdf", {4732}, {}},
        {"issue4379.pdf", {}, {}},
        // JBIG2, which PDF/X-1a:2001 does not allow.
        {"jbig2_file_header.pdf", {}, {2088}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(ImageHits(kGmPDFA1b, row.file), row.pdfa);
        EXPECT_EQ(ImageHits(kGmPDFX1a, row.file), row.pdfx);
    }
}

TEST_F(GmImageCheckRunTest, ImageCategoriesReportWhatPdfimagesLists) {
    if (ovtest::CorpusDir().empty() || ovtest::CorpusPdfFiles().empty()) GTEST_SKIP() << "needs the corpus";
    const struct {
        const char* file;
        std::set<int32_t> hits;
    } rows[] = {
        // JPEG at a ratio of 100 / 12%, below 10.
        {"cmykjpeg.pdf", {2088}},
        // JPEG at 100 / 5.7%, above 10.
        {"pdkids.pdf", {2088, 3147}},
        // JBIG2 1-bit image.
        {"jbig2_file_header.pdf", {2088}},
        // ASCIIHex only: not compressed.
        {"issue9713.pdf", {2088}},
        // Flate images, and JPEG ones at 100 / 4%.
        {"canvas.pdf", {2088, 3147}},
        // An RGB image without filters: not compressed.
        {"issue11878_reduced.pdf", {2088}},
        // 8-bit JPX, no alternates: none of the checks applies.
        {"jp2k-resetprob.pdf", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(ImageHits(kGmImageCategories, row.file), row.hits);
    }
}

}  // namespace
