// The paint gateway over a document: paints made from colours, mixed
// against a model of the standard's group compositing, written back as
// page elements (checked by qpdf and on Ghostscript's plates), and the
// refusal of a second gateway.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CodedError.h"
#include "FlattenerParameters.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAStream.h"
#include "GName.h"
#include "GOBeginCompatibility.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "OvTestSupport.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintBlender.h"
#include "PDFPaintFlat.h"
#include "PDFPaintGateway.h"
#include "PDFPaintManager.h"
#include "PaintRunScope.h"
#include "QVFlattenerTestSupport.h"

namespace {

using KvelSys::Core::FourCharCode;

// Takes the lower-left corner and the side, so Square(90, 90, 30) reaches 120 on both axes, the
// figure the form-box check below expects. The path comes back as a raw pointer, and the tests
// pass it straight on to the call that places it.
GOPath* Square(double x, double y, double side) {
    GOPath* path = new GOPath();
    GOSubPath* square = new GOSubPath();
    square->SetRectangle(GRectBase<double>(x, y, x + side, y + side));
    path->AppendSubPath(square);
    path->SetFillRule(2);
    return path;
}

// The reference form of dynamic_cast throws std::bad_cast for an error that is not a
// PDFPaintError, so an error of a foreign type fails the test instead of being skipped.
struct Logger : KvelSys::Core::ErrorLogger {
    void LogErrors(const_iterator first, const_iterator last) override {
        for (auto it = first; it != last; ++it)
            codes.push_back(dynamic_cast<const PDFPaintError&>(**it).GetErrorCode());
    }
    // Codes pile up in the order they are reported and are not cleared during a test, so a check
    // against this list covers everything logged since SetUp.
    std::vector<uint32_t> codes;
};

// Gives each test a fresh one-page document with empty resources, one gateway over it and a
// logger. The helpers turn lists of ink values into registered paints and read page elements back
// as text, so the tests can compare plain numbers and strings.
class PDFPaintGatewayTest : public qvtest::DocumentTest {
protected:
    // The logger goes into the list before SetParameters is called, since that call is what hands
    // the list to the gateway. The list gets the address of fLogger, which therefore has to stay
    // alive as long as the gateway reports to it.
    void SetUp() override {
        qvtest::DocumentTest::SetUp();
        fDocument = Pages({"/Resources << >>"});
        fList.Set<FlattenerParameters::ErrorLoggerPtr>(FlattenerParameters::kErrorLogger, &fLogger);
        fGateway.reset(new PDFPaintGateway(fDocument.get()));
        fGateway->SetParameters(&fList);
    }
    // The gateway goes before the base class tears down. If it outlived the test, the next SetUp
    // would be refused, as a second gateway cannot be made while one lives.
    void TearDown() override {
        fGateway.reset();
        qvtest::DocumentTest::TearDown();
    }
    // The reference belongs to the current gateway and must not be kept across fGateway.reset().
    PDFColorManager& Inks() { return *fGateway->GetPaintManager()->GetColorManager(); }
    // Pads the values to the full entry width with others: 0 paints the remaining inks with a zero
    // tint, -1 leaves them unpainted. Entry({0.4, 0.1}) thus also sets yellow, black and the spot
    // slots to 0. The list must not be longer than PDFInkEntry::kValues, or the copy would run
    // past the end.
    int32_t Entry(const std::vector<double>& values, double others = 0) {
        std::vector<double> all(PDFInkEntry::kValues, others);
        std::copy(values.begin(), values.end(), all.begin());
        return Inks().InternValues(all.data());
    }
    // A registered flat paint of the values with alpha and shape.
    int32_t Paint(const std::vector<double>& values, double alpha = 1, double shape = 1, double groupAlpha = -1,
                  int32_t mode = 0, double others = 0) {
        std::unique_ptr<PDFPaintFlat> paint(new PDFPaintFlat());
        paint->SetEntry(Entry(values, others));
        paint->alpha.value = alpha;
        paint->shape.value = shape;
        // A negative groupAlpha, the default, means the same as alpha; an explicit 0 is kept,
        // which the stack cases need for their initial backdrop.
        paint->groupAlpha.value = groupAlpha < 0 ? alpha : groupAlpha;
        paint->SetBlendMode(mode);
        // Register takes the raw pointer over from the unique_ptr and returns the paint's index,
        // which is how the gateway calls refer to it.
        return fGateway->GetPaintManager()->Register(paint.release());
    }
    // Goes from paint index to ink entry to values. The first four values are cyan, magenta,
    // yellow and black; spot inks follow in the order they were added.
    const double* Values(int32_t index) { return Inks().GetEntryValues(fGateway->GetPaint(index)->GetEntry()); }
    // The page is loaded on first use and then kept. A test that replaces the page's Contents in
    // the document must do so before its first call here, as the plates test does.
    GOContent* PageContent() {
        if (!fPage) fPage = fDocument->GetPage(0);
        return fPage->GetContent();
    }
    // "DeviceN 0.7 0.3 op1 opm0 Normal" for every path of the list.
    static std::vector<std::string> Describe(GOContent* list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            auto* path = dynamic_cast<GOPath*>(list->GetAt(i));
            // Elements that are not paths are left out of the description, so a marked container
            // or a form in the list does not show up in the result.
            if (path == nullptr) continue;
            const GOColorSpec& colour = path->GetFillColor();
            GBuffer family;
            colour.GetColorSpace()->GetFamilyName(family);
            std::ostringstream text;
            text << GBufferToStdString(family);
            GTable<double> components;
            // A colour without a value gives a line with the family name and no numbers.
            if (colour.GetValue()) colour.GetValue()->AppendComponents(components);
            for (int32_t c = 0; c < components.Count(); ++c) text << ' ' << components[c];
            text << " op" << path->GetFillOverprint() << " opm" << path->GetOverprintMode() << ' '
                 << GBufferToStdString(path->GetBlendMode());
            out.push_back(text.str());
        }
        return out;
    }

