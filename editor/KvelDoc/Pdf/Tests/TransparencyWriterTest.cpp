/*
 * Checks how the editor's transparency is written into an engine graphics state, and what that
 * does to the document. The tests call WriteTransparency with plain transparencies and soft masks,
 * then look at the resulting state, the mask dictionary and the PDF version. SoftMaskBackdrop is
 * tested on its own for each group colour space. The document and the pattern cache belong to the
 * fixture, while each test makes its own graphics state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "ColorConversions.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "KvelColorTestResources.h"
#include "PdfPaintWriter.h"
#include "Separation.h"
#include "TransparencyWriter.h"

namespace {

using namespace KvelDoc;

// The result of Find is used without a check against end, so the name must already be registered.
const KvelColor::Separation& TransparencyInk(const KvelSys::Core::uni16string& name) {
    return *KvelColor::SeparationManager::Instance().Find(name)->second;
}

// The engine document is borrowed from fDocument, which owns it for the length of a test. The
// pattern cache is handed to the writes of the same test.
class TransparencyWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDocument.reset(new Document(KvelObj::Rectangle(0, 0, 612000, 792000)));
        fEngineDocument = fDocument->GetPdfDocument()->GetDocument();
    }
    void TearDown() override { fDocument.reset(); }

    // The group colour space is carried as the setting of the mask's form content. Blend mode and
    // opacities stay at Normal and 1, so only the mask itself can affect what is written.
    std::shared_ptr<KvelBlend::SoftMask> Mask(int32_t groupSpace, const KvelColor::TintList& backdrop, bool alpha,
                                              bool inverted) {
        auto content = std::make_shared<FormContent>(fDocument.get(), false);
        content->SetSetting(groupSpace);
        return std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false, false, content,
                                                     backdrop, alpha, inverted);
    }
    // The major version is read because the call returns both, then dropped.
    int32_t Minor() {
        int32_t major = 1, minor = 0;
        fEngineDocument->GetVersion(major, minor);
        return minor;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<Document> fDocument;
    GODocument* fEngineDocument = nullptr;
    PdfPatternCache fPatterns;
};

// One state goes through three writes in turn, so each step also shows what is left of the one
// before. The file starts as PDF 1.3; transparency came with 1.4, so the version may rise only
// when there is something transparent to write.
TEST_F(TransparencyWriterTest, OpacityRaisesAnOldFileToTransparencyAndADefaultDoesNot) {
    fEngineDocument->SetVersion(1, 3);
    GOGraphicsState state;
    state.SetFillOverprint(true);
    WriteTransparency(std::make_shared<KvelBlend::Transparency>(), state, KvelObj::Transformation(), *fEngineDocument,
                      fPatterns, KvelObj::Transformation());
    EXPECT_EQ(Minor(), 3);
    WriteTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.5f, 0.25f, false, false, true),
                      state, KvelObj::Transformation(), *fEngineDocument, fPatterns, KvelObj::Transformation());
    EXPECT_EQ(Minor(), 4);
    const GOTransparencyState* written = state.GetTransparencyState();
    ASSERT_NE(written, nullptr);
    // The engine gives the name as bytes with a length, so the string is built from both and does
    // not count on a terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written->GetBlendMode().Data()), written->GetBlendMode().Length()),
              "Multiply");
    EXPECT_DOUBLE_EQ(written->GetFillAlpha(), 0.5);
    EXPECT_DOUBLE_EQ(written->GetStrokeAlpha(), 0.25);
    EXPECT_TRUE(written->GetAlphaIsShape());
    // The overprint the paints set is not the transparency's to drop.
    EXPECT_TRUE(state.GetFillOverprint());
    // A null transparency puts the defaults back: the fill alpha returns from 0.5 to 1, and the
    // overprint stays.
    WriteTransparency(nullptr, state, KvelObj::Transformation(), *fEngineDocument, fPatterns, KvelObj::Transformation());
    EXPECT_DOUBLE_EQ(state.GetTransparencyState()->GetFillAlpha(), 1.0);
    EXPECT_TRUE(state.GetFillOverprint());
}

// The "BC" values of a mask group by its colour space.
TEST_F(TransparencyWriterTest, BackdropValuesFollowTheGroupSpace) {
    // An entry is a tint paired with a pointer to its ink.
    KvelColor::TintList black;
    black.GetEntries().emplace_back(1.0f, &TransparencyInk(u"Black"));
    const std::vector<double> cmyk = SoftMaskBackdrop(black, kEditorCmykSpace);
    // The vectors are compared exactly, which works because 0, 0.5 and 1 have exact floating-point
    // forms.
    EXPECT_EQ(cmyk, (std::vector<double>{0, 0, 0, 1}));
    const std::vector<double> gray = SoftMaskBackdrop(black, kEditorGraySpace);
    ASSERT_EQ(gray.size(), 1u);
    EXPECT_LT(gray[0], 0.25);
    // Black alone is the group's own black and gray, not a profile's dark
    // gray, which would let a fifth of the object through where the mask
    // draws nothing.
    EXPECT_EQ(gray, (std::vector<double>{0}));
    EXPECT_EQ(SoftMaskBackdrop(black, kEditorRgbSpace), (std::vector<double>(3, 0.0)));
    KvelColor::TintList halfBlack;
    halfBlack.GetEntries().emplace_back(0.5f, &TransparencyInk(u"Black"));
    // Gray counts light and the tint counts ink, so half black is 1 - 0.5 = 0.5.
    EXPECT_EQ(SoftMaskBackdrop(halfBlack, kEditorGraySpace), (std::vector<double>{0.5}));
    // Other inks go through the profiles.
    KvelColor::TintList cyan;
    cyan.GetEntries().emplace_back(1.0f, &TransparencyInk(u"Cyan"));
    const std::vector<double> rgb = SoftMaskBackdrop(cyan, kEditorRgbSpace);
    ASSERT_EQ(rgb.size(), 3u);
    // Only the order of red and blue is checked, since the exact numbers depend on the profiles.
    EXPECT_LT(rgb[0], rgb[2]);
    // No inks at all still gives one value for each channel of the group, here four zeros, not an
    // empty list.
    EXPECT_EQ(SoftMaskBackdrop(KvelColor::TintList(), 2), (std::vector<double>{0, 0, 0, 0}));
    KvelColor::TintList all(0.4f);
    // A tint list made from a single number gives that number on every channel. The expected value
    // is 0.4f, not 0.4, because the float widened to double is about 0.400000006 and the
    // comparison is exact.
    EXPECT_EQ(SoftMaskBackdrop(all, kEditorRgbSpace), (std::vector<double>(3, 0.4f)));
}

TEST_F(TransparencyWriterTest, ASoftMaskIsAGroupFormWithItsMaskDictionary) {
    struct Case {
        const char* what;
        bool alpha, inverted;
        const char* subtype;
    };
    const Case cases[] = {{"alpha", true, false, "Alpha"}, {"inverting luminosity", false, true, "Luminosity"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GOGraphicsState state;
        // Held in a variable because the content's ID is needed again after the write.
        const auto mask = Mask(2, KvelColor::TintList(), c.alpha, c.inverted);
        // The placement doubles the size and moves it by 1000 units, which is one point. The
        // doubling must turn up in the soft mask matrix below.
        WriteTransparency(mask, state, KvelObj::Transformation(2, 0, 0, 2, 1000, 0), *fEngineDocument, fPatterns,
                          KvelObj::Transformation());
        GOSoftMaskDict* written = state.GetTransparencyState()->GetSoftMask();
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->IsAlpha(), c.alpha);
        // An inverted mask is written through a transfer function, so TR must be there exactly
        // when the mask inverts.
        EXPECT_EQ(written->GetDict().Has(GName("TR")), c.inverted);
        GTable<double> backdrop;
        written->GetBackdrop(backdrop);
        // The tint list is empty, but the group is CMYK, so the dictionary still gets four
        // backdrop values.
        EXPECT_EQ(backdrop.Count(), 4);
        EXPECT_NE(written->GetGroup(), nullptr);
        EXPECT_DOUBLE_EQ(state.GetTransparencyState()->GetSoftMaskMatrix().a, 2.0);
        // Writing the mask must not leave its form content marked as modified.
        EXPECT_FALSE(GetPdfFormContent(mask->GetMaskSource()->GetID(), *fDocument)->IsModified());
    }
}

// The matrix 1 1 1 1 has determinant 1 * 1 - 1 * 1 = 0 and cannot be inverted. The exception has
// to come before the state is touched, so the transparency pointer must be the same one
// afterwards.
TEST_F(TransparencyWriterTest, ASingularPlacementIsRefusedAndLeavesTheState) {
    GOGraphicsState state;
    const GOTransparencyState* before = state.GetTransparencyState();
    EXPECT_THROW(WriteTransparency(Mask(2, KvelColor::TintList(), false, false), state,
                                   KvelObj::Transformation(1, 1, 1, 1, 0, 0), *fEngineDocument, fPatterns,
                                   KvelObj::Transformation()),
                 std::invalid_argument);
    EXPECT_EQ(state.GetTransparencyState(), before);
}

}  // namespace
