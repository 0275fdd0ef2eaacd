/*
 * Checks how a PDF graphics state is read into the editor's transparency objects: opacity, blend
 * mode and soft masks. Group and Mask build the PDF dictionaries by hand, and Read puts them into
 * an engine transparency state and passes it to a new PdfTransparencyReader. The reader works on a
 * form content that belongs to the fixture's document, so masks read in one test share that
 * document.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ContentClasses.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOGraphicsState.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "GTable.h"
#include "KvelColorTestResources.h"
#include "TransparencyReader.h"

namespace {

using namespace KvelDoc;

// The fixture keeps a document and one form content for the reader to work in. The engine document
// is a borrowed pointer reached through fDocument and must not be used after that is reset.
class TransparencyReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        // Editor units are thousandths of a point, so this is a page of 612 by 792 points.
        fDocument.reset(new Document(KvelObj::Rectangle(0, 0, 612000, 792000)));
        fEngineDocument = fDocument->GetPdfDocument()->GetDocument();
        fDoc = fEngineDocument->GetGADoc();
        fContent.reset(new FormContent(fDocument.get(), false));
    }
    void TearDown() override {
        // The content was made with a pointer to the document, so the fixture lets go of it first.
        // After a skipped SetUp both are null and the resets do nothing.
        fContent.reset();
        fDocument.reset();
    }

    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAObject Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // Builds the smallest usable mask group: a form whose one filled rectangle covers its whole
    // box, with a Group entry naming the colour space under test. The empty filter table means the
    // content is given without any filter.
    GAStream Group(const char* space) const {
        GADict dict(fDoc, kGADirect), group(fDoc, kGADirect);
        dict.Put(GName("Type"), Name("XObject"));
        dict.Put(GName("Subtype"), Name("Form"));
        dict.Put(GName("BBox"), Numbers({0, 0, 10, 10}));
        group.Put(GName("S"), Name("Transparency"));
        group.Put(GName("CS"), Name(space));
        dict.Put(GName("Group"), group);
        return GAStream(fDoc, dict, GBuffer("0 0 10 10 re f"), GTable<GAFilter>(), 1);
    }
    // Neither a backdrop (BC) nor a transfer function (TR) is set, so a test sees the reader's
    // defaults unless it adds the entry itself.
    GADict Mask(const char* subtype, const GAStream& group) const {
        GADict mask(fDoc, kGADirect);
        mask.Put(GName("Type"), Name("Mask"));
        mask.Put(GName("S"), Name(subtype));
        mask.Put(GName("G"), group);
        return mask;
    }
    // Null for mask or blend leaves that part of the engine's default state alone. The reader is
    // made anew on each call, so whatever two calls have in common cannot come from the reader
    // object itself.
    std::shared_ptr<KvelBlend::Transparency> Read(const GADict* mask, double ca = 1.0, const char* blend = nullptr) {
        // The scope is opened before the state and the mask are made and, as the first local,
        // closes after them.
        GOContextScope scope(fEngineDocument);
        GOTransparencyState state;
        state.SetFillAlpha(ca);
        if (blend != nullptr) state.SetBlendMode(GBuffer(blend));
        if (mask != nullptr) state.SetSoftMask(GOSoftMaskDict::FromDict(*mask), GMatrixBase<double>());
        PdfTransparencyReader reader(*fContent);
        return reader.ReadTransparency(state, GOGraphicsState(), false, false, KvelObj::Transformation());
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<Document> fDocument;
    GODocument* fEngineDocument = nullptr;
    GADoc fDoc;
    std::shared_ptr<FormContent> fContent;
};

// Only the fill alpha is set, so the stroke opacity has to stay at 1: the two are read separately.
// "Compatible" is an old PDF name for Normal and is read as such.
TEST_F(TransparencyReaderTest, PlainTransparencies) {
    const auto half = Read(nullptr, 0.5);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->GetKind(), KvelBlend::Transparency::Plain);
    EXPECT_FLOAT_EQ(half->GetFillOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(half->GetStrokeOpacity(), 1.0f);
    EXPECT_FALSE(KvelBlend::AsSoftMask(half));
    EXPECT_EQ(Read(nullptr, 1.0, "Multiply")->GetBlendMode(), KvelBlend::Multiply);
    EXPECT_EQ(Read(nullptr, 1.0, "Compatible")->GetBlendMode(), KvelBlend::Normal);
}

TEST_F(TransparencyReaderTest, SoftMasks) {
    const GAStream cmykGroup = Group("DeviceCMYK");
    const GADict luminosity = Mask("Luminosity", cmykGroup);
    const auto soft = KvelBlend::AsSoftMask(Read(&luminosity));
    ASSERT_TRUE(soft);
    EXPECT_FALSE(soft->IsAlpha());
    EXPECT_FALSE(soft->IsInverted());
    // With no BC entry the backdrop is the black of the group's colour space. For DeviceCMYK that
    // is four tints with black at 1.
    ASSERT_EQ(soft->GetBackdrop().size(), 4u);
    EXPECT_FLOAT_EQ(soft->GetBackdrop().GetValue(*KvelColor::SeparationManager::InstanceFind(u"Black")->second), 1.0f);
    ASSERT_TRUE(soft->GetMaskSource());
    EXPECT_EQ(soft->GetMaskSource()->GetSetting(), 2);
    // The same group is the same content.
    const auto again = KvelBlend::AsSoftMask(Read(&luminosity));
    // Compares pointers, not contents: reading the same group twice must give the one content
    // object, not a second copy of the form.
    EXPECT_EQ(again->GetMaskSource(), soft->GetMaskSource());

    const GAStream grayGroup = Group("DeviceGray");
    const GADict alphaMask = Mask("Alpha", grayGroup);
    const auto alpha = KvelBlend::AsSoftMask(Read(&alphaMask));
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->IsAlpha());
    // An alpha mask takes its values from the group's opacity, not its colour, so it has no
    // backdrop.
    EXPECT_TRUE(alpha->GetBackdrop().empty());
    EXPECT_EQ(alpha->GetMaskSource()->GetColorList().size(), 4u);

    // Transfer functions: the plain ramp keeps the mask, others invert it.
    GADict ramp(fDoc, kGADirect);
    ramp.Put(GName("FunctionType"), Num(2));
    ramp.Put(GName("Domain"), Numbers({0, 1}));
    ramp.Put(GName("C0"), Numbers({0}));
    ramp.Put(GName("C1"), Numbers({1}));
    ramp.Put(GName("N"), Num(1));
    GADict withRamp = Mask("Luminosity", Group("DeviceCMYK"));
    withRamp.Put(GName("TR"), ramp);
    EXPECT_FALSE(KvelBlend::AsSoftMask(Read(&withRamp))->IsInverted());
    GADict calculator(fDoc, kGADirect);
    calculator.Put(GName("FunctionType"), Num(4));
    calculator.Put(GName("Domain"), Numbers({0, 1}));
    calculator.Put(GName("Range"), Numbers({0, 1}));
    // The program computes 1 - x, so 0.3 becomes 0.7. It is a stream because a calculator function
    // keeps its code in the stream data, and PDF requires a Range for this type.
    const GAStream code(fDoc, calculator, GBuffer("{ 1 exch sub }"), GTable<GAFilter>(), 1);
    GADict withCode = Mask("Luminosity", Group("DeviceCMYK"));
    withCode.Put(GName("TR"), code);
    EXPECT_TRUE(KvelBlend::AsSoftMask(Read(&withCode))->IsInverted());
}

}  // namespace
