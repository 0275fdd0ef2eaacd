// Paints, pictures and patterns copied through a copy context; the
// document's picture and form registries; the stroke attributes copied onto
// another object; geometry clipped by the clip in force; binding look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <fstream>
#include <string>

#include "ClonedPictureSource.h"
#include "ColorFunction.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "DocumentRegistries.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GOAnnotation.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOPage.h"
#include "GOObjectFactory.h"
#include "GOPatternResource.h"
#include "GOShading.h"
#include "GOFunction.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"
#include "PatternPaint.h"
#include "PdfBindings.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "Separation.h"
#include "ShadingPaint.h"

using namespace KvelDoc;

namespace group_test {
// Gives a raw pointer to a fresh outline; the tests here either put it in a unique_ptr or hand it
// on to AddSourceGeometry.
KvelObj::Compound* GroupSquare(int32_t x, int32_t y, int32_t size);
}

namespace copy_paints_test {

// Dereferences the look-up's result unchecked, so index must name a separation the manager already
// holds. The reference points at the manager's own object, not at a copy.
const KvelColor::Separation& Ink(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

// Pairs channel i with the address of Ink(i): Channels(2) gives entries 0 and 1. The list stores
// pointers to the manager's separations, so it must not outlive them.
KvelColor::ChannelList Channels(int32_t count) {
    KvelColor::ChannelList list;
    for (int32_t i = 0; i < count; ++i) list.GetEntries().emplace_back(i, &Ink(i));
    return list;
}

// One output component running from 0.25 to 0.75. This is the kind of function a copy context
// shares, where it copies those of EngineKind.
std::shared_ptr<KvelPaint::ColorFunction> Exponential() {
    const float c0[] = {0.25f};
    const float c1[] = {0.75f};
    return std::make_shared<KvelPaint::ExponentialColorFunction>(c0, c1, 1, 1.0);
}

// A function of the engine kind without an engine function: it samples
// zeros and copies itself as any engine function does.
std::shared_ptr<KvelPaint::ColorFunction> EngineKind() {
    return std::make_shared<KvelPaint::DefaultColorFunction>(GSharedObject<GOFunction>(), nullptr, false);
}

// Three parts need two bounds and three encode pairs. The bounds cut the input at 1/3 and 2/3 and
// each pair maps its stretch onto 0 to 1, so an input of 0.5 reaches the middle part as 0.5. The
// exponential part sits between two engine ones, so a test can tell by position which parts were
// copied and which were shared.
std::shared_ptr<KvelPaint::StitchingColorFunction> Stitching() {
    auto stitching = std::make_shared<KvelPaint::StitchingColorFunction>(1, 0);
    stitching->GetFunctions() = {EngineKind(), Exponential(), EngineKind()};
    stitching->GetBounds() = {1.0 / 3, 2.0 / 3};
    stitching->GetEncode() = {{0, 1}, {0, 1}, {0, 1}};
    return stitching;
}

// The factory's getters return references that are assigned through; the finished paint is const,
// so everything has to be set before CreatePaint.
std::shared_ptr<const KvelPaint::Paint> Linear(const KvelPaint::ColorFunctionPointer& function) {
    KvelPaint::LinearShadingPaintFactory factory(Channels(1));
    factory.GetStart() = KvelPaint::Point(0, 0);
    factory.GetEnd() = KvelPaint::Point(72000, 0);
    factory.GetColorFunction() = function;
    return factory.CreatePaint();
}

// Sets the end radius alone and leaves the centres and the start radius at the factory's defaults.
std::shared_ptr<const KvelPaint::Paint> Circular(const KvelPaint::ColorFunctionPointer& function) {
    KvelPaint::CircularShadingPaintFactory factory(Channels(1));
    factory.GetEndRadius() = 3000;
    factory.GetColorFunction() = function;
    return factory.CreatePaint();
}

// Pixels that only a picture of PDF content would have (kind 0) or of a
// decoded file (kind 1).
class Pixels : public KvelImg::PictureSource {
public:
    // 4 pixels by 4 channels by 2 lines at one byte per component makes 32 bytes, all of the same
    // value. The sizes the getters and Lines report are constants that must agree with this.
    Pixels(int32_t kind, uint8_t value) : PictureSource(false), fKind(kind), fBytes(4 * 4 * 2, value) {}
    // Reads from the picture's own buffer through a reference, so a stream must not outlive the
    // Pixels that made it.
    class Lines : public KvelImg::PictureStream {
    public:
        explicit Lines(const std::vector<uint8_t>& bytes) : fBytes(bytes) {}
        int32_t GetWidth() const override { return 4; }
        int32_t GetHeight() const override { return 2; }
        int32_t GetChannelCount() const override { return 4; }
        int32_t GetBitsPerComponent() const override { return 8; }
        // A line is 16 bytes, 4 pixels of 4 channels. The first call copies bytes 0 to 15, the
        // second 16 to 31, and the third returns false. A buffer shorter than 16 bytes also fails,
        // without using up the line.
        bool ReadLine(uint8_t* first, uint8_t* last) override {
            if (fLine >= 2 || last - first < 16) return false;
            std::copy(fBytes.begin() + 16 * fLine, fBytes.begin() + 16 * (fLine + 1), first);
            ++fLine;
            return true;
        }

    private:
        const std::vector<uint8_t>& fBytes;
        int32_t fLine = 0;
    };
    std::shared_ptr<KvelImg::PictureStream> CreateStream() override { return std::make_shared<Lines>(fBytes); }
    int32_t GetSourceKind() const override { return fKind; }
    // Sameness is identity: two Pixels with equal bytes still count as different pictures. A copy
    // can therefore be matched to its original only through something that remembers the instance.
    bool IsSameAs(const PictureSource& other) const override { return &other == this; }
    KvelImg::PictureColorSpace GetColorSpace() const override { return KvelImg::kPictureCmyk; }
    int32_t GetWidth() const override { return 4; }
    int32_t GetHeight() const override { return 2; }
    int32_t GetBitsPerComponent() const override { return 8; }
    int32_t GetColorChannelCount() const override { return 4; }
    int32_t GetAlphaChannelCount() const override { return 0; }
    int32_t GetCompression() const override { return 0; }
    KvelObj::Compound* GetClipPath() const override { return nullptr; }
    std::shared_ptr<KvelImg::ColorTable> GetColorTable() const override { return nullptr; }
    std::shared_ptr<KvelColor::ICCProfile> GetIccProfile() const override { return nullptr; }

private:
    int32_t fKind;
    std::vector<uint8_t> fBytes;
};

// Wraps the source in new picture data and a new paint at each call. Two results for one source
// have just the source in common, which lets the tests tell sharing of pictures from sharing of
// paints.
std::shared_ptr<const KvelPaint::Paint> Pictured(const std::shared_ptr<KvelImg::PictureSource>& source) {
    KvelPaint::PicturePaintFactory factory;
    factory.GetPicture() = KvelImg::PictureData::Create(source);
    return factory.CreatePaint();
}

// The cast is unchecked, so the paint must be a picture paint.
const std::shared_ptr<KvelImg::PictureSource>& SourceOf(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    return static_cast<const KvelPaint::PicturePaint&>(*paint).GetPicture()->GetSource();
}

// Each call makes a separate paint around the same cell. The step equals the width and height of
// the box, 1000 by 1000, so the tiles meet without gap or overlap.
std::shared_ptr<const KvelPaint::Paint> Patterned(const std::shared_ptr<FormContent>& cell) {
    KvelPaint::PatternPaintFactory factory;
    factory.GetContent() = cell;
    factory.GetBoundingBox() = KvelObj::Rectangle(0, 0, 1000, 1000);
    factory.GetStep() = KvelObj::Point(1000, 1000);
    return factory.CreatePaint();
}

// The cast is unchecked, so the paint must be a pattern paint. When the paint is a temporary, use
// the result within the same full expression.
const std::shared_ptr<FormContent>& CellOf(const std::shared_ptr<const KvelPaint::Paint>& paint) {
    return static_cast<const KvelPaint::PatternPaint&>(*paint).GetCell();
}

// The square outline of the group tests.
KvelObj::Compound* Square(int32_t x, int32_t y, int32_t size) { return group_test::GroupSquare(x, y, size); }

// The engine for the functions that copy into its scratch document, and a
// private temporary folder for picture clones.
class CopyPaintsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against an engine that
    // did not start.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // Runs after the test body has returned, so documents and pages local to a test are destroyed
    // while the engine is still up. The fixture's own members go later, after the engine has
    // ended.
    void TearDown() override { GOTerminate(); }

    // Must stay declared before fTmp, whose initializer asks it for its path. Members are
    // destroyed in reverse, so the environment guard also goes before the folder does.
    ovtest::ScratchDir fScratch;
    ovtest::ScopedEnv fTmp{"TMPDIR", fScratch.Path()};
};


TEST_F(CopyPaintsTest, AStitchingFunctionIsCopiedWithItsPartsCopiedInOrder) {
    const auto stitching = Stitching();
    Document other;
    CopyContext context(&other, 0);
    const auto paint = Linear(stitching);
    const auto copy = context.CopyPaint(paint);
    // This compares pointers and the next check compares values: the copy has to be a new object
    // that is still equal to its source, although its engine parts are different instances.
    ASSERT_NE(copy, paint);
    EXPECT_TRUE(*copy == *paint);
    const auto& function = static_cast<const KvelPaint::LinearShadingPaint&>(*copy).GetColorFunction();
    ASSERT_EQ(function->GetType(), KvelPaint::ColorFunction::Stitching);
    const auto& original = static_cast<const KvelPaint::LinearShadingPaint&>(*paint).GetColorFunction();
    ASSERT_NE(function, original);
    const auto& parts = static_cast<const KvelPaint::StitchingColorFunction&>(*function).GetFunctions();
    const auto& before = static_cast<const KvelPaint::StitchingColorFunction&>(*original).GetFunctions();
    // Fatal, because the checks below index the parts.
    ASSERT_EQ(parts.size(), 3u);
    // Engine functions are copies; the others are shared.
    EXPECT_NE(parts[0], before[0]);
    EXPECT_EQ(parts[0]->GetType(), KvelPaint::ColorFunction::Default);
    EXPECT_EQ(parts[1], before[1]);
    EXPECT_NE(parts[2], before[2]);
    EXPECT_EQ(parts[2]->GetType(), KvelPaint::ColorFunction::Default);
    // The source's function is left as it was.
    EXPECT_EQ(static_cast<const KvelPaint::StitchingColorFunction&>(*original).GetFunctions(), before);
}

TEST_F(CopyPaintsTest, ShadingsAreMadeAnewEqualToTheirSources) {
    Document other;
    CopyContext context(&other, 0);
    // The three paints cover a function that is shared, one that is copied, and a stitching that
    // mixes both. The shading itself is made anew in each case.
    for (const auto& paint : {Linear(Exponential()), Circular(EngineKind()), Linear(Stitching())}) {
        const auto copy = context.CopyPaint(paint);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, paint);
        EXPECT_EQ(copy->GetType(), paint->GetType());
        EXPECT_TRUE(*copy == *paint);
    }
    // The engine shading a paint was read from stays with the source's
    // document (the pointer is never followed here).
    KvelPaint::LinearShadingPaintFactory read(Channels(1));
    read.GetEnd() = KvelPaint::Point(1000, 0);
    read.GetColorFunction() = Exponential();
    // The address serves as a recognisable non-null value, so the null found in the copy shows
    // that the pointer was dropped and not merely never set.
    read.GetSource() = reinterpret_cast<const GOShading*>(&other);
    const auto readPaint = read.CreatePaint();
    const auto readCopy = context.CopyPaint(readPaint);
    EXPECT_EQ(static_cast<const KvelPaint::ShadingPaint&>(*readCopy).GetSource(), nullptr);
    // The paints compare equal although the copy has no source, so the source pointer takes no
    // part in the comparison.
    EXPECT_TRUE(*readCopy == *readPaint);
    // A paint shared by several objects is copied once per context.
    const auto shared = Linear(Stitching());
    EXPECT_EQ(context.CopyPaint(shared), context.CopyPaint(shared));
    // A patch shading with neither a colour function nor an engine shading set; it too must come
    // back as a new, equal paint.
    KvelPaint::DefaultShadingPaintFactory factory(KvelPaint::Paint::CoonsPatchShading, Channels(2));
    const auto coons = factory.CreatePaint();
    const auto copy = context.CopyPaint(coons);
    EXPECT_NE(copy, coons);
    EXPECT_TRUE(*copy == *coons);
}

