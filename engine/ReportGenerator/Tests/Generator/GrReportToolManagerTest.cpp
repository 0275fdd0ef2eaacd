// The report tool manager: the kind of report of a layout file and the
// tools by kind.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GrAnnotatedReportTool.h"
#include "GrPDFReportTestSupport.h"
#include "GrPDFReportTool.h"
#include "GrReportToolManager.h"

namespace {

using grtest::U8;

class GrReportToolManagerTest : public grtest::PDFReportTest {};

// Only an existing "*.prefs" file of a PDF layout of version 1 is kind 0,
// and one of an annotated layout of version 2 kind 1, each with its name;
// anything else is kind 2 with no name.
TEST_F(GrReportToolManagerTest, TheKindOfALayoutFile) {
    const std::string garbage = fDir.File("garbage.prefs");
    std::ofstream(garbage) << "no preferences here\n";
    const std::string annotated = WriteLayout("annotated.prefs", {}, "2");
    {
        GPrefFileModule module(GPathName(annotated.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutType"), GString("AnnotatedReport"));
        module.Save();
    }
    const struct {
        std::string path;
        int32_t kind;
    } cases[] = {
        {WriteLayout("pdf.prefs"), GrReportToolManager::kPDFReport},
        {annotated, GrReportToolManager::kAnnotatedReport},
        {WriteLayout("upper.PREFS"), GrReportToolManager::kNoReport},
        {WriteLayout("two.prefs", {}, "2"), GrReportToolManager::kNoReport},
        {WriteLayout("pdf.txt"), GrReportToolManager::kNoReport},
        {garbage, GrReportToolManager::kNoReport},
        {fDir.File("missing.prefs"), GrReportToolManager::kNoReport},
        {"", GrReportToolManager::kNoReport},
    };
    GrReportToolManager& manager = GrReportToolManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GString name("stale");
        EXPECT_EQ(manager.KindOfLayout(GPathName(c.path.c_str()), name), c.kind);
        EXPECT_EQ(U8(name), c.kind == GrReportToolManager::kNoReport ? "" : "Test layout");
    }
}

// A tool per kind of report; none for another kind.
TEST_F(GrReportToolManagerTest, ToolsByKind) {
    GrReportToolManager& manager = GrReportToolManager::Instance();
    EXPECT_NE(dynamic_cast<GrPDFReportTool*>(manager.GetTool(GrReportToolManager::kPDFReport)), nullptr);
    EXPECT_NE(dynamic_cast<GrAnnotatedReportTool*>(manager.GetTool(GrReportToolManager::kAnnotatedReport)), nullptr);
    EXPECT_EQ(manager.GetTool(GrReportToolManager::kNoReport), nullptr);
    EXPECT_EQ(manager.GetTool(5), nullptr);
    EXPECT_EQ(manager.GetTool(-1), nullptr);
}

// Release deletes the manager with its tools; the next Instance makes a
// new one.
TEST_F(GrReportToolManagerTest, ReleaseThenInstanceMakesANewManager) {
    GrReportToolManager::Instance();
    EXPECT_TRUE(GrReportToolManager::Exists());
    GrReportToolManager::Release();
    EXPECT_FALSE(GrReportToolManager::Exists());
    GrReportToolManager::Release();
    EXPECT_FALSE(GrReportToolManager::Exists());
    EXPECT_NE(GrReportToolManager::Instance().GetTool(GrReportToolManager::kPDFReport), nullptr);
    EXPECT_TRUE(GrReportToolManager::Exists());
}

}  // namespace