    // Declared ahead of the page and the gateway so that it is destroyed after them, as members go
    // in reverse order.
    std::unique_ptr<GODocument> fDocument;
    GSharedObject<GOPage> fPage;
    KvelSys::ParameterList fList;
    Logger fLogger;
    std::unique_ptr<PDFPaintGateway> fGateway;
    const GRectBase<double> fRegion = GRectBase<double>(0, 0, 10, 10);
};

// The Python script works out the expected results separately from the C++ code; the compositing
// test feeds it a file of cases and reads its answers back.
std::string ModelPath() { return ovtest::SourceFile("editor/PDFPaint/Tests/pdf_group_model.py"); }

}  // namespace

TEST_F(PDFPaintGatewayTest, ASecondGatewayIsRefusedWhileOneLives) {
    // The fixture's own gateway is the one that is alive here.
    EXPECT_THROW(PDFPaintGateway second(fDocument.get()), PaintRunBusy);
    // The fixture's gateway still lives at this point, so the missing document has to be reported
    // ahead of the busy state.
    EXPECT_THROW(PDFPaintGateway none(nullptr), std::invalid_argument);
    // Destroying the first gateway is enough to let the next one in, and that one starts with no
    // paints.
    fGateway.reset();
    PDFPaintGateway again(fDocument.get());
    EXPECT_EQ(again.GetPaintCount(), 0);
}

