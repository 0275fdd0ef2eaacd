// The PDF report generator over a new report document: what construction
// gives the report, the layout settings, the checked file's information
// with its paths, the engine information, and the one run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAName.h"
#include "GException.h"
#include "GrPDFReportGenerator.h"
#include "GrPDFReportTestSupport.h"
#include "GrReportItem.h"
#include "GrReportLayout.h"

namespace {

using grtest::U8;

class GrPDFReportGeneratorTest : public grtest::PDFReportTest {
protected:
    void SetUp() override {
        PDFReportTest::SetUp();
        fReport.Open();
    }
    void TearDown() override {
        if (fReport.IsValid()) fReport.Close();
        fReport = GADoc();
        PDFReportTest::TearDown();
    }
    std::string CatalogName(const char* key) {
        GADict catalog;
        fReport.GetCatalog(catalog);
        GAObject value;
        catalog.Get(value, GName(key));
        if (value.GetType() != kGAName) return "<none>";
        GBuffer bytes;
        GAName(value).GetString(bytes);
        return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }

    GADoc fReport;
};

// The catalog opens the bookmarks, the producer is the product and its
// version, and the holder's database is stored before anything is run.
TEST_F(GrPDFReportGeneratorTest, ConstructionGivesTheReportItsCatalogProducerAndDatabases) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 1);
    GrPDFReportGenerator generator(fHolder.get(), GPathName("/jobs/in.pdf"), fReport, GPathName());
    EXPECT_EQ(CatalogName("PageMode"), "UseOutlines");
    EXPECT_EQ(InfoEntry(fReport, "Producer"), "Ostrix Vudurudiz 12.0");
    EXPECT_EQ(Private(fReport, "ReportDatabase").GetType(), kGAStream);
    EXPECT_NE(Private(fReport, "SignOffDatabase").GetType(), kGAStream);
    EXPECT_EQ(U8(generator.GetSourceFilePath().GetString()), "/jobs/in.pdf");
    EXPECT_EQ(generator.GetReportDocument().GetPageCount(), 0);
}

// A layout path that names no file gives the default layout, the report is
// written, and no file is made there.
TEST_F(GrPDFReportGeneratorTest, ALayoutPathOfNoFileGivesTheDefaults) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 3);
    const std::string layout = fDir.File("missing.prefs");
    {
        GrPDFReportGenerator generator(fHolder.get(), GPathName("/jobs/in.pdf"), fReport, GPathName(layout.c_str()));
        EXPECT_EQ(generator.GetLayout().GetBodyStyle().fontSize, 10);
        EXPECT_EQ(generator.GetLayout().GetBodyArea().left, 40);
        generator.Run();
        EXPECT_EQ(generator.GetItemCount(), 3);
        EXPECT_EQ(generator.GetCounts().errors, 3);
    }
    EXPECT_FALSE(Exists(GPathName(layout.c_str())));
}

// The layout's item limits hold: two errors and the notice in place of the
// rest. The layout file is completed with its defaults afterwards.
TEST_F(GrPDFReportGeneratorTest, TheLayoutLimitsTheItems) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 5);
    const std::string layout = WriteLayout("limits.prefs", {{"MaxNumErrorItems", "2"}});
    {
        GrPDFReportGenerator generator(fHolder.get(), GPathName("/jobs/in.pdf"), fReport, GPathName(layout.c_str()));
        generator.Run();
        ASSERT_EQ(generator.GetItemCount(), 3);
        EXPECT_FALSE(GrReportGenerator::IsOverflowItem(*generator.GetItem(0)));
        EXPECT_FALSE(GrReportGenerator::IsOverflowItem(*generator.GetItem(1)));
        EXPECT_TRUE(GrReportGenerator::IsOverflowItem(*generator.GetItem(2)));
    }
    GPrefFileModule saved(GPathName(layout.c_str()), GUnicodeEncoding::Instance());
    GString value;
    EXPECT_TRUE(GrReportLayout::GetSetting(saved, GBuffer("WayholdReportBody"), GBuffer("FontSize"), value));
    EXPECT_TRUE(GrReportLayout::GetSetting(saved, GBuffer("WayholdReportVudurudizChapter"),
                                           GBuffer("MaxNumErrorItems"), value));
    EXPECT_EQ(U8(value), "2");
}