// A function-based shading of a file goes with the file's content: the
// copy taken into another document keeps a clone of its own that still
// answers once the source document is gone.
TEST_F(CopyPaintsTest, ADefaultShadingCopiedIntoAnotherDocumentOutlivesItsSource) {
    const std::string painting = "/Sh0 sh";
    // The function receives x and y, and pop discards y, leaving x as the gray value. At (0.25,
    // 0.5) the result is 0.25, which the last check of the test relies on.
    const std::string ramp = "{pop}";
    const std::string path = fScratch.File("shading.pdf");
    {
        // The enclosing block closes the stream, so the file is completely written before a
        // document opens it.
        std::ofstream out(path, std::ios::binary);
        // The bodies become objects 1, 2, 3 and so on in list order, and the references inside
        // them count on that: 5 0 R is the shading and 6 0 R its function. Inserting a body means
        // renumbering them.
        out << ovtest::PdfOfBodies(
            {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
             "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R"
             "/Resources<</Shading<</Sh0 5 0 R>>>>>>",
             "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
             "<</ShadingType 1/ColorSpace/DeviceGray/Domain[0 1 0 1]/Function 6 0 R>>",
             "<</FunctionType 4/Domain[0 1 0 1]/Range[0 1]/Length " + std::to_string(ramp.size()) + ">>stream\n" +
                 ramp + "\nendstream"});
    }
    // Declared ahead of the paints, so the copy is destroyed before the document it was made for.
    Document target;
    std::shared_ptr<const KvelPaint::Paint> original, copy;
    // Lies outside the function's range of 0 to 1, so a value that was never read could not pass
    // for a colour.
    double before = -1;
    {
        Document source{KvelSys::FileSpec(path), OpenOptions()};
        // The page is held for the whole block because the content and the shading below are plain
        // pointers obtained through it.
        GSharedObject<GOPage> page = source.GetPdfDocument()->GetDocument()->GetPage(0);
        GOContent* content = page->GetContent();
        ASSERT_NE(content, nullptr);
        GOShading* shading = nullptr;
        // The loop stops at the first shading; the page's content paints just one.
        for (int32_t i = 0; i < content->GetCount() && shading == nullptr; ++i)
            shading = dynamic_cast<GOShading*>(content->GetAt(i));
        ASSERT_NE(shading, nullptr);
        GOColorNValue color(1);
        ASSERT_TRUE(shading->GetColorAtPoint(GPointBase<double>(0.25, 0.5), color, false));
        GTable<double> values;
        color.AppendComponents(values);
        before = values[0];
        KvelPaint::DefaultShadingPaintFactory factory(KvelPaint::Paint::FunctionShading, Channels(1));
        // The original paint refers to the source document's own shading. That is why the checks
        // after this block question the copy and leave the original alone.
        factory.GetEngineShading() = shading;
        original = factory.CreatePaint();
        CopyContext context(&target, 0);
        copy = context.CopyPaint(original);
        ASSERT_NE(copy, nullptr);
        const auto& copied = static_cast<const KvelPaint::DefaultShadingPaint&>(*copy);
        EXPECT_NE(copied.GetEngineShading(), shading);
        // The copy's engine pointer leads to the clone the paint itself owns, which is what keeps
        // it valid once the source is gone.
        EXPECT_EQ(copied.GetEngineShading(), copied.GetOwnedEngineShading().get());
        // A factory made from the copy hands the clone on with the paint.
        const auto again = KvelPaint::DefaultShadingPaintFactory(copied).CreatePaint();
        EXPECT_TRUE(*again == *copy);
    }
    const auto& copied = static_cast<const KvelPaint::DefaultShadingPaint&>(*copy);
    ASSERT_NE(copied.GetEngineShading(), nullptr);
    GOColorNValue color(1);
    // The paint gives out a const pointer, while the colour query is made on a non-const shading,
    // hence the cast.
    ASSERT_TRUE(const_cast<GOShading*>(copied.GetEngineShading())->GetColorAtPoint(GPointBase<double>(0.25, 0.5), color,
                                                                               false));
    GTable<double> values;
    color.AppendComponents(values);
    // Two separate checks: the clone answers as the source did, and the source's answer was the
    // expected 0.25. The first alone would also pass if both were wrong in the same way.
    EXPECT_DOUBLE_EQ(values[0], before);
    EXPECT_DOUBLE_EQ(before, 0.25);
}

