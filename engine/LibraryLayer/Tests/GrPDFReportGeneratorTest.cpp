// The paths of one PDF report generator.
#include <gtest/gtest.h>

#include "GPathName.h"
#include "GrPDFReportGenerator.h"

// Run is never called on this default-constructed generator, so the test covers only the stored
// paths.
TEST(GrPDFReportGeneratorTest, TheSettersAssignTheDocumentAndReportPaths) {
    GrPDFReportGenerator generator;
    EXPECT_TRUE(generator.GetDocumentPath().GetString().IsEmpty());
    EXPECT_TRUE(generator.GetReportPath().GetString().IsEmpty());
    // The two paths differ, so setters that swapped or shared a target would fail the comparisons
    // below.
    const GPathName document("/jobs/in/brochure.pdf");
    const GPathName report("/jobs/out/brochure_report.pdf");
    SetDocumentPath(generator, document);
    SetReportPath(generator, report);
    EXPECT_TRUE(generator.GetDocumentPath() == document);
    EXPECT_TRUE(generator.GetReportPath() == report);
    // Each setter leaves the other path alone.
    SetDocumentPath(generator, GPathName());
    // An empty path is assigned like any other: it replaces brochure.pdf rather than being
    // ignored.
    EXPECT_TRUE(generator.GetDocumentPath().GetString().IsEmpty());
    EXPECT_TRUE(generator.GetReportPath() == report);
}