// Seeded pairs of every blend-mode number, knockout and not, with shapes,
// alphas and group alphas, and stacks of isolated and non-isolated groups
// with the backdrop removed, against the model, within 1e-6. Two spot
// inks ride along; sources leave some inks unpainted.
TEST_F(PDFPaintGatewayTest, CompositingFollowsTheGroupModel) {
    // A missing numpy skips the test, since the model cannot run without it.
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import numpy"}) != 0) GTEST_SKIP() << "numpy missing";
    Inks().AddSeparation(GBuffer("Gold"), 0, 0.2, 0.8, 0.1);
    Inks().AddSeparation(GBuffer("Teal"), 0.9, 0, 0.4, 0);
    // Four process inks and the two spots make 6 values per colour.
    const int n = Inks().GetInkCount();
    std::mt19937 random(351);
    // The lower bound of 0.05 keeps drawn alphas away from 0, where a backdrop counts as nothing;
    // the shortcut test covers that with an alpha of 0.00005.
    std::uniform_real_distribution<double> unit(0, 1), weight(0.05, 1);
    auto colour = [&](bool unpainted) {
        std::vector<double> v(n);
        // About one source ink in five becomes -1. The draws come from one seeded sequence, so
        // adding or moving a draw changes every case after it.
        for (double& x : v) x = unpainted && unit(random) < 0.2 ? -1 : unit(random);
        return v;
    };
    // Writes a space before each number, so the parts of a case line can be joined without
    // separators of their own.
    auto put = [](std::ostream& out, const std::vector<double>& v) {
        for (double x : v) out << ' ' << x;
    };
    // The later comparison lines these up as values, shape, alpha, group alpha, removed, which has
    // to match the order of the model's output. For the pairs removed stays empty; for the stacks
    // it holds the colour after the backdrop was taken out.
    struct Result {
        std::vector<double> values;
        double shape, alpha, groupAlpha;
        std::vector<double> removed;
    };
    std::ostringstream cases;
    // Seventeen significant digits bring a double back unchanged from text, so the model works on
    // the same inputs as the gateway.
    cases.precision(17);
    std::vector<Result> ours;
    // 17 modes with 24 pairs each give 408 cases; the 60 stacks below bring the total to 468.
    for (int mode = 0; mode <= 16; ++mode) {
        for (int i = 0; i < 24; ++i) {
            const bool knockout = i % 2 == 1;
            const std::vector<double> s = colour(true), b = colour(false);
            // For i = 0, 6, 12 and 18 alpha and shape are both 1, and as these are even they are
            // not knockout. For i = 3, 9, 15 and 21 the shape is 1 with a drawn alpha, under
            // knockout.
            const double a = i % 6 == 0 ? 1 : weight(random), f = i % 3 == 0 ? 1 : weight(random);
            // The group alpha is a fraction of the alpha, so it cannot exceed it, and the initial
            // backdrop's alpha stays below 0.5.
            const double ab = weight(random), fb = weight(random), gb = weight(random) * ab, a0 = unit(random) * 0.5;
            const int32_t upper = Paint(s, a, f, a, mode), lower = Paint(b, ab, fb, gb);
            const int32_t mixed = fGateway->Mix(upper, lower, fRegion, PDFTransObject(a0), 0, knockout);
            const PDFPaint* paint = fGateway->GetPaint(mixed);
            ours.push_back({std::vector<double>(Values(mixed), Values(mixed) + n), paint->shape.value,
                            paint->alpha.value, paint->groupAlpha.value, {}});
            // The blend is already worked into the values, so the result has to carry mode 0;
            // keeping the source's mode would blend it again in the next mix.
            EXPECT_EQ(paint->blendMode, 0);
            cases << "mix " << mode << ' ' << knockout << ' ' << n;
            put(cases, s);
            put(cases, b);
            // The numbers after the two colours are alpha, shape and group alpha of the source,
            // then the same three of the backdrop, then the initial backdrop's alpha. The source's
            // alpha appears twice because it is also its group alpha. The model reads by position,
            // so the order is fixed.
            cases << ' ' << a << ' ' << f << ' ' << a << ' ' << ab << ' ' << fb << ' ' << gb << ' ' << a0 << '\n';
        }
    }
    for (int i = 0; i < 60; ++i) {
        // Every third stack has an initial alpha of 0, which makes it an isolated group.
        const double a0 = i % 3 == 0 ? 0 : weight(random);
        const std::vector<double> c0 = colour(false);
        // Shape and group alpha of 0 say that the group itself has painted nothing yet, while the
        // backdrop it starts on already has colour and alpha.
        const int32_t initial = Paint(c0, a0, 0, 0);
        // Stacks are 2 to 5 elements deep.
        const int k = 2 + i % 4;
        cases << "stack " << n << ' ' << a0;
        put(cases, c0);
        cases << ' ' << k;
        int32_t result = initial;
        for (int j = 0; j < k; ++j) {
            // As 5 and 17 share no factor, any 17 consecutive stacks take a given layer j through
            // all 17 modes. Stack 1, layer 2 for example uses mode 11.
            const int mode = (i * 5 + j * 3) % 17;
            const std::vector<double> s = colour(true);
            const double a = weight(random);
            // The running result is the backdrop of the next element, so the stack is built from
            // the bottom up, in the order the case line lists it.
            result = fGateway->Mix(Paint(s, a, 1, a, mode), result, fRegion, PDFTransObject(a0), 0, false);
            // The trailing 1 is the element's shape, as passed to Paint above.
            cases << ' ' << mode << ' ' << a << " 1";
            put(cases, s);
        }
        cases << '\n';
        const PDFPaint* paint = fGateway->GetPaint(result);
        Result r{std::vector<double>(Values(result), Values(result) + n), paint->shape.value, paint->alpha.value,
                 paint->groupAlpha.value, {}};
        // Taking the initial backdrop out of the result matters only when it had some alpha. For
        // an isolated group the removed colour is the result itself.
        const int32_t removed = a0 > 0 ? fGateway->MixCompensated(result, initial, fRegion) : result;
        r.removed.assign(Values(removed), Values(removed) + n);
        ours.push_back(r);
    }
    EXPECT_TRUE(fLogger.codes.empty());

    const std::string in = fScratch.File("group-cases.txt"), out = fScratch.File("group-model.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // script reads it.
    std::ofstream(in) << cases.str();
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", ModelPath(), in, out}), 0);
    std::ifstream model(out);
    std::string line;
    size_t index = 0;
    while (std::getline(model, line)) {
        // Stops before ours is read past its end if the model prints more lines than there were
        // cases.
        ASSERT_LT(index, ours.size());
        std::istringstream fields(line);
        std::vector<double> expected;
        double x;
        while (fields >> x) expected.push_back(x);
        const Result& r = ours[index];
        std::vector<double> got = r.values;
        got.insert(got.end(), {r.shape, r.alpha, r.groupAlpha});
        got.insert(got.end(), r.removed.begin(), r.removed.end());
        ASSERT_EQ(got.size(), expected.size()) << index;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << "case " << index << " #" << i;
        ++index;
    }
    // The loop compares as many cases as the model printed, so output that breaks off early would
    // go unnoticed without this count.
    EXPECT_EQ(index, ours.size());
}

TEST_F(PDFPaintGatewayTest, MixShortcutsAndQueries) {
    const int32_t opaque = Paint({0.4, 0.1, 0, 0.2});
    const int32_t below = Paint({0.2, 0.3, 0, 0}, 0.5);
    // An opaque Normal source over anything is the source.
    EXPECT_EQ(fGateway->Mix(opaque, below, fRegion, PDFTransObject(0), 0, false), opaque);
    // Over nothing, a source's unpainted inks become 0.
    const int32_t halfSource = Paint({0.5, -1, 0.2, -1}, 0.5);
    // An alpha of 0.00005 is treated as no backdrop at all, so none of its 0.9 tints may show in
    // the result.
    const int32_t nothing = Paint({0.9, 0.9, 0.9, 0.9}, 0.00005);
    const int32_t alone = fGateway->Mix(halfSource, nothing, fRegion, PDFTransObject(0), 0, false);
    EXPECT_EQ(std::vector<double>(Values(alone), Values(alone) + 4), (std::vector<double>{0.5, 0, 0.2, 0}));
    // The empty paint: the other index as it is.
    const int32_t empty = fGateway->MakeEmptyPaint();
    EXPECT_EQ(fGateway->Mix(empty, below, fRegion, PDFTransObject(0), 0, false), below);
    EXPECT_EQ(fGateway->Mix(halfSource, empty, fRegion, PDFTransObject(0), 0, false), halfSource);
    // A group alpha of 1 leaves nothing to compensate.
    EXPECT_EQ(fGateway->MixCompensated(opaque, below, fRegion), opaque);
    // No paint: nothing made, nothing reported; a mode without a blend:
    // reported, index 0.
    EXPECT_EQ(fGateway->Mix(999, below, fRegion, PDFTransObject(0), 0, false), 0);
    EXPECT_TRUE(fLogger.codes.empty());
    // The group model test runs modes 0 to 16; 18 has no blend behind it. The alpha of 0.5 keeps
    // the source from being taken over as it is, the way the opaque Normal one was.
    const int32_t odd = Paint({0.1}, 0.5, 1, 0.5, 18);
    EXPECT_EQ(fGateway->Mix(odd, below, fRegion, PDFTransObject(0), 0, false), 0);
    // Comparing the whole list shows that the failed mix reported one error and that the calls
    // before it reported none.
    EXPECT_EQ(fLogger.codes, std::vector<uint32_t>{0x71});

    // Queries.
    EXPECT_EQ(fGateway->GetPaintClass(999), 2);
    EXPECT_EQ(fGateway->GetPaintClass(empty), 6);
    EXPECT_EQ(fGateway->GetPaintClass(Paint({0, 0, 0, 1})), 0);
    EXPECT_EQ(fGateway->GetPaintClass(Paint({1, 1, 1, 1})), 5);
    EXPECT_EQ(fGateway->GetPaintClass(Paint({0.5, 0, 0, 0})), 2);
    EXPECT_EQ(fGateway->GetInkTypeFlags(Paint({1, 1, 1, 1})), 0);  // registration
    EXPECT_EQ(fGateway->GetInkTypeFlags(Paint({1, 0, 0, 0})), 1);
    // The pairs differ only in b's third ink, which a leaves unpainted. SamePaintedInks compares
    // which inks are painted and not their tints, so 0 against 1 still matches, while -1 against 0
    // does not.
    struct Pair {
        std::vector<double> a, b;
        bool same, paintsUnpainted;
    } pairs[] = {
        {{0, 0.5, -1}, {1, 0, -1}, true, true},
        {{0, 0.5, -1}, {1, 0, 0}, false, false},
        {{0, 0.5, -1}, {1, 0, 0.3}, false, true},
    };
    for (const Pair& p : pairs) {
        const int32_t a = Paint(p.a), b = Paint(p.b);
        EXPECT_EQ(fGateway->SamePaintedInks(a, b), p.same);
        EXPECT_EQ(fGateway->PaintsUnpaintedInk(a, b), p.paintsUnpainted);
    }
    // An empty paint does not even match itself.
    EXPECT_FALSE(fGateway->SamePaintedInks(empty, empty));
    const double point[2] = {0, 0};
    // The inks differ by 0.2, 0.2, 0 and 0.2. The answer is the largest of these and not their sum
    // of 0.6, and the 0.5 alpha of the second paint does not enter into it.
    EXPECT_NEAR(fGateway->ColourDifference(opaque, below, point), 0.2, 1e-12);
    // A missing paint counts as fully different.
    EXPECT_EQ(fGateway->ColourDifference(opaque, 999, point), 1);
    EXPECT_EQ(fGateway->FlattenShadingAt(opaque, point), opaque);

    // Copies, groups and masks on copies.
    const int32_t copy = fGateway->CopyPaint(below, false);
    // With false the copy keeps its alpha and loses its group alpha; with true the alpha itself is
    // set to 0.
    EXPECT_EQ(fGateway->GetPaint(copy)->groupAlpha.value, 0);
    EXPECT_EQ(fGateway->GetPaint(copy)->alpha.value, 0.5);
    EXPECT_EQ(fGateway->GetPaint(fGateway->CopyPaint(below, true))->alpha.value, 0);
    PDFTransparency group;
    group.alpha.value = 0.5;
    // The group's alpha multiplies the paint's: 0.5 times 0.5 is 0.25. The original paint is left
    // alone, since later checks still rely on its 0.5.
    EXPECT_EQ(fGateway->GetPaint(fGateway->ApplyGroupToCopy(below, group, fRegion))->alpha.value, 0.25);
    // This paint serves only as the carrier of a mask record; ApplyMaskToCopy takes the kind and
    // the backdrop value from it.
    std::unique_ptr<PDFPaintFlat> recordHolder(new PDFPaintFlat());
    PDFSoftMaskSpec record;
    record.kind = PDFSoftMaskSpec::kLuminosity;
    record.backdrop = 0.4;
    recordHolder->SetSoftMaskSpec(record);
    const int32_t withRecord = fGateway->GetPaintManager()->Register(recordHolder.release());
    EXPECT_TRUE(fGateway->HasZeroMaskBackdrop(withRecord) == false);
    // No mask content: the backdrop value; a flat mask content: its
    // luminosity (paper white is 1).
    EXPECT_DOUBLE_EQ(fGateway->GetPaint(fGateway->ApplyMaskToCopy(opaque, -1, withRecord, fRegion))->alpha.value, 0.4);
    // The paint's 0.5 times a mask value of 1 stays 0.5.
    EXPECT_DOUBLE_EQ(fGateway->GetPaint(fGateway->ApplyMaskToCopy(below, Paint({0, 0, 0, 0}), withRecord, fRegion))
                         ->alpha.value,
                     0.5);
    // Copying a missing paint throws, whereas Mix answers the same bad index with 0.
    EXPECT_THROW(fGateway->CopyPaint(999, false), PDFPaintError);

    // Shadings and images have no paints yet: a warning, nothing made.
    const int32_t count = fGateway->GetPaintCount();
    for (int kind = 0; kind < 2; ++kind) {
        try {
            if (kind == 0)
                fGateway->MakeShadingPaint(Square(0, 0, 1), 0, false, nullptr, 0, nullptr);
            else
                fGateway->MakeImagePaint(nullptr, nullptr, false, 0, 0, nullptr, 0);
            // FAIL returns from the test when no exception came, so the run stops here and does
            // not go on to the count below.
            FAIL() << kind;
        } catch (const PDFPaintError& e) {
            EXPECT_EQ(e.GetErrorCode(), 0x40u);
            EXPECT_EQ(e.GetCode(), 2);  // the level: a warning
        }
    }
    // A refused paint must not use up an index.
    EXPECT_EQ(fGateway->GetPaintCount(), count);

    // Scopes nest; the picture cache is trimmed when the outermost ends.
    fGateway->BeginScope();
    fGateway->BeginScope();
    fGateway->EndScope(-1);
    EXPECT_EQ(fGateway->GetScopeDepth(), 1);
    fGateway->EndScope(-1);
    EXPECT_EQ(fGateway->GetScopeDepth(), 0);
}

// Settings a run leaves in the process-wide objects do not reach the next.
TEST_F(PDFPaintGatewayTest, ANewGatewayStartsFromTheDefaults) {
    // The trap setting is what switches the soft-mask flag on, as the check below shows, and 72
    // differs from the default resolution of 300.
    fList.Set<bool>(FlattenerParameters::kTrap, true);
    fList.Set<double>(FlattenerParameters::kResolution, 72.0);
    fGateway->SetParameters(&fList);
    EXPECT_TRUE(GetIgnoreSMaskInEquality());
    EXPECT_EQ(PDFPaintBlender::Instance().GetResolution(), 72);
    fGateway.reset();
    // The flag has to be off as soon as the gateway is gone, before another one exists.
    EXPECT_FALSE(GetIgnoreSMaskInEquality());
    PDFPaintGateway next(fDocument.get());
    // No SetParameters call has been made on this gateway, so the 300 comes from its construction
    // alone.
    EXPECT_EQ(PDFPaintBlender::Instance().GetResolution(), 300);
}

// Colours under graphics states become flat paints: the state's alpha and
// overprint for the colour's use, patterns refused.
TEST_F(PDFPaintGatewayTest, PaintsFromColours) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOGraphicsState state;
    // Fill and stroke alphas differ, and only the stroke overprints, so taking the wrong one of
    // the pair would show in the checks below.
    state.SetFillAlpha(0.5);
    state.SetStrokeAlpha(0.8);
    state.SetStrokeOverprint(true);
    const GOColorSpec cmyk(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0.2, 0, 0, 0.5));
    const int32_t fill = fGateway->MakeFlatPaint(cmyk, state, false, nullptr, 0, nullptr);
    const PDFPaint* paint = fGateway->GetPaint(fill);
    EXPECT_EQ(paint->shape.value, 1);
    EXPECT_EQ(paint->alpha.value, 0.5);
    EXPECT_EQ(paint->groupAlpha.value, 0.5);
    EXPECT_EQ(std::vector<double>(Values(fill), Values(fill) + 4), (std::vector<double>{0.2, 0, 0, 0.5}));
    EXPECT_EQ(paint->GetSoftMaskSpec().kind, PDFSoftMaskSpec::kNone);
    state.SetOverprintMode(1);
    const int32_t stroke = fGateway->MakeFlatPaint(cmyk, state, true, nullptr, 4, nullptr);
    EXPECT_EQ(fGateway->GetPaint(stroke)->alpha.value, 0.8);
    EXPECT_EQ(fGateway->GetPaint(stroke)->blendMode, 4);
    EXPECT_EQ(Values(stroke)[1], -1);  // overprint mode 1: a zero leaves magenta alone
    // The overprint mode has become 1 since the first fill, but without fill overprint it changes
    // nothing. The equal paint is found again and its index returned.
    EXPECT_EQ(fGateway->MakeFlatPaint(cmyk, state, false, nullptr, 0, nullptr), fill);

    // Returns the code of the error a colour in this space raises, or 0 if a paint was made.
    auto codeOf = [&](const GAObject& spaceObject) -> uint32_t {
        GOColorSpaceResource* space = factory->CreateColorSpace(spaceObject, true);
        try {
            fGateway->MakeFlatPaint(GOColorSpec(space), state, false, nullptr, 0, nullptr);
        } catch (const PDFPaintError& e) {
            return e.GetErrorCode();
        }
        return 0;
    };
    const GADoc doc = fDocument->GetGADoc();
    auto number = [&](double v) { return GANumber(doc, v, kGADirect); };
    GADict tiling(doc, kGADirect);
    tiling.Put(GName("PatternType"), number(1));
    tiling.Put(GName("PaintType"), number(1));
    tiling.Put(GName("TilingType"), number(1));
    tiling.Put(GName("XStep"), number(1));
    tiling.Put(GName("YStep"), number(1));
    GAArray box(doc, kGADirect);
    for (double v : {0, 0, 1, 1}) box.Append(number(v));
    tiling.Put(GName("BBox"), box);
    tiling.Put(GName("Resources"), GADict(doc, kGADirect));
    const GTable<GAFilter> unfiltered;
    // A tiling pattern carries its own drawing operators and so must be a stream; the shading
    // pattern below is a plain dictionary.
    EXPECT_EQ(codeOf(GAStream(doc, tiling, GBuffer("0 0 1 1 re f"), unfiltered, kGAIndirect)), 0x180u);
    GADict shading(doc, kGADirect);
    shading.Put(GName("PatternType"), number(2));
    GADict axial(doc, kGADirect);
    axial.Put(GName("ShadingType"), number(2));
    axial.Put(GName("ColorSpace"), GAName(doc, GBuffer("DeviceCMYK"), kGADirect));
    shading.Put(GName("Shading"), axial);
    // The code is the one MakeShadingPaint gives when called directly, here reached through a
    // pattern colour.
    EXPECT_EQ(codeOf(shading), 0x40u);  // no shading paints yet
    try {
        // A colour without a colour space is an error of its own, told apart from the pattern
        // refusals by its code.
        fGateway->MakeFlatPaint(GOColorSpec(), state, false, nullptr, 0, nullptr);
        FAIL();
    } catch (const PDFPaintError& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x10u);
    }

    // A DeviceN of 32 "None" colorants paints nothing and names no ink.
    GAArray names(doc, kGADirect);
    for (int i = 0; i < 32; ++i) names.Append(GAName(doc, GBuffer("None"), kGADirect));
    GAArray deviceN(doc, kGAIndirect);
    deviceN.Append(GAName(doc, GBuffer("DeviceN"), kGADirect));
    deviceN.Append(names);
    deviceN.Append(GAName(doc, GBuffer("DeviceCMYK"), kGADirect));
    GADict function(doc, kGADirect);
    function.Put(GName("FunctionType"), GANumber(doc, 2, kGADirect));
    GAArray domain(doc, kGADirect);
    domain.Append(GANumber(doc, 0, kGADirect));
    domain.Append(GANumber(doc, 1, kGADirect));
    function.Put(GName("Domain"), domain);
    function.Put(GName("N"), GANumber(doc, 1, kGADirect));
    deviceN.Append(function);
    GOColorSpaceResource* none = factory->CreateColorSpace(deviceN, true);
    ASSERT_NE(none, nullptr);
    GTable<double> tints;
    for (int i = 0; i < 32; ++i) tints.Append(0.5);
    const int32_t unseen = fGateway->MakeFlatPaint(GOColorSpec(none, new GOColorNValue(tints)), state, false, nullptr,
                                                   0, nullptr);
    // The count stays at the four process inks, although the colour has 32 tints of 0.5: "None"
    // must not be added as a spot ink.
    EXPECT_EQ(Inks().GetInkCount(), 4);
    EXPECT_TRUE(fGateway->IsBlankPaint(unseen));
}