TEST_F(CopyPaintsTest, APictureTakenIntoAnotherDocumentUsesItsInstanceAndComesBackToTheFirst) {
    Document first, second;
    auto pdfPixels = std::make_shared<Pixels>(0, 7);
    // Registering the picture with its home document is what lets the copy back at the end of the
    // test find this instance again.
    first.GetRegistries().GetPictures().Register(pdfPixels);
    const auto paint = Pictured(pdfPixels);

    // Within its document the paint stays.
    {
        // The target is the document that already holds the picture, so the very same paint is
        // returned.
        CopyContext within(&first, 0);
        EXPECT_EQ(within.CopyPaint(paint), paint);
    }
    std::shared_ptr<const KvelPaint::Paint> there;
    {
        CopyContext into(&second, 0);
        there = into.CopyPaint(paint);
        ASSERT_NE(there, paint);
        // Pixels of PDF content are made independent of their document.
        auto* clone = dynamic_cast<KvelImg::ClonedPictureSource*>(SourceOf(there).get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->GetWidth(), 4);
        EXPECT_EQ(clone->GetColorChannelCount(), 4);
        EXPECT_EQ(second.GetRegistries().GetPictures().GetCount(), 1u);
        // A second paint of the same picture in the same copy shares it.
        const auto again = into.CopyPaint(Pictured(pdfPixels));
        EXPECT_EQ(SourceOf(again), SourceOf(there));
    }
    {
        // Another copy later finds the instance the document holds.
        CopyContext later(&second, 0);
        const auto copy = later.CopyPaint(Pictured(pdfPixels));
        EXPECT_EQ(SourceOf(copy), SourceOf(there));
        EXPECT_EQ(second.GetRegistries().GetPictures().GetCount(), 1u);
    }
    {
        // What is copied now is the clone, yet the result is the original picture and not a clone
        // of a clone. The first document's count therefore stays at 1.
        CopyContext back(&first, 0);
        const auto returned = back.CopyPaint(there);
        EXPECT_EQ(SourceOf(returned), pdfPixels);
        EXPECT_EQ(first.GetRegistries().GetPictures().GetCount(), 1u);
    }
}

