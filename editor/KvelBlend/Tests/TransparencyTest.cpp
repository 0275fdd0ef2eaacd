// Transparency values on their own: blend-mode names against the corpus's,
// kinds and masks in equality, and the backdrop rules of soft masks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "OvTestSupport.h"
#include "Separation.h"
#include "Transparency.h"

namespace {

using namespace KvelBlend;

// Copies nothing: every mask keeps its source.
class SameContext : public CloneContext {
public:
    // Handing back the same pointer keeps a clone equal to its original, since masks compare their
    // sources by pointer.
    std::shared_ptr<KvelDoc::FormContent> CopyMaskForm(const std::shared_ptr<KvelDoc::FormContent>& form) override {
        return form;
    }
    std::shared_ptr<KvelImg::PictureSource> CopyMaskPicture(
        const std::shared_ptr<KvelImg::PictureSource>& picture) override {
        // Counted so that a test can show when the context was not asked at all.
        ++fPictures;
        return picture;
    }
    // Null will do as a form here, because the transparency code only stores, passes on and
    // compares the pointer.
    std::shared_ptr<KvelDoc::FormContent> MakeEmptyMaskForm() override {
        ++fEmpty;
        return nullptr;
    }
    int fPictures = 0;
    int fEmpty = 0;
};

// The numbering the editor stores, in the PDF names.
const char* const kNames[] = {"Normal",    "Multiply",   "Screen",    "Overlay",    "SoftLight", "HardLight",
                              "ColorDodge", "ColorBurn", "Darken",    "Lighten",    "Difference", "Exclusion",
                              "Hue",        "Saturation", "Color",    "Luminosity", "DifferenceAll"};

// kNames repeats the table on purpose: a reordered or renamed entry in the implementation fails
// here instead of changing the meaning of stored numbers.
TEST(BlendModeTest, TheSeventeenModesMapBothWays) {
    for (int32_t mode = 0; mode < 17; ++mode) {
        EXPECT_STREQ(BlendModeToPdfName(mode), kNames[mode]);
        EXPECT_EQ(BlendModeFromPdfName(kNames[mode]), mode);
    }
    // Neither "Compatible" nor the lower-case "multiply" is in the table, so the search runs to
    // its end and falls back to Normal.
    EXPECT_EQ(BlendModeFromPdfName("Compatible"), Normal);
    EXPECT_EQ(BlendModeFromPdfName("multiply"), Normal);
    EXPECT_EQ(BlendModeFromPdfName(""), Normal);
    EXPECT_STREQ(BlendModeToPdfName(-1), "Normal");
    // 17 is the first index past the table, -1 the last one before it.
    EXPECT_STREQ(BlendModeToPdfName(17), "Normal");
    // The loop above works on plain integers and would not notice a renumbered enumerator, so a
    // few constants are pinned here.
    EXPECT_EQ(SoftLight, 4);
    EXPECT_EQ(ColorDodge, 6);
    EXPECT_EQ(Darken, 8);
}

// Runs a script over the corpus files and reads its output as one blend-mode name per line. Each
// name is checked against kNames, with 0 expected for a name that is not listed.
TEST(BlendModeTest, EveryBlendModeOfTheCorpusMapsToItsNumber) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    std::vector<std::string> args = {"/usr/bin/python3", ovtest::SourceFile("editor/KvelBlend/Tests/blend_modes.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string output;
    // Stops the test on failure, as the output of a failed run would say nothing about the
    // mapping.
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::map<std::string, int> seen;
    std::istringstream lines(output);
    for (std::string name; std::getline(lines, name);) {
        ++seen[name];
        int32_t expected = 0;
        for (int32_t mode = 0; mode < 17; ++mode)
            if (name == kNames[mode]) expected = mode;
        EXPECT_EQ(BlendModeFromPdfName(name), expected) << name;
        // Only modes other than Normal have to survive the round trip. An unlisted name reads as 0
        // and would come back as "Normal", not as itself.
        if (expected != 0) {
            EXPECT_EQ(BlendModeToPdfName(BlendModeFromPdfName(name)), name);
        }
    }
    for (const auto& entry : seen) std::printf("/BM %s: %d\n", entry.first.c_str(), entry.second);
    // Guards against an empty pass: output with no names, or with just one distinct name, would
    // hardly exercise the mapping.
    EXPECT_GT(seen.size(), 1u);
}

TEST(TransparencyTest, KindsAndMaskSourcesDecideEquality) {
    // The addresses are invented and must never be dereferenced. Equality needs only two different
    // pointers.
    auto* a = reinterpret_cast<KvelDoc::FormContent*>(0x10);
    auto* b = reinterpret_cast<KvelDoc::FormContent*>(0x20);
    // The aliasing constructor with an empty owner gives a pointer that is not null but owns
    // nothing, so no deleter runs on the invented address.
    const std::shared_ptr<KvelDoc::FormContent> formA(std::shared_ptr<void>(), a);
    const std::shared_ptr<KvelDoc::FormContent> formB(std::shared_ptr<void>(), b);
    const KvelColor::TintList zero(0.0f);
    const Transparency plain;
    const SoftMask soft(Normal, 1.0f, 1.0f, false, false, false, formA, zero, false, false);
    // The kinds differ, so this is settled before either IsEqual could cast to the wrong class.
    EXPECT_TRUE(plain != soft);
    EXPECT_FALSE(soft != soft);
    // The backdrops differ by 0.000005 and still compare equal, so the list comparison has a
    // tolerance too.
    EXPECT_TRUE(soft == SoftMask(Normal, 1.0f, 1.0f, false, false, false, formA, KvelColor::TintList(0.000005f),
                                 false, false));
    EXPECT_FALSE(soft == SoftMask(Normal, 1.0f, 1.0f, false, false, false, formB, zero, false, false));
    EXPECT_FALSE(soft == SoftMask(Normal, 1.0f, 1.0f, false, false, false, formA, zero, true, false));
    // The mode is Normal and both opacities are 1, so only the kind can make these false.
    EXPECT_FALSE(soft.IsFillOpaque() || soft.IsStrokeOpaque());

    const StencilMask::Transformation shifted(1, 0, 0, 1, 5, 0);
    const StencilMask stencil(nullptr, shifted, true);
    EXPECT_FALSE(stencil.IsFillOpaque());
    EXPECT_TRUE(stencil == StencilMask(nullptr, shifted, true));
    EXPECT_FALSE(stencil == StencilMask(nullptr, StencilMask::Transformation(), true));
    EXPECT_FALSE(stencil == StencilMask(nullptr, shifted, false));
    // An empty picture stays empty without asking the context.
    SameContext context;
    EXPECT_TRUE(*stencil.Clone(context) == stencil);
    EXPECT_EQ(context.fPictures, 0);
}

TEST(TransparencyTest, BackdropRulesOfSoftMasks) {
    SameContext context;
    // Kept as a reference because the entries below store the separation's address.
    const auto& cyan = *KvelColor::SeparationManager::Instance().FindByIndex(0)->second;
    // The deduced return type drops the reference, so the list is copied out. The cast is not
    // checked: pass soft masks only.
    auto backdrop = [](const std::shared_ptr<Transparency>& t) { return AsSoftMask(t)->GetBackdrop(); };
    // A backdrop of entries that are all below 0.00001 is zero everywhere.
    KvelColor::TintList faint;
    faint.GetEntries().emplace_back(0.000005f, &cyan);
    // Uses settings that differ from the defaults, so the checks below can tell a clone from a
    // newly made mask.
    const auto mask =
        std::make_shared<SoftMask>(Multiply, 0.5f, 0.5f, true, false, false, nullptr, faint, false, false);
    const auto inverted = WithSoftMaskInverted(mask, true, context);
    EXPECT_TRUE(backdrop(inverted).IsAll());
    // The faint tint of 0.000005 counted as zero, so inverting sets 1.
    EXPECT_EQ(backdrop(inverted).GetAllValue(), 1.0f);
    EXPECT_EQ(inverted->GetBlendMode(), Multiply);
    EXPECT_TRUE(inverted->IsIsolated());
    // An inked backdrop gives 0; the same flag leaves it alone.
    KvelColor::TintList inked;
    inked.GetEntries().emplace_back(0.3f, &cyan);
    const auto other = std::make_shared<SoftMask>(Normal, 1.0f, 1.0f, false, false, false, nullptr, inked, false, false);
    // 0.3 is not zero, so inverting sets 0.
    EXPECT_EQ(backdrop(WithSoftMaskInverted(other, true, context)).GetAllValue(), 0.0f);
    // Still a list of entries, which shows that the backdrop was not rewritten.
    EXPECT_FALSE(backdrop(WithSoftMaskInverted(other, false, context)).IsAll());
    // Without clipping: 0 for a plain mask, 1 for an inverted one.
    EXPECT_EQ(backdrop(WithSoftMaskClipping(other, false, context)).GetAllValue(), 0.0f);
    // The mask is inverted and clip is false; the two differ, which selects 1.
    EXPECT_EQ(backdrop(WithSoftMaskClipping(inverted, false, context)).GetAllValue(), 1.0f);
    EXPECT_TRUE(AsSoftMask(WithSoftMaskClipping(inverted, false, context))->IsInverted());
    // The original is untouched by the calls above: not inverted, and still with its single entry.
    EXPECT_FALSE(mask->IsInverted());
    EXPECT_EQ(mask->GetBackdrop().size(), 1u);
    // A new default mask asks the context for its empty content.
    const auto fresh = WithSoftMaskClipping(nullptr, true, context);
    // The earlier calls all started from a soft mask, so this one alone accounts for the count.
    EXPECT_EQ(context.fEmpty, 1);
    EXPECT_EQ(fresh->GetKind(), Transparency::Soft);
    EXPECT_EQ(backdrop(fresh).GetAllValue(), 1.0f);
    EXPECT_FALSE(AsSoftMask(fresh)->IsAlpha());
    const auto stencil = WithStencilInverted(nullptr, true, context);
    EXPECT_EQ(stencil->GetKind(), Transparency::Stencil);
    EXPECT_TRUE(AsStencilMask(stencil)->GetTransformation().IsIdentity());
}

}  // namespace

namespace {

TEST(TransparencyTest, OpacityTestsEqualityAndCopies) {
    const Transparency plain;
    EXPECT_TRUE(plain.IsFillOpaque() && plain.IsStrokeOpaque());
    // The limit itself is not opaque because the comparison is strict; 0.999995 lies above it.
    EXPECT_FALSE(Transparency(Normal, 0.99999f, 0.99999f, false, false, false).IsFillOpaque());
    EXPECT_TRUE(Transparency(Normal, 0.999995f, 0.999995f, false, false, false).IsStrokeOpaque());
    EXPECT_TRUE(Transparency(Normal, 0.000005f, 1.0f, false, false, false) ==
                Transparency(Normal, 0.0f, 1.0f, false, false, false));
    // The difference of 0.00002 is over the tolerance of 0.00001, while 0.000005 above is under
    // it.
    EXPECT_FALSE(Transparency(Normal, 0.00002f, 1.0f, false, false, false) ==
                 Transparency(Normal, 0.0f, 1.0f, false, false, false));
    // 9 and 10 sit on either side of the lower bound, and 16 is the last mode that does not
    // preserve inks.
    for (uint32_t mode : {0u, 9u}) EXPECT_TRUE(IsInkPreservingBlendMode(mode)) << mode;
    for (uint32_t mode : {10u, 15u, 16u}) EXPECT_FALSE(IsInkPreservingBlendMode(mode)) << mode;
    SameContext context;
    const auto current = std::make_shared<Transparency>(Screen, 0.2f, 0.3f, true, false, false);
    EXPECT_EQ(WithBlendMode(current, -1, context), nullptr);
    const auto fresh = WithBlendMode(nullptr, 3, context);
    EXPECT_TRUE(*fresh == Transparency(Overlay, 1.0f, 1.0f, false, false, false));
    // Alpha is set because a default soft mask has it off. Finding it in the copy proves that
    // WithOpacity cloned the whole mask.
    const auto mask = std::make_shared<SoftMask>(Normal, 1.0f, 1.0f, false, false, false, nullptr,
                                                 KvelColor::TintList(0.0f), true, false);
    const auto half = WithOpacity(mask, 0.5f, context);
    EXPECT_EQ(half->GetKind(), Transparency::Soft);
    EXPECT_TRUE(AsSoftMask(half)->IsAlpha());
    EXPECT_EQ(half->GetFillOpacity(), 0.5f);
    EXPECT_EQ(half->GetStrokeOpacity(), 0.5f);
    // The change went to the copy; the shared original keeps its opacity.
    EXPECT_EQ(mask->GetFillOpacity(), 1.0f);
}

}  // namespace
