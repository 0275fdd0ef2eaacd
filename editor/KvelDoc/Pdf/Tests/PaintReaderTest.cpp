/*
 * Tests PdfPaintReader on shading dictionaries built in memory. The fixture keeps an empty engine
 * document, in which the helpers create their objects, and an editor document, which gathers the
 * reader's warnings. Shading() builds a dictionary, Read() passes it through a new reader, and the
 * tests look at the paint's kind, its geometry, the inks collected and the warnings added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GName.h"
#include "GODocument.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "KvelColorTestResources.h"
#include "PdfPaintReader.h"
#include "ShadingPaint.h"

namespace {

using namespace KvelDoc;

class PaintReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fEngineDocument.reset(new GODocument(true));
        fDoc = fEngineDocument->GetGADoc();
        fDocument.reset(new Document(KvelObj::Rectangle(0, 0, 612000, 792000)));
    }
    void TearDown() override {
        // The editor document goes first, then the engine document. Both go while fEngine still
        // exists, since members are destroyed only after TearDown.
        fDocument.reset();
        fEngineDocument.reset();
    }

    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAObject Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // Builds a DeviceCMYK shading whose function runs linearly (type 2 with N 1) from all zeros to
    // all ones. outputs sets the length of C0 and C1: 4 fits the colour space and 3 contradicts
    // it. With withCoords false the Coords entry is absent, which is not the same as an empty
    // array.
    GADict Shading(int type, std::initializer_list<double> coords, int outputs, bool withCoords = true) const {
        GADict dict(fDoc, kGADirect);
        dict.Put(GName("ShadingType"), Num(type));
        dict.Put(GName("ColorSpace"), Name("DeviceCMYK"));
        if (withCoords) dict.Put(GName("Coords"), Numbers(coords));
        GADict f(fDoc, kGADirect);
        f.Put(GName("FunctionType"), Num(2));
        f.Put(GName("Domain"), Numbers({0, 1}));
        GAArray c0(fDoc, kGADirect), c1(fDoc, kGADirect);
        // Both appends belong to the loop, so C0 and C1 keep the same length.
        for (int i = 0; i < outputs; ++i) c0.Append(Num(0)), c1.Append(Num(1));
        f.Put(GName("C0"), c0);
        f.Put(GName("C1"), c1);
        f.Put(GName("N"), Num(1));
        dict.Put(GName("Function"), f);
        return dict;
    }
    // The reader lives for this call only, but the separations it meets stay in inks and its
    // warnings stay in fDocument.
    std::shared_ptr<const KvelPaint::Paint> Read(const GADict& dict, KvelColor::SeparationSet& inks) {
        GOShading shading(new GOShadingResource(dict));
        PdfPaintReader reader(inks, *fDocument);
        return reader.ReadShadingPaint(shading, KvelObj::Transformation(), false);
    }
    // Counts the level 2 errors of one kind since fDocument was made. The total never starts
    // afresh within a test, so a caller has to subtract an earlier count.
    uint32_t Warnings(int32_t kind) {
        uint32_t count = 0;
        ErrorAggregator& errors = fDocument->GetErrorAggregator();
        for (uint32_t i = 0; i < errors.GetCount(); ++i) {
            const auto* parse = dynamic_cast<const ContentParseException*>(errors.GetError(i).get());
            if (parse != nullptr && parse->GetKind() == kind && parse->GetLevel() == 2) ++count;
        }
        return count;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<GODocument> fEngineDocument;
    // A handle into the document that fEngineDocument owns.
    GADoc fDoc;
    std::unique_ptr<Document> fDocument;
};

TEST_F(PaintReaderTest, ShadingsByType) {
    struct Case {
        const char* what;
        GADict dict;
        int32_t kind;  // 0 no paint, -1 reason 1
        uint32_t touching;
    };
    // Radial coordinates are x0 y0 r0 x1 y1 r1. In the "apart" row both centres coincide and the
    // radii are 10 and 50, so the circles never meet. In the "touching" row the centres are 25
    // apart and the radii differ by 50 - 25 = 25, so the smaller circle touches the larger from
    // inside, which must add one warning.
    const Case cases[] = {
        {"type 0", Shading(0, {0, 0, 1, 0}, 4), 0, 0},
        {"type 8", Shading(8, {0, 0, 1, 0}, 4), 0, 0},
        {"axial with four outputs", Shading(2, {0, 0, 100, 0}, 4), 3, 0},
        {"axial with three outputs", Shading(2, {0, 0, 100, 0}, 3), -1, 0},
        {"axial without coordinates", Shading(2, {}, 4, false), -1, 0},
        {"radial, circles apart", Shading(3, {0, 0, 10, 0, 0, 50}, 4), 4, 0},
        {"radial, circles touching", Shading(3, {0, 0, 50, 25, 0, 25}, 4), 4, 1},
        {"radial without coordinates", Shading(3, {}, 4, false), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvelColor::SeparationSet inks;
        const uint32_t before = Warnings(ContentParseException::kRadialShadingHighlight);
        try {
            const auto paint = Read(c.dict, inks);
            // Reached only if Read did not throw, so a row that expects an error fails here.
            ASSERT_NE(c.kind, -1) << "no error";
            if (c.kind == 0) {
                EXPECT_FALSE(paint);
                // Without a paint there are no inks to count, and the warning check after the
                // handlers is passed over as well.
                continue;
            }
            ASSERT_TRUE(paint);
            EXPECT_EQ(paint->GetType(), c.kind);
            // The four process inks of DeviceCMYK.
            EXPECT_EQ(inks.size(), 4u);
        } catch (const ContentParseException& error) {
            EXPECT_EQ(c.kind, -1);
            EXPECT_EQ(error.GetKind(), ContentParseException::kInvalidColorFunction);
        }
        EXPECT_EQ(Warnings(ContentParseException::kRadialShadingHighlight) - before, c.touching);
    }
}

TEST_F(PaintReaderTest, ExtendAndBackground) {
    KvelColor::SeparationSet inks;
    GADict plain = Shading(2, {0, 0, 100, 0}, 4);
    // The cast gives null both for no paint and for a paint of another kind, so the assertion
    // below covers the two.
    auto linear = std::dynamic_pointer_cast<const KvelPaint::LinearShadingPaint>(Read(plain, inks));
    ASSERT_TRUE(linear);
    // Without an Extend entry neither end is extended, as the PDF standard has it.
    EXPECT_FALSE(linear->GetExtendStart());
    EXPECT_FALSE(linear->GetExtendEnd());
    EXPECT_EQ(linear->GetStart(), KvelObj::Point(0, 0));
    // Coordinates are points in the dictionary and thousandths of a point in the paint: 100
    // becomes 100000.
    EXPECT_EQ(linear->GetEnd(), KvelObj::Point(100000, 0));
    GADict extended = Shading(2, {0, 0, 100, 0}, 4);
    GAArray flags(fDoc, kGADirect);
    // One true and one false, so that swapped ends would be noticed.
    flags.Append(GABool(fDoc, true, kGADirect));
    flags.Append(GABool(fDoc, false, kGADirect));
    extended.Put(GName("Extend"), flags);
    extended.Put(GName("Background"), Numbers({0, 0, 0, 1}));
    auto again = std::dynamic_pointer_cast<const KvelPaint::LinearShadingPaint>(Read(extended, inks));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetExtendStart());
    EXPECT_FALSE(again->GetExtendEnd());
    // The dictionary has a Background, yet a shading read this way carries none in its paint.
    EXPECT_FALSE(again->GetBackground());
}

}  // namespace