TEST_F(CopyPaintsTest, PicturesOfFilesAreSharedAndWithoutATargetKeptAsTheyAre) {
    auto filePixels = std::make_shared<Pixels>(1, 9);
    const auto paint = Pictured(filePixels);
    // With no target document there is nothing to register with, and the paint comes back
    // untouched.
    CopyContext nowhere(nullptr, 0);
    EXPECT_EQ(nowhere.CopyPaint(paint), paint);
    Document other;
    CopyContext into(&other, 0);
    // Kind 1 pixels do not depend on a document, so even a copy into another document returns the
    // same paint. The picture is still entered in that document's registry, as the next check
    // shows.
    EXPECT_EQ(into.CopyPaint(paint), paint);
    EXPECT_EQ(other.GetRegistries().GetPictures().Find(*filePixels), filePixels);
    EXPECT_EQ(into.CopyPictureSource(nullptr), nullptr);
    // A mask's picture goes the same way.
    EXPECT_EQ(into.CopyMaskPicture(filePixels), filePixels);
}

TEST_F(CopyPaintsTest, PatternsShareTheirCellWithinADocumentAndCopyItIntoAnother) {
    Document first, second;
    // The second argument marks the content as a pattern cell; the forced copies below must keep
    // that mark.
    auto cell = std::make_shared<FormContent>(&first, true);
    auto* path = new Path;
    cell->AddObject(path);
    path->SetFillPaint(KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f)));
    // Two paints around one cell, so the blocks below can tell whether cells are shared per paint
    // or per cell.
    const auto a = Patterned(cell), b = Patterned(cell);
    {
        CopyContext within(&first, 0);
        EXPECT_EQ(within.CopyPaint(a), a);
        EXPECT_EQ(within.CopyPaint(b), b);
    }
    {
        // Forced: one new copy each, handed to the registry.
        CopyContext forced(&first, kCopyForms);
        const auto ca = forced.CopyPaint(a), cb = forced.CopyPaint(b);
        ASSERT_NE(CellOf(ca), cell);
        ASSERT_NE(CellOf(cb), cell);
        EXPECT_NE(CellOf(ca), CellOf(cb));
        EXPECT_TRUE(CellOf(ca)->IsPattern());
        EXPECT_EQ(first.GetRegistries().GetForms().GetCount(), 2u);
    }
    {
        // Two users of one paint, forced: a cell each.
        CopyContext forced(&first, kCopyForms);
        // With the flag, copying one paint twice in one context gives two cells. Without it, as in
        // the check after, the context returns the same copy for the same paint.
        EXPECT_NE(CellOf(forced.CopyPaint(a)), CellOf(forced.CopyPaint(a)));
        CopyContext shared(&second, 0);
        EXPECT_EQ(shared.CopyPaint(a), shared.CopyPaint(a));
    }
    {
        CopyContext into(&second, 0);
        // The paints differ but their cell is one, so the context copies it once and both results
        // refer to that copy, which now belongs to the second document.
        const auto ca = into.CopyPaint(a), cb = into.CopyPaint(b);
        ASSERT_NE(ca, a);
        EXPECT_EQ(CellOf(ca), CellOf(cb));
        EXPECT_EQ(CellOf(ca)->GetDocument(), &second);
        EXPECT_EQ(CellOf(ca)->GetObjectCount(), 1u);
    }
}