// The writing of flat paints: one element where one colour space carries
// the values, else overprinting copies, the path itself on top; spot inks
// alone are written one Separation each.
TEST_F(PDFPaintGatewayTest, FlatPaintsAreWrittenAsTheirInks) {
    Inks().AddSeparation(GBuffer("Gold"), 0, 0.2, 0.8, 0.1);
    Inks().AddSeparation(GBuffer("Teal"), 0.9, 0, 0.4, 0);
    // others is the tint of the inks not listed, -1 for left alone. written lists the elements
    // from the bottom up: the first has overprint off when it covers every ink, and the ones above
    // it overprint so that they do not erase it. Cyan over the rest is DeviceCMYK 0.5 0 0 0 under
    // overprint mode 1, where the zeros leave their inks alone.
    struct Case {
        const char* name;
        std::vector<double> values;
        double others;
        bool split;
        std::vector<std::string> written;
    } cases[] = {
        {"process", {0.2, 0, 0, 0.5}, 0, false, {"DeviceCMYK 0.2 0 0 0.5 op0 opm1 Normal"}},
        {"black and a spot over the rest", {-1, -1, -1, 0.7, 0.3}, -1, false, {"DeviceN 0.7 0.3 op1 opm1 Normal"}},
        {"the same split", {-1, -1, -1, 0.7, 0.3}, -1, true,
         {"Separation 0.7 op1 opm0 Normal", "Separation 0.3 op1 opm0 Normal"}},
        {"process and a spot split", {0.1, 0.2, 0.3, 0.4, 0.5}, 0, true,
         {"DeviceCMYK 0.1 0.2 0.3 0.4 op0 opm0 Normal", "Separation 0.5 op1 opm0 Normal"}},
        // Spot inks alone take no blend mode: the path's own stays.
        {"one spot alone", {-1, -1, -1, -1, 0.6}, -1, false, {"Separation 0.6 op1 opm0 Compatible"}},
        {"two spots alone", {-1, -1, -1, -1, 0.6, 0.25}, -1, false,
         {"Separation 0.6 op1 opm0 Compatible", "Separation 0.25 op1 opm0 Compatible"}},
        {"cyan over the rest", {0.5, -1, -1, -1}, -1, false, {"DeviceCMYK 0.5 0 0 0 op1 opm1 Normal"}},
        {"nothing", {}, -1, false, {}},
    };
    for (const Case& c : cases) {
        fList.Set<bool>(FlattenerParameters::kSplitDeviceN, c.split);
        // The split setting takes effect through SetParameters, so the list is handed over again
        // for each case.
        fGateway->SetParameters(&fList);
        // A new container per case keeps the elements of earlier cases out of the description.
        GOMarkedContainer holder{GBuffer("T")};
        GOContent* list = holder.GetContent();
        const int32_t paint = Paint(c.values, 1, 1, -1, 0, c.others);
        GOContentObject* written =
            fGateway->WritePaint(paint, list, Square(0, 0, 10), nullptr, false, PDFPaintGateway::kNoMarker, nullptr);
        EXPECT_EQ(Describe(list), c.written) << c.name;
        if (c.written.empty())
            EXPECT_EQ(written, nullptr) << c.name;
        else
            EXPECT_EQ(written, list->GetAt(list->GetCount() - 1)) << c.name;
    }
    // Nine inks above 0 go into spaces of at most eight.
    for (int i = 0; i < 5; ++i) Inks().AddSeparation(GBuffer(("S" + std::to_string(i)).c_str()), 0.1 * i, 0, 0, 0);
    fList.Set<bool>(FlattenerParameters::kSplitDeviceN, false);
    fGateway->SetParameters(&fList);
    GOMarkedContainer holder{GBuffer("T")};
    // With Gold, Teal and S0 to S4 there are 11 inks. The last two are 0 here and need no space of
    // their own; eight of the nine others fill the DeviceN and S2 is left for a Separation that
    // overprints it.
    fGateway->WritePaint(Paint({0.1, 0.1, 0.1, 0.1, 0.2, 0.2, 0.3, 0.3, 0.3}), holder.GetContent(), Square(0, 0, 10),
                         nullptr, false, 0, nullptr);
    EXPECT_EQ(Describe(holder.GetContent()),
              (std::vector<std::string>{"DeviceN 0.1 0.1 0.1 0.1 0.2 0.2 0.3 0.3 op0 opm0 Normal",
                                        "Separation 0.3 op1 opm0 Normal"}));
}