// A second run throws before it changes anything.
TEST_F(GrPDFReportGeneratorTest, ASecondRunThrowsAndChangesNothing) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kCaution, 2);
    const std::string checked = SaveChecked("checked.pdf");
    GODocument source{GPathName(checked.c_str())};
    GrPDFReportGenerator generator(fHolder.get(), source.GetGADoc(), fReport, GPathName());
    generator.SetReportPath(GPathName(fDir.File("report.pdf").c_str()));
    generator.Run();
    const std::string relative = FileInfoEntry(fReport, "RelativeDIPath");
    const GAObject fileInfo = Private(fReport, "FileInfo");
    const GAObject engine = Private(fReport, "VudurudizEngine");
    EXPECT_EQ(relative, "checked.pdf");
    const int32_t pages = generator.GetReportDocument().GetPageCount();
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kCaution, 1);
    generator.SetReportPath(GPathName("/elsewhere/report.pdf"));
    EXPECT_THROW(generator.Run(), GException);
    EXPECT_EQ(generator.GetItemCount(), 2);
    EXPECT_EQ(FileInfoEntry(fReport, "RelativeDIPath"), relative);
    EXPECT_TRUE(Private(fReport, "FileInfo").IsSameObject(fileInfo));
    EXPECT_TRUE(Private(fReport, "VudurudizEngine").IsSameObject(engine) ||
                Text(Private(fReport, "VudurudizEngine")) == Text(engine));
    EXPECT_EQ(generator.GetReportDocument().GetPageCount(), pages);
}

// The checked document's path as written into the report and its path
// relative to the report's folder: the bare name in the same folder, ".."
// steps across folders, none without a report path or on another volume.
TEST_F(GrPDFReportGeneratorTest, TheRelativeDocumentPath) {
    Folder("in");
    Folder("out");
    const std::string checked = SaveChecked("in/checked.pdf");
    const struct {
        std::string display;
        std::string report;
        const char* dipath;
        const char* relative;
    } cases[] = {
        {"", fDir.File("in/report.pdf"), nullptr, "checked.pdf"},
        {"", fDir.File("out/report.pdf"), nullptr, "../in/checked.pdf"},
        {"", fDir.File("out/deeper/report.pdf"), nullptr, "../../in/checked.pdf"},
        {"", "", nullptr, "<none>"},
        {"", "C:/reports/report.pdf", nullptr, "<none>"},
        {fDir.File("out/shown.pdf"), fDir.File("out/report.pdf"), "shown", "shown.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report + " " + c.display);
        GADoc report;
        report.Open();
        {
            GODocument source{GPathName(checked.c_str())};
            GrPDFReportGenerator generator(fHolder.get(), source.GetGADoc(), report, GPathName());
            SetReportPath(generator, GPathName(c.report.c_str()));
            SetDocumentPath(generator, GPathName(c.display.c_str()));
            generator.Run();
            const std::string dipath = c.dipath ? c.display : U8(source.GetPathName().GetString());
            EXPECT_EQ(U8(generator.GetDocumentPath().GetString()), dipath);
            EXPECT_EQ(FileInfoEntry(report, "DIPath"), dipath);
            EXPECT_EQ(FileInfoEntry(report, "RelativeDIPath"), c.relative);
        }
        report.Close();
    }
}

// A report made from a file path stores no file information and still
// writes the report and the engine information.
TEST_F(GrPDFReportGeneratorTest, AReportFromAFilePathHasNoFileInformation) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 1);
    GrPDFReportGenerator generator(fHolder.get(), GPathName("/jobs/in.pdf"), fReport, GPathName());
    generator.SetReportPath(GPathName("/jobs/report.pdf"));
    generator.Run();
    EXPECT_EQ(generator.GetItemCount(), 1);
    EXPECT_NE(Private(fReport, "FileInfo").GetType(), kGADict);
    EXPECT_TRUE(generator.GetRelativeDocumentPath().GetString().IsEmpty());
    EXPECT_EQ(Private(fReport, "VudurudizEngine").GetType(), kGAString);
    EXPECT_EQ(Text(Private(fReport, "ReportingApplication")), "Ostrix Vudurudiz 12 Build 345");
}

// The configuration's settings are the process's.
TEST_F(GrPDFReportGeneratorTest, TheConfigurationSettings) {
    GrPDFReportGenerator::SetHelpLink(GString("https://help.example/"));
    GrPDFReportGenerator::SetDefaultTemplate(GPathName("/templates/report.prefs"));
    EXPECT_EQ(U8(GrPDFReportGenerator::GetHelpLink()), "https://help.example/");
    EXPECT_EQ(U8(GrPDFReportGenerator::GetDefaultTemplate().GetString()), "/templates/report.prefs");
    GrPDFReportGenerator::SetHelpLink(GString());
    GrPDFReportGenerator::SetDefaultTemplate(GPathName());
}

}  // namespace