TEST_F(CopyPaintsTest, APatternWhoseCellHoldsThePatternIsCopiedOnce) {
    Document first, second;
    auto cell = std::make_shared<FormContent>(&first, true);
    auto* path = new Path;
    cell->AddObject(path);
    // The paint needs the cell first, and only then can it become the fill of a path inside that
    // cell. From here on cell, path and paint refer to each other in a ring. A copy that failed to
    // recognise the cell it is already working on would never end.
    const auto paint = Patterned(cell);
    path->SetFillPaint(paint);
    {
        CopyContext into(&second, 0);
        const auto copy = into.CopyPaint(paint);
        const auto& copiedCell = CellOf(copy);
        ASSERT_NE(copiedCell, cell);
        ASSERT_EQ(copiedCell->GetObjectCount(), 1u);
        // The cell holds one object and it was a Path, so the unchecked cast fits.
        auto* inner = static_cast<Path*>(*copiedCell->ContentBegin());
        ASSERT_NE(inner->FillPaint(), nullptr);
        // The ring is closed within the copy: the inner fill leads to the copied cell and not back
        // to the source's cell.
        EXPECT_EQ(CellOf(inner->FillPaint()), copiedCell);
        inner->SetFillPaint(nullptr);  // break the copy's cycle
    }
    // Breaks the source's own ring. Otherwise the cell and the paint would hold each other through
    // shared pointers and neither would be freed.
    path->SetFillPaint(nullptr);
}