TEST_F(PDFPaintGatewayTest, WrittenPaintsKeepTheirPlaceMarksAndForms) {
    const int32_t cyan = Paint({0.5, 0, 0, 0});
    GOContent* page = PageContent();
    // Marked output, tagged by kind; a paint that writes nothing leaves the
    // list as it was.
    GOContentObject* marked = fGateway->WritePaint(cyan, page, Square(0, 0, 5), nullptr, false,
                                                   PDFPaintGateway::kFlattenedMarker, nullptr);
    ASSERT_NE(dynamic_cast<GOMarkedContainer*>(marked), nullptr);
    EXPECT_TRUE(dynamic_cast<GOMarkedContainer*>(marked)->GetTag() == GBuffer("ZRN_Flattened"));
    // The path sits inside the container, so the page list grows by one element.
    EXPECT_EQ(page->GetCount(), 1);
    EXPECT_EQ(fGateway->WritePaint(fGateway->MakeEmptyPaint(), page, Square(0, 0, 5), nullptr, false, 2, nullptr),
              nullptr);
    EXPECT_EQ(page->GetCount(), 1);
    // A marker number without a tag still gives a container, with an empty tag.
    auto* untagged = dynamic_cast<GOMarkedContainer*>(
        fGateway->WritePaint(cyan, page, Square(0, 0, 5), nullptr, false, 5, nullptr));
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->GetTag().Length(), 0);
    EXPECT_STREQ(PDFPaintGateway::MarkerTag(1), "ZRN_Trap");
    EXPECT_STREQ(PDFPaintGateway::MarkerTag(3), "ZRN_Shirofuchi");
    EXPECT_STREQ(PDFPaintGateway::MarkerTag(127), "ZRN_Debug");

    // A form first on the page holding a path: written before that path,
    // the element goes in front of the form; after it, behind the form only
    // when the path is also the form's last real object.
    GOForm* form = new GOForm(fDocument->GetGADoc(), GRectBase<double>(0, 0, 100, 100));
    // The page now holds the form followed by the two marked containers from above.
    page->InsertAt(0, form);
    GOPath* inner = Square(10, 10, 5);
    form->GetContent()->Append(inner);
    PDFPaintFlat writer;
    // The first flag asks for a place before the reference rather than after it. The reference
    // lies inside the form, yet the element ends up on the page.
    writer.InsertElement(page, Square(1, 1, 1), inner, true, true);
    EXPECT_NE(dynamic_cast<GOPath*>(page->GetAt(0)), nullptr);
    EXPECT_EQ(page->GetAt(1), form);
    // A BX in front of the reference does not stop the climb.
    form->GetContent()->InsertAt(0, new GOBeginCompatibility());
    // The form has moved to index 1, so the new path takes that place and pushes the form to 2.
    writer.InsertElement(page, Square(1, 1, 1), inner, true, true);
    EXPECT_NE(dynamic_cast<GOPath*>(page->GetAt(1)), nullptr);
    EXPECT_EQ(page->GetAt(2), form);
    form->GetContent()->Delete(form->GetContent()->GetAt(0));
    GOPath* second = Square(20, 20, 5);
    form->GetContent()->Append(second);
    // inner is followed by second, so the element has to stay between the two inside the form;
    // behind the form it would paint over second.
    writer.InsertElement(page, Square(1, 1, 1), inner, false, true);
    EXPECT_EQ(form->GetContent()->GetCount(), 3);
    EXPECT_EQ(form->GetContent()->GetAt(1)->GetParent(), form->GetContent());
    // Nothing follows second in the form, so the element can go to the page right behind it, at
    // index 3, and the form keeps its three objects.
    writer.InsertElement(page, Square(1, 1, 1), second, false, true);
    EXPECT_EQ(form->GetContent()->GetCount(), 3);
    EXPECT_NE(dynamic_cast<GOPath*>(page->GetAt(3)), nullptr);

    // Written beside a form's last object, a path past the form's box grows
    // the box; with "zord" off a reference in another list is dropped.
    fList.Set<bool>(FlattenerParameters::kKeepZOrder, true);
    fGateway->SetParameters(&fList);
    // The square runs from 90 to 120 while the form's box ends at 100. Without a larger box the
    // part beyond 100 would be clipped away.
    fGateway->WritePaint(cyan, form->GetContent(), Square(90, 90, 30), second, false, 0, nullptr);
    GRectBase<double> box;
    form->GetBBox(box);
    EXPECT_EQ(box.right, 120);
    EXPECT_EQ(box.top, 120);
    fList.Set<bool>(FlattenerParameters::kKeepZOrder, false);
    fGateway->SetParameters(&fList);
    const int32_t before = page->GetCount();
    // second lies in the form and not in the page's own list, so it cannot give a place here; the
    // element is still written, to the page.
    fGateway->WritePaint(cyan, page, Square(0, 0, 5), second, true, 0, nullptr);
    EXPECT_EQ(page->GetCount(), before + 1);
}

