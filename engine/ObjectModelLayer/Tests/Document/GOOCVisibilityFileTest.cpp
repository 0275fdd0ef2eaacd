// Visibility expressions read from PDF files written by pikepdf: what the
// engine evaluates agrees with what pdftoppm paints, and expressions that
// contain themselves or nest without end through indirect arrays are read
// to a clear result.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOOCConfigDict.h"
#include "GOOCGroupBase.h"
#include "GOOCMemberDict.h"
#include "GOOCProperties.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GSharedObject.h"
#include "OvTestSupport.h"

namespace {

const char* const kGOOCVisibilityPython = "/usr/bin/python3";

class GOOCVisibilityFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kGOOCVisibilityPython)) GTEST_SKIP() << kGOOCVisibilityPython << " is missing";
        if (ovtest::RunTool({kGOOCVisibilityPython, "-c", "import pikepdf"}) != 0) GTEST_SKIP() << "needs pikepdf";
        ASSERT_EQ(ovtest::RunTool({kGOOCVisibilityPython,
                                   ovtest::SourceFile("engine/ObjectModelLayer/Tests/Document/GOOCVisibilityFixtures.py"),
                                   fScratch.Path()}),
                  0);
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fInitialized = true;
    }
    void TearDown() override {
        if (!fInitialized) return;
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // The membership dictionary that the page's content names "M".
    static GOOCMemberDict* MemberOfPage(GODocument& document, int32_t index) {
        GSharedObject<GOPage> page = document.GetPage(index);
        GADict resources, properties, marking;
        page->GetDict().GetDict(resources, GName("Resources"));
        resources.GetDict(properties, GName("Properties"));
        properties.GetDict(marking, GName("M"));
        GOOCGroupBase* found = document.GetOCProperties()->GetGroupOrMemberDict(marking);
        if (!found || !found->IsMemberDict()) return nullptr;
        return static_cast<GOOCMemberDict*>(found);
    }
    static GOOCStateTable DefaultStates(GODocument& document) {
        GOOCStateTable states;
        document.GetOCProperties()->GetDefaultConfig()->GetGroupStates(states);
        return states;
    }

    ovtest::ScratchDir fScratch;
    bool fInitialized = false;
};

// The grey value pdftoppm paints at the middle of a page (10 dpi, gray), or
// -1 when it fails.
int GOOCMiddleGrey(const std::string& pdf, int32_t page, const std::string& dir) {
    const std::string stem = dir + "/page" + std::to_string(page);
    const std::string number = std::to_string(page + 1);
    if (ovtest::RunTool({"pdftoppm", "-r", "10", "-gray", "-f", number, "-l", number, "-singlefile", pdf, stem}) != 0)
        return -1;
    std::istringstream in(ovtest::ReadFileBytes(stem + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (magic != "P5" || width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height) return -1;
    return static_cast<unsigned char>(pixels[static_cast<size_t>(height / 2) * width + width / 2]);
}

}  // namespace

// Each page fills its middle under a membership dictionary with its own "VE"
// (groups A and C on, B off): where pdftoppm paints the fill, the engine
// finds the dictionary visible, and where it leaves the page white, hidden.
TEST_F(GOOCVisibilityFileTest, ExpressionsAgreeWithPdftoppm) {
    if (!ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    const std::string pdf = fScratch.File("ve_pages.pdf");
    GODocument document{GPathName(pdf.c_str())};
    ASSERT_NE(document.GetOCProperties(), nullptr);
    const GOOCStateTable states = DefaultStates(document);
    std::string engine, painted;
    for (int32_t i = 0; i < document.GetPageCount(); ++i) {
        GOOCMemberDict* member = MemberOfPage(document, i);
        ASSERT_NE(member, nullptr) << "page " << i;
        ASSERT_NE(member->GetExpression(), nullptr) << "page " << i;
        engine += member->IsVisible(states) ? '1' : '0';
        const int grey = GOOCMiddleGrey(pdf, i, fScratch.Path());
        ASSERT_TRUE(grey == 0 || grey == 255) << "page " << i << ": " << grey;
        painted += grey == 0 ? '1' : '0';
    }
    EXPECT_EQ(engine, painted);
    // Both outcomes occur, so that the comparison means something.
    EXPECT_NE(engine.find('0'), std::string::npos);
    EXPECT_NE(engine.find('1'), std::string::npos);
}

// "VE" arrays that contain themselves, contain each other or nest 101 deep,
// all through indirect references: reading ends, the dictionary has no
// expression and counts as visible.
TEST_F(GOOCVisibilityFileTest, SelfContainingAndDeepIndirectExpressionsEnd) {
    GODocument document{GPathName(fScratch.File("ve_self.pdf").c_str())};
    ASSERT_NE(document.GetOCProperties(), nullptr);
    const GOOCStateTable states = DefaultStates(document);
    ASSERT_EQ(document.GetPageCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GOOCMemberDict* member = MemberOfPage(document, i);
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetExpression(), nullptr);
        EXPECT_TRUE(member->IsVisible(states));
    }
}