TEST_F(CopyPaintsTest, StrokableAttributesShareWithinADocumentAndCopyIntoAnother) {
    Document first, second;
    // Source and within belong to the first document and elsewhere to the second, so one source
    // object serves both cases.
    Content source(&first), within(&first), elsewhere(&second);
    auto* from = new Path;
    source.AddObject(from);
    // The two paints behave differently across documents: the shading is made anew, while the flat
    // paint stays the same instance in both cases.
    const auto shading = Linear(Exponential());
    const auto flat = KvelPaint::MakeFlatPaint(KvelColor::TintList(0.25f));
    from->SetLineWidth(1500);
    from->SetLineJoin(Strokable::kJoinRound);
    from->SetMiterLimit(7.5);
    from->SetLineCap(Strokable::kCapButt);
    from->SetDashArray({300, 200});
    from->SetDashPhase(50);
    from->SetStrokePaint(shading);
    from->SetFillRule(Fillable::kNonZero);
    from->SetFillPaint(flat);
    from->SetTransparency(std::make_shared<KvelBlend::Transparency>());
    // Selection and lock are states of the object and not of its stroke, but the copy is expected
    // to carry them too.
    from->PushSelection(true);
    from->SetLocked(true);

    // Holds what is true of both copies; what differs, the identity of the stroke paint, is
    // checked after each call. A failing ASSERT in here leaves the lambda, not the test.
    const auto check = [&](Path& to) {
        EXPECT_EQ(to.GetLineWidth(), 1500);
        EXPECT_EQ(to.GetLineJoin(), Strokable::kJoinRound);
        EXPECT_EQ(to.GetMiterLimit(), 7.5);
        EXPECT_EQ(to.GetLineCap(), Strokable::kCapButt);
        EXPECT_EQ(to.GetDashArray(), (std::vector<int32_t>{300, 200}));
        EXPECT_EQ(to.GetDashPhase(), 50);
        EXPECT_EQ(to.GetFillRule(), Fillable::kNonZero);
        EXPECT_EQ(to.FillPaint(), flat);
        ASSERT_NE(to.StrokePaint(), nullptr);
        EXPECT_TRUE(*to.StrokePaint() == *shading);
        ASSERT_TRUE(to.HasTransparency());
        // Transparency is never shared, not even within one document, so changing it on one object
        // cannot alter the other.
        EXPECT_NE(to.GetTransparency(), from->GetTransparency());
        EXPECT_TRUE(to.IsSelected());
        EXPECT_TRUE(to.IsLocked());
    };
    auto* same = new Path;
    within.AddObject(same);
    CopyContext inside(&first, 0);
    CopyStrokableAttributes(*from, *same, inside);
    check(*same);
    EXPECT_EQ(same->StrokePaint(), shading);

    auto* other = new Path;
    elsewhere.AddObject(other);
    CopyContext across(&second, 0);
    CopyStrokableAttributes(*from, *other, across);
    check(*other);
    EXPECT_NE(other->StrokePaint(), shading);
}

TEST(ClipGeometryTest, GeometryIsClippedByTheClipInForceAtTheParent) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    // The clip is a sibling of the object in the same group and comes before it. It covers 0 to
    // 1000 in both directions.
    auto* clip = new Path;
    group->AddObject(clip);
    clip->AddSourceGeometry(Square(0, 0, 1000));
    clip->SetClippingPath(true);
    auto* object = new Path;
    group->AddObject(object);

    // This square spans 500 to 1500 and the clip ends at 1000, so 500 to 1000 is left: a rectangle
    // at (500, 500) that is 500 wide and 500 high.
    std::unique_ptr<KvelObj::Compound> wide(Square(500, 500, 1000));
    std::unique_ptr<KvelObj::Compound> clipped(object->ClipGeometry(*wide));
    EXPECT_EQ(KvelObj::GetBoundingRectangle(clipped.get()), KvelObj::Rectangle(500, 500, 500, 500));
    // Inside the clip's rectangle: the geometry itself.
    std::unique_ptr<KvelObj::Compound> inner(Square(100, 100, 200));
    // Input and result each sit in a unique_ptr, so ClipGeometry must return a separate compound
    // that the caller owns, even when nothing is cut away.
    std::unique_ptr<KvelObj::Compound> kept(object->ClipGeometry(*inner));
    EXPECT_EQ(KvelObj::GetBoundingRectangle(kept.get()), KvelObj::GetBoundingRectangle(inner.get()));
    // Outside: nothing.
    std::unique_ptr<KvelObj::Compound> far(Square(5000, 5000, 100));
    std::unique_ptr<KvelObj::Compound> gone(object->ClipGeometry(*far));
    EXPECT_TRUE(KvelObj::GetBoundingRectangle(gone.get()).IsEmpty());
    // At the top of the content, and without a clipping sibling, a copy.
    auto* top = new Path;
    content.AddObject(top);
    std::unique_ptr<KvelObj::Compound> copy(top->ClipGeometry(*wide));
    EXPECT_NE(copy.get(), wide.get());
    EXPECT_EQ(KvelObj::GetBoundingRectangle(copy.get()), KvelObj::GetBoundingRectangle(wide.get()));
    // Empty input has to pass through the clip and stay empty.
    std::unique_ptr<KvelObj::Compound> empty(new KvelObj::Compound);
    std::unique_ptr<KvelObj::Compound> stillEmpty(object->ClipGeometry(*empty));
    EXPECT_TRUE(KvelObj::GetBoundingRectangle(stillEmpty.get()).IsEmpty());
}