// Written over a backdrop of every ink at 0.3: qpdf finds the file sound,
// and Ghostscript's plates show each paint's tints where it paints and the
// backdrop where it leaves an ink alone.
TEST_F(PDFPaintGatewayTest, WrittenFlatPaintsShowTheirTintsOnThePlates) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or Ghostscript missing";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import numpy, PIL"}) != 0) GTEST_SKIP() << "numpy or PIL missing";
    Inks().AddSeparation(GBuffer("Gold"), 0, 0.2, 0.8, 0.1);
    Inks().AddSeparation(GBuffer("Teal"), 0.9, 0, 0.4, 0);
    const GADoc doc = fDocument->GetGADoc();
    int32_t family = 0;
    // The backdrop's space comes from the gateway's own ink table, so its colorants carry the same
    // names and order as the paints written over it.
    const GAObject backdropSpace = Inks().GetColorSpace(doc, Entry({0.3, 0.3, 0.3, 0.3, 0.3, 0.3}), family, true);
    GAObject pageObject;
    doc.GetObject(pageObject, 3);
    const GADict pageDict(pageObject);
    GADict resources;
    pageDict.GetDict(resources, GName("Resources"));
    GADict spaces(doc, kGADirect);
    spaces.Put(GName("BD"), backdropSpace);
    resources.Put(GName("ColorSpace"), spaces);
    const GTable<GAFilter> unfiltered;
    // Contents is replaced before PageContent is first called, so the loaded page already starts
    // with the backdrop and the paints are added after it.
    pageDict.Put(GName("Contents"), GAStream(doc, GADict(doc, kGADirect),
                                             GBuffer("/BD cs 0.3 0.3 0.3 0.3 0.3 0.3 scn 0 0 100 100 re f\n"),
                                             unfiltered, kGAIndirect));
    struct Case {
        std::vector<double> values;
        double others;
        bool split;
    } cases[] = {
        {{0.2, 0, 0, 0.5}, 0, false},
        {{-1, -1, -1, 0.7, 0.9}, -1, false},
        {{0.5, -1, -1, -1}, -1, false},
        {{-1, -1, -1, -1, 0.6, 0.8}, -1, false},
        {{0.1, 0.2, 0.3, 0.4, 0.5}, 0, true},
        {{-1, 0.6, -1, -1, -1, 1}, -1, true},
    };
    GOContent* page = PageContent();
    std::vector<std::string> points;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        fList.Set<bool>(FlattenerParameters::kSplitDeviceN, cases[i].split);
        fGateway->SetParameters(&fList);
        // The squares start at 5, 20, 35, 50, 65 and 80 and are 10 wide, which leaves gaps of 5
        // and stays inside the 100-unit backdrop.
        const double x = 5 + 15.0 * i;
        ASSERT_NE(fGateway->WritePaint(Paint(cases[i].values, 1, 1, -1, 0, cases[i].others), page, Square(x, 40, 10),
                                       nullptr, false, 0, nullptr),
                  nullptr);
        // Samples the middle of each square. The plates count rows from the top, so the centre at
        // y = 45 becomes 55, and the first point is "10,55".
        points.push_back(std::to_string(int(x) + 5) + "," + std::to_string(100 - 45));
    }
    // The new elements live in the loaded page until this call puts them into the document, so it
    // has to come before the save.
    ASSERT_TRUE(fPage->WriteContent(true));
    const std::string saved = Save(*fDocument, "flat-paints.pdf");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;

    std::vector<std::string> args = {"/usr/bin/python3", ovtest::SourceFile("editor/QVFlattener/Tests/ink_plates.py"),
                                     saved, fScratch.Path()};
    args.insert(args.end(), points.begin(), points.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    // Keys join the three words of an output line, as in "10,55 sep Cyan".
    std::map<std::string, int> rendered;
    std::istringstream lines(output);
    std::string point, kind, name;
    int value;
    while (lines >> point >> kind >> name >> value) rendered[point + " " + kind + " " + name] = value;
    // The order is that of the ink values, as the index into this list also picks the expected
    // tint.
    const char* const plates[] = {"Cyan", "Magenta", "Yellow", "Black", "Gold", "Teal"};
    for (size_t i = 0; i < points.size(); ++i) {
        for (int ink = 0; ink < 6; ++ink) {
            const double v = ink < int(cases[i].values.size()) ? cases[i].values[ink] : cases[i].others;
            // An unpainted ink must still show the backdrop's 0.3; an ink painted with 0 must show
            // 0.
            const double expected = v < 0 ? 0.3 : v;
            const std::string key = points[i] + " sep " + plates[ink];
            // Looking up a missing key with [] would insert a 0, which could pass for an empty
            // plate, so the key is checked first.
            ASSERT_TRUE(rendered.count(key)) << key << "\n" << output;
            // A tint of 0.3 is 76.5 on the 0 to 255 scale, so a tolerance of 1 accepts rounding
            // either way.
            EXPECT_NEAR(rendered[key], 255 * expected, 1.0) << key;
        }
    }
}

