// The page boxes chapter over page-box items: pages with the same boxes and
// rotation share a group, the table of sizes with its undefined boxes, the
// page text and the rotation text, and the chapter switched off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GrReportChaptersTestSupport.h"
#include "GrValueRect.h"
#include "GrValueString.h"
#include "GrValueWithUnit.h"
#include "GrReportPageBoxesChapter.h"

namespace {

std::shared_ptr<GrValue> Box(double l, double b, double r, double t) {
    return std::make_shared<GrValueWithUnit>(true, new GrValueRect(GRectBase<double>(l, b, r, t)));
}

grtest::InfoRecord PageBoxes(int32_t page, int32_t rotate, bool crop = true) {
    grtest::InfoRecord record{page, {{"MediaBox", Box(0, 0, 612, 792)}, {"Rotate", std::make_shared<GrValueNumber>(rotate)}}};
    record.values.push_back({"CropBox", crop ? Box(10, 10, 602, 782) : std::make_shared<GrValueString>()});
    record.values.push_back({"TrimBox", std::make_shared<GrValueString>()});
    return record;
}

}  // namespace

class GrReportPageBoxesChapterTest : public grtest::InfoChapterTest {};

TEST_F(GrReportPageBoxesChapterTest, TwelveAlikePagesFormOneGroup) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo, {}};
    for (int32_t page = 0; page < 12; ++page) finding.records.push_back(PageBoxes(page, 0));
    const auto lines = Lines(Write({finding}));
    const std::string text = Joined(lines);
    EXPECT_TRUE(HasLine(lines, "Defined for pages 1-12")) << text;
    EXPECT_TRUE(HasLine(lines, "Media box (M) 612 pt x 792 pt 612 pt x 792 pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Crop box (C) 592 pt x 772 pt 592 pt x 772 pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Trim box (T) not defined 592 pt x 772 pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Media box starts at : (0, 0) pt")) << text;
    EXPECT_TRUE(HasLine(lines, "Page rotation : 0 degrees")) << text;
    EXPECT_NE(text.find("Defined page boxes"), std::string::npos) << text;
    EXPECT_NE(text.find("Effective page boxes"), std::string::npos) << text;
}

TEST_F(GrReportPageBoxesChapterTest, RotationAndMissingCropBoxMakeTheirOwnGroups) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo,
                                {PageBoxes(0, 0), PageBoxes(1, 270), PageBoxes(2, 0, false), PageBoxes(3, 0)}};
    const auto lines = Lines(Write({finding}));
    const std::string text = Joined(lines);
    EXPECT_TRUE(HasLine(lines, "Defined for pages 1,4")) << text;
    EXPECT_TRUE(HasLine(lines, "Defined for page 2")) << text;
    EXPECT_TRUE(HasLine(lines, "Defined for page 3")) << text;
    EXPECT_TRUE(HasLine(lines, "Page rotation : 90 degrees counterclockwise")) << text;
    EXPECT_TRUE(HasLine(lines, "Crop box (C) not defined 612 pt x 792 pt")) << text;
}

TEST_F(GrReportPageBoxesChapterTest, SwitchedOffGathersNothing) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    const std::string layout = fDir.File("off.prefs");
    {
        GPrefFileModule module(GPathName(layout.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        module.Set(GBuffer("WayholdReportPageBoxesChapter"), GBuffer("IncludeThisChapter"), GString("false"));
        module.Save();
    }
    grtest::InfoFinding finding{GrReportCategory::kPageBoxInfo, {PageBoxes(0, 0)}};
    const std::string text = Joined(Lines(Write({finding}, layout)));
    EXPECT_EQ(text.find("Defined for page"), std::string::npos) << text;
    EXPECT_EQ(text.find("Media box (M)"), std::string::npos) << text;
}