TEST(BindingLookupTest, ObjectsOfADocumentsContentsFindOneBindingEach) {
    // Tried first outside any content and then in a content without a document. Both give null,
    // since a binding belongs to a document.
    auto* loose = new Path;
    EXPECT_EQ(GetPdfContentObject(*loose), nullptr);
    Content alone;
    alone.AddObject(loose);
    EXPECT_EQ(GetPdfContentObject(*loose), nullptr);

    Document document;
    Content content(&document);
    auto* path = new Path;
    content.AddObject(path);
    // The first look-up makes the binding. It is not yet tied to an engine object and reports
    // changes; later look-ups return this same instance, whether by object or by ID and document.
    const auto binding = GetPdfContentObject(*path);
    ASSERT_NE(binding, nullptr);
    EXPECT_FALSE(binding->IsBound());
    EXPECT_TRUE(binding->HasChanges(0));
    EXPECT_EQ(GetPdfContentObject(*path), binding);
    EXPECT_EQ(GetPdfContentObject(path->GetID(), document), binding);
    // A different ID must not lead to the binding of this path.
    EXPECT_NE(GetPdfContentObject(path->GetID() + 1000000, document), binding);

    FormContent form(&document);
    const auto formBinding = GetPdfFormContent(form.GetID(), document);
    ASSERT_NE(formBinding, nullptr);
    EXPECT_EQ(GetPdfFormContent(form.GetID(), document), formBinding);
    EXPECT_EQ(GetPdfContent(content), content.GetSource());

    // Seen through the base pointer, the conversions have to tell the kinds apart: the matching
    // one gives the same instance and the other gives null.
    const std::shared_ptr<PdfObjectBase> base = binding;
    EXPECT_EQ(AsPdfContentObject(base), binding);
    EXPECT_EQ(AsPdfAnnotation(base), nullptr);
    const std::shared_ptr<PdfObjectBase> note = std::make_shared<PdfAnnotation>();
    EXPECT_EQ(AsPdfAnnotation(note).get(), note.get());
    EXPECT_EQ(AsPdfContentObject(note), nullptr);
}

TEST(DocumentRegistriesTest, InstancesAreFoundWhileTheyLive) {
    PictureRegistry pictures;
    // Null is handed back and not counted; the count of 2 below comes from a and b alone, though a
    // is registered twice.
    EXPECT_EQ(pictures.Register(nullptr), nullptr);
    auto a = std::make_shared<Pixels>(1, 1);
    auto b = std::make_shared<Pixels>(1, 2);
    EXPECT_EQ(pictures.Register(a), a);
    EXPECT_EQ(pictures.Register(b), b);
    EXPECT_EQ(pictures.Register(a), a);
    EXPECT_EQ(pictures.GetCount(), 2u);
    // This drops the last owner of b, and the count falls to 1: the registry does not keep its
    // entries alive.
    b.reset();
    EXPECT_EQ(pictures.GetCount(), 1u);

    FormRegistry forms;
    auto form = std::make_shared<FormContent>();
    EXPECT_EQ(forms.Register(form), form);
    EXPECT_EQ(forms.Register(form), form);
    // The new form lives until the end of this statement, so it is a different instance here and
    // is already gone when the count is taken.
    EXPECT_EQ(forms.Register(std::make_shared<FormContent>()) == form, false);
    EXPECT_EQ(forms.GetCount(), 1u);
}

// Takes over the engine set-up and the temporary folder under a suite name of its own.
class EngineBindingTest : public CopyPaintsTest {};

