// The image fixes that leave their report to the change family: each
// placement they change is recorded, for image XObjects and inline images
// alike, and a placement they leave records nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GAASCIIHexFilter.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GODocument.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeImageResolution.h"
#include "GOVChangeRemoveAlternates.h"
#include "GOVFixtureSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVTable.h"
#include "GOVDocumentTestSupport.h"
#include "GrReportDatabase.h"

using govfixture::Stream;

namespace {

// A 40 x 40 gray image, ASCIIHex-encoded.
std::string GOVImageReportsSamples() {
    std::string hex;
    // Each row is 40 samples of one byte, so 80 hex digits and a line break; 40 rows give 1600
    // bytes. The ">" that is appended ends ASCIIHex data.
    for (int i = 0; i < 1600; ++i) hex += (i % 40 == 39) ? "80\n" : "80";
    return hex + ">";
}

}  // namespace

class GOVImageFixReportsTest : public govfixture::FixtureTest {};

TEST_F(GOVImageFixReportsTest, EveryChangedPlacementIsRecorded) {
    // The objects passed to Open below must keep their order, as the references count on it: page
    // 3, content 4, this image 5, the alternate 6.
    const std::string image = Stream(
        "/Type /XObject /Subtype /Image /Width 40 /Height 40 /BitsPerComponent 8 /ColorSpace /DeviceGray "
        "/Filter /ASCIIHexDecode /Alternates [<< /Image 6 0 R >>]",
        GOVImageReportsSamples());
    const std::string alternate = Stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray",
        std::string(4, '\x80'));
    // Two placements at 288 dpi; the inline image as well (40 samples on 10 points).
    const std::string placed = "q 10 0 0 10 0 0 cm /Im Do Q q 10 0 0 10 20 0 cm /Im Do Q";
    // No /Alternates here, so the alternates fix has nothing to change in this content.
    const std::string inlined =
        "q 10 0 0 10 40 0 cm BI /W 40 /H 40 /BPC 8 /CS /G /F /AHx ID\n" + GOVImageReportsSamples() + "\nEI Q";
    const GAFilter flate = GAFlateFilter(1, 1, 1, 8);
    const struct {
        const char* name;
        // A factory, because each case runs twice and each run takes a new visitor.
        std::function<GOVisitorBase*()> make;
        bool inlineToo;
    } cases[] = {
        {"resolution", [] { return new GOVChangeImageResolution(0, 72, 1, 150); }, true},
        {"compression",
         [&] {
             // The source filter list names ASCIIHex, the encoding of both the image XObject and
             // the inline image.
             auto* fix = new GOVChangeImageCompression(flate, flate, GAFilter(), GAFilter(), 1, 1, 0);
             fix->SetSourceFilters({GAASCIIHexFilter()});
             return fix;
         },
         true},
        {"alternates", [] { return new GOVChangeRemoveAlternates(0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The page resources name /Im in both runs, but the inline content does not draw it. The
        // alternates case thus also shows that an undrawn image adds no record.
        for (bool withInline : {false, true}) {
            const std::string content = withInline ? inlined : placed;
            std::unique_ptr<GODocument> document = Open(
                "images.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /Im 5 "
                               "0 R >> >> /Contents 4 0 R >>",
                               Stream("", content), image, alternate});
            GrReportDatabase database;
            // Declared between the database and the table, so that the table is destroyed first
            // and the database last.
            GrReportDatabaseScope current(&database);
            GOVTable table;
            GOVisitorBase* fix = c.make();
            // All settings come before the run; the count below is read from what the visitor
            // logged.
            fix->SetLevel(3);
            fix->EnableLogging(true);
            fix->PrepareConfiguration();
            govinform::RunOverFile(*document, table, {fix});
            const int32_t count =
                static_cast<int32_t>(govdoctest::Logged(*table.GetVisitors()[table.Count() - 1]).size());
            // The test separates none from some and does not fix the number of records.
            if (withInline && !c.inlineToo)
                EXPECT_EQ(count, 0) << "inline";
            else
                EXPECT_GT(count, 0) << (withInline ? "inline" : "placed");
        }
    }
}