// A page of 10^5 distinct colours: each gets its own number in the order
// made, and the same colour made again finds its number among them.
TEST_F(PDFPaintGatewayTest, AHundredThousandDistinctColoursOnAPage) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOGraphicsState state;
    // The decimal digits of i are spread over three inks, so no two numbers share a colour: 12345
    // gives cyan 0.45, magenta 0.23 and yellow 0.1.
    auto colour = [&](int i) {
        return GOColorSpec(factory->GetDeviceCMYKSpace(),
                           new GOCMYKValue((i % 100) / 100.0, (i / 100 % 100) / 100.0, (i / 10000) / 10.0, 0.5));
    };
    constexpr int kColours = 100000;
    // Numbering starts at 0 and has no gaps, so the index returned equals the loop counter.
    for (int i = 0; i < kColours; ++i)
        ASSERT_EQ(fGateway->MakeFlatPaint(colour(i), state, false, nullptr, 0, nullptr), i);
    EXPECT_EQ(fGateway->GetPaintCount(), kColours);
    EXPECT_EQ(fGateway->MakeFlatPaint(colour(12345), state, false, nullptr, 0, nullptr), 12345);
    fGateway->Reset();
    // Reset drops the paints but keeps the gateway usable.
    EXPECT_EQ(fGateway->GetPaintCount(), 0);
}