TEST_F(EngineBindingTest, PatternFormAndNoteBindingsFindTheirEngineObjects) {
    const std::string cell = "0 0 5 5 re f";
    const std::string painting = "/X0 Do";
    const std::string path = fScratch.File("bindings.pdf");
    {
        std::ofstream out(path, std::ios::binary);
        // Objects are numbered by their place in this list. The test later fetches them by number:
        // 5 is the form, 6 the pattern and 7 the note. The form and the pattern share one content,
        // a filled square.
        out << ovtest::PdfOfBodies(
            {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
             "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]/Contents 4 0 R/Annots[7 0 R]"
             "/Resources<</XObject<</X0 5 0 R>>/Pattern<</P0 6 0 R>>>>>>",
             "<</Length " + std::to_string(painting.size()) + ">>stream\n" + painting + "\nendstream",
             "<</Type/XObject/Subtype/Form/BBox[0 0 10 10]/Length " + std::to_string(cell.size()) + ">>stream\n" +
                 cell + "\nendstream",
             "<</Type/Pattern/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 10 10]/XStep 10/YStep 10"
             "/Resources<<>>/Length " +
                 std::to_string(cell.size()) + ">>stream\n" + cell + "\nendstream",
             "<</Type/Annot/Subtype/Text/Rect[10 10 30 30]/Contents(note)>>"});
    }
    Document document{KvelSys::FileSpec(path), OpenOptions()};
    GODocument* engine = document.GetPdfDocument()->GetDocument();
    ASSERT_NE(engine, nullptr);

    // Unbound bindings answer null instead of failing; the form and note bindings below are tried
    // in the same way before Bind.
    PdfPattern pattern;
    EXPECT_EQ(pattern.GetPatternResource(), nullptr);
    EXPECT_EQ(pattern.GetEngineContent(), nullptr);
    GAObject object;
    engine->GetGADoc().GetObject(object, 6);
    pattern.Bind(object);
    ASSERT_TRUE(pattern.IsBound());
    GOPatternResource* resource = pattern.GetPatternResource();
    ASSERT_NE(resource, nullptr);
    // A second call returns the same resource. The test does not release it, unlike the form
    // resource further down.
    EXPECT_EQ(pattern.GetPatternResource(), resource);
    GOContent* cellContent = pattern.GetEngineContent();
    ASSERT_NE(cellContent, nullptr);
    EXPECT_GT(cellContent->GetCount(), 0);
    // The page's form is no pattern.
    PdfPattern notAPattern;
    GAObject formObject;
    engine->GetGADoc().GetObject(formObject, 5);
    // Binding accepts the object, but asking for a pattern resource gives null because the object
    // is a form.
    notAPattern.Bind(formObject);
    EXPECT_EQ(notAPattern.GetPatternResource(), nullptr);

    GSharedObject<GOPage> page = engine->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    GOForm* form = nullptr;
    for (int32_t i = 0; i < content->GetCount() && form == nullptr; ++i) form = dynamic_cast<GOForm*>(content->GetAt(i));
    ASSERT_NE(form, nullptr);
    PdfFormContent formBinding;
    EXPECT_EQ(formBinding.GetFormResource(), nullptr);
    formBinding.Bind(form, false);
    // A registered binding is unbound with the document's engine.
    std::shared_ptr<PdfFormContent> registered;
    {
        // A second document on the same file, so destroying it leaves the form of the first
        // document, and formBinding with it, intact.
        Document holder{KvelSys::FileSpec(path), OpenOptions()};
        GSharedObject<GOPage> holderPage = holder.GetPdfDocument()->GetDocument()->GetPage(0);
        GOContent* holderContent = holderPage->GetContent();
        ASSERT_NE(holderContent, nullptr);
        // The ID 42 stands for no object made here; the look-up creates a binding for it all the
        // same and ties it to the holder document.
        registered = GetPdfFormContent(42, holder);
        for (int32_t i = 0; i < holderContent->GetCount() && !registered->IsBound(); ++i)
            if (auto* f = dynamic_cast<GOForm*>(holderContent->GetAt(i))) registered->Bind(f, false);
        ASSERT_TRUE(registered->IsBound());
    }
    // The binding outlives its document through the shared pointer, and must have let go of the
    // engine's form by then.
    EXPECT_FALSE(registered->IsBound());
    GOFormResource* formResource = formBinding.GetFormResource();
    ASSERT_NE(formResource, nullptr);
    EXPECT_EQ(formResource, form->GetFormResource());
    // Gives back the reference obtained from the binding above.
    formResource->Release();

    PdfAnnotation note;
    EXPECT_EQ(note.GetAnnotation(), nullptr);
    GAObject noteObject;
    engine->GetGADoc().GetObject(noteObject, 7);
    std::unique_ptr<GOAnnotation> made(GOObjectFactory::GetInstance()->CreateAnnotation(GADict(noteObject)));
    note.Bind(made.get());
    // GetAnnotation makes a new object that the caller owns, here in a second unique_ptr. It is
    // not the one that was bound, but both stand for the same dictionary in the file.
    std::unique_ptr<GOAnnotation> again(note.GetAnnotation());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again.get(), made.get());
    EXPECT_TRUE(again->GetDict().IsSameObject(made->GetDict()));
}

}  // namespace copy_paints_test
