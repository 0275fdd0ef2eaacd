// The resources the build made with the engine: the icons read by qpdf,
// poppler and the engine, the layout as the report tools take it, the
// profile as the profile layer reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GBuffer.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GRectBase.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmProfileVisitorBuilder.h"
#include "GrReportLayout.h"
#include "GrReportToolManager.h"
#include "LibraryResources.h"
#include "OvTestSupport.h"

namespace {

std::string Text(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

GPathName PathOf(const std::string& text) {
    GPathName path;
    path.SetFromPlatform(GString(text.c_str(), GUTF8Encoding::Instance()));
    return path;
}

class LibraryResourcesTest : public ::testing::Test {
protected:
    static std::string Templates() { return std::string(OV_RESOURCES_DIR) + "/" + kOrReportTemplateFolder; }

    LibraryResourcesEngine fEngine;
};

// Twelve pages, sound by qpdf, drawn by poppler; each page's first element
// is the icon of its size, inside its page: five big section icons, then seven small ones.
TEST_F(LibraryResourcesTest, TheIconsAreTwelveDrawnPages) {
    const std::string icons = Templates() + "/" + kOrIconFileName;
    if (ovtest::HaveTool("qpdf")) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", icons}, out), 0) << out;
    }
    if (ovtest::HaveTool("pdftoppm")) {
        ovtest::ScratchDir dir;
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", icons, dir.File("page")}, out), 0) << out;
    }
    GODocument document(PathOf(icons));
    ASSERT_EQ(document.GetPageCount(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        GSharedObject<GOPage> page = document.GetPage(i);
        GOContent* content = page->GetContent();
        ASSERT_TRUE(content);
        ASSERT_EQ(content->GetCount(), 1);
        auto* element = dynamic_cast<GOElement*>(content->GetAt(0));
        ASSERT_TRUE(element);
        GRectBase<double> box;
        element->GetBoundingBox(box);
        const double side = i < 5 ? 20 : 10;
        EXPECT_GE(box.left, -0.01);
        EXPECT_GE(box.bottom, -0.01);
        EXPECT_LE(box.right, side + 0.01);
        EXPECT_LE(box.top, side + 0.01);
        EXPECT_GE(std::max(box.right - box.left, box.top - box.bottom), 0.8 * side);
    }
}

// The layout is a PDF report layout that takes every icon from its page of
// the icon file beside it and holds the layout's defaults.
TEST_F(LibraryResourcesTest, TheLayoutNamesItsIcons) {
    const std::string path = Templates() + "/" + kOrReportTemplateName;
    GString name;
    ASSERT_TRUE(GrReportToolManager::IsPDFReportLayoutFile(PathOf(path), name));
    EXPECT_EQ(Text(name), "Library default");
    GrReportLayout layout(new GPrefFileModule(PathOf(path), GUnicodeEncoding::Instance()), true);
    EXPECT_EQ(Text(layout.GetIconTemplatesPath().GetString()), kOrIconFileName);
    for (int32_t icon = 0; icon < GrReportLayout::kIconCount; ++icon) EXPECT_EQ(layout.GetIconPage(icon), icon + 1);
    GString value;
    EXPECT_TRUE(GrReportLayout::GetSetting(layout.GetModule(), GBuffer("WayholdReportVudurudizChapter"),
                                           GBuffer("Columns"), value));
    EXPECT_EQ(Text(value), "40 55 55 70 70 85 85 550");
}

// The default profile: a version-2 profile of its name, fixes off, the
// categories' checks on.
TEST_F(LibraryResourcesTest, TheDefaultProfileChecksTheBuiltCategories) {
    const std::string path = std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/" + kOrDefaultProfileFile;
    GmProfileFile file(PathOf(path), false);
    ASSERT_TRUE(file.IsValid());
    GmProfile& profile = *file.GetProfile();
    GString name;
    profile.GetName(name);
    EXPECT_EQ(Text(name), kOrDefaultProfileName);
    int32_t major = 0, minor = 0;
    profile.GetVersion(major, minor);
    EXPECT_EQ(major, 2);
    for (int32_t key : {GmProfileBuild::kKeyDisableFixes, 1002, 1000, 1001, 1025, 1026, 1030}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(profile.GetSetting(key).ToInt(), 1);
    }
}

}  // namespace