// A paint made under a soft mask keeps the mask's kind, the state's
// alpha-is-shape flag and the mask value outside the mask's objects: the
// backdrop colour's luminosity (or 0 for an alpha mask) through the
// transfer function, clamped.
TEST_F(PDFPaintGatewayTest, SoftMaskRecordsOfMadePaints) {
    // The backdrops follow from the entries. Gray 0.5 has luminosity 0.5, and without BC the gray
    // backdrop is black, 0. With the transfer function 0.9 becomes 0.9 times 1.4, or 1.26, clamped
    // to 1. An alpha mask ignores BC and starts from 0, which its transfer function turns into C0,
    // 0.3.
    struct Case {
        const char* entries;
        int kind;
        double backdrop;
    } cases[] = {
        {"/S /Luminosity /BC [0.5]", PDFSoftMaskSpec::kLuminosity, 0.5},
        {"/S /Luminosity", PDFSoftMaskSpec::kLuminosity, 0},
        {"/S /Luminosity /BC [0.9] /TR << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1.4] /N 1 >>",
         PDFSoftMaskSpec::kLuminosity, 1},
        {"/S /Alpha /BC [0.9]", PDFSoftMaskSpec::kAlpha, 0},
        {"/S /Alpha /TR << /FunctionType 2 /Domain [0 1] /C0 [0.3] /C1 [1] /N 1 >>", PDFSoftMaskSpec::kAlpha, 0.3},
    };
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    int colourNumber = 0;
    for (const Case& c : cases) {
        // The two extra objects come after the page, object 3, so the form is number 4, which /G
        // names, and the mask is number 5, which is fetched below.
        std::unique_ptr<GODocument> masks = Pages(
            {"/Resources << >>"},
            {govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Group << /S /Transparency /CS "
                                "/DeviceGray >>",
                                "0 0 10 10 re f"),
             std::string("<< /Type /Mask /G 4 0 R ") + c.entries + " >>"});
        GAObject maskObject;
        masks->GetGADoc().GetObject(maskObject, 5);
        GSharedObject<GOSoftMaskDict> mask(new GOSoftMaskDict(GADict(maskObject)));
        GOGraphicsState state;
        state.SetAlphaIsShape(true);
        // The cyan tint grows by 0.01 with each case, so the paints differ by colour alone and no
        // case can be handed the paint, and mask record, of an earlier one.
        const GOColorSpec cyan(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0.01 * ++colourNumber, 0, 0, 0));
        const int32_t made = fGateway->MakeFlatPaint(cyan, state, false, mask.Get(), 0, nullptr);
        const PDFSoftMaskSpec& record = fGateway->GetPaint(made)->GetSoftMaskSpec();
        EXPECT_EQ(record.kind, c.kind) << c.entries;
        EXPECT_EQ(record.alphaIsShape, 1) << c.entries;
        EXPECT_NEAR(record.backdrop, c.backdrop, 1e-6) << c.entries;
        // Values under 0.0001 count as zero, which here holds for the luminosity mask without BC
        // and the alpha mask without a transfer function.
        EXPECT_EQ(fGateway->HasZeroMaskBackdrop(made), c.backdrop < 0.0001) << c.entries;
    }
}
