// Paints: their comparison, covering, samples and soft-mask records, the
// registration that gives equal paints one number, and the mixing of flat
// paints.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CodedError.h"
#include "Error.h"
#include "FlattenerParameters.h"
#include "GOSoftMaskDict.h"
#include "PDFBlendModes.h"
#include "PDFColorManager.h"
#include "PDFPaintBlender.h"
#include "PDFPaintManager.h"
#include "PaintTestSupport.h"

using painttest::Entry;
using painttest::Flat;

namespace {

// gtest builds a new fixture for each test, so paint numbers start at 0 again. Entry numbers in
// the paints have meaning only together with this manager's ink set, which is why the tests intern
// through Inks().
class PDFPaintTest : public ::testing::Test {
protected:
    PDFColorManager& Inks() { return *fManager.GetColorManager(); }
    PDFPaintManager fManager;
};

// A soft-mask dictionary object, only compared by identity here.
GSharedObject<GOSoftMaskDict> NewMaskDict() { return GSharedObject<GOSoftMaskDict>(new GOSoftMaskDict()); }

}  // namespace

TEST_F(PDFPaintTest, EqualityComparesEntryMasksRecordAndTransparency) {
    const int32_t entry = Entry(Inks(), {0.2, 0, 0, 0.5});
    const GSharedObject<GOSoftMaskDict> maskA = NewMaskDict(), maskB = NewMaskDict();
    PDFSoftMaskSpec luminosity;
    luminosity.kind = PDFSoftMaskSpec::kLuminosity;
    PDFSoftMaskSpec otherBackdrop = luminosity;
    otherBackdrop.backdrop = 0.5;
    PDFSoftMaskSpec noneWithFields;
    noneWithFields.backdrop = 0.7;
    noneWithFields.alphaIsShape = 1;
    struct Case {
        const char* name;
        std::function<void(PDFPaint&)> change;
        bool equal;
        // The outcome while the soft-mask dictionary object is left out of the comparison; only
        // the row that changes that object differs from the column before.
        bool equalIgnoringMasks;
    } cases[] = {
        {"same", [](PDFPaint&) {}, true, true},
        {"blend mode 1", [](PDFPaint& p) { p.SetBlendMode(1); }, false, false},
        {"entry", [&](PDFPaint& p) { p.SetEntry(Entry(Inks(), {0.2, 0, 0, 0.6})); }, false, false},
        {"SMask object", [&](PDFPaint& p) { p.SetSMask(maskB); }, false, true},
        {"record kind", [&](PDFPaint& p) { p.SetSoftMaskSpec(luminosity); }, false, false},
        {"fields of a record none", [&](PDFPaint& p) { p.SetSoftMaskSpec(noneWithFields); }, true, true},
        {"empty", [](PDFPaint& p) { p.SetEmpty(true); }, false, false},
        {"alpha", [](PDFPaint& p) { p.alpha.value = 0.5; }, false, false},
        {"group alpha", [](PDFPaint& p) { p.groupAlpha.value = 0.5; }, false, false},
        {"manager index", [](PDFPaint& p) { p.SetManagerIndex(4); }, true, true},
    };
    for (bool ignore : {false, true}) {
        // The switch is one setting for the whole process, not for a paint, so it must be put back
        // after the loop, or later tests would compare without the dictionary object.
        SetIgnoreSMaskInEquality(ignore);
        for (const Case& c : cases) {
            auto a = Flat(entry), b = Flat(entry);
            a->SetSMask(maskA);
            b->SetSMask(maskA);
            c.change(*b);
            const bool expected = ignore ? c.equalIgnoringMasks : c.equal;
            EXPECT_EQ(a->IsEqual(*b), expected) << c.name << " ignore " << ignore;
            EXPECT_EQ(b->IsEqual(*a), expected) << c.name << " ignore " << ignore;
            // Equal paints must hash alike, or a lookup by hash would miss them; unequal ones may
            // collide, so nothing is asked of them.
            if (expected) EXPECT_EQ(a->EqualityHash(), b->EqualityHash()) << c.name;
        }
    }
    SetIgnoreSMaskInEquality(false);
    // Records with different transfer objects differ; records none never.
    PDFSoftMaskSpec one = luminosity, two = luminosity;
    EXPECT_FALSE(one.Differs(two));
    EXPECT_TRUE(one.Differs(otherBackdrop));
    EXPECT_FALSE(PDFSoftMaskSpec().Differs(noneWithFields));

    // A flat paint and another kind with the same entry are never equal.
    painttest::SampledPaint image(PDFPaint::kImage, {0});
    image.SetEntry(entry);
    EXPECT_FALSE(Flat(entry)->IsEqual(image));
    // A copy of a registered paint is not registered.
    auto registered = Flat(entry);
    registered->SetManagerIndex(3);
    // The index says which place in a manager holds this very object, so a copy starts at −1 and
    // not at 3.
    EXPECT_EQ(PDFPaintFlat(*registered).GetManagerIndex(), -1);
}

TEST_F(PDFPaintTest, CoveringChannelsAndSamples) {
    struct Case {
        std::vector<double> values;
        int blendMode;
        double alpha;
        // A paint covers if no ink is −1, alpha is 1 and the blend mode allows it, which in these
        // rows 0 and 1 do and 2 does not. An entry of zeros covers too: it paints 0 in each ink.
        bool opaque;
        int channels;
    } cases[] = {
        {{0.5, 0, -1, 1}, 0, 1, false, 2},
        {{0, 0, 0, 0}, 0, 1, true, 0},
        {{0, 0.3, 0, 0}, 1, 1, true, 1},
        {{0, 0.3, 0, 0}, 2, 1, false, 1},
        {{0, 0.3, 0, 0}, 0, 0.99, false, 1},
    };
    for (const Case& c : cases) {
        auto paint = Flat(Entry(Inks(), {c.values[0], c.values[1], c.values[2], c.values[3]}));
        paint->SetBlendMode(c.blendMode);
        paint->alpha.value = c.alpha;
        EXPECT_EQ(paint->IsOpaque(&Inks()), c.opaque) << c.values[2] << " " << c.blendMode;
        EXPECT_EQ(paint->GetChannelCount(&Inks()), c.channels);
        EXPECT_EQ(paint->GetChannelCount(nullptr), 1);
    }
    auto paint = Flat(Entry(Inks(), {0, 0.5, 1, 0.25}));
    std::vector<unsigned char> out(12, 9);
    // Three pixels of four inks fill the 12 bytes; the 9 put there beforehand would show a byte
    // left out. Values are cut, not rounded: 0.5 × 255 = 127.5 gives 127 and 0.25 × 255 = 63.75
    // gives 63.
    paint->SampleLine(0, 1, 0, 1, out.data(), 3, &Inks(), false);
    EXPECT_EQ(out, (std::vector<unsigned char>{0, 127, 255, 63, 0, 127, 255, 63, 0, 127, 255, 63}));
    double values[PDFInkEntry::kValues];
    const double point[2] = {3, 4};
    Flat(Entry(Inks(), {-1, 0.5, 0, 0}))->GetInkValues(&Inks(), point, values);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[1], 0.5);
}

TEST_F(PDFPaintTest, MaskValuesByRecordKind) {
    const double gray[PDFInkEntry::kValues] = {0, 0, 0, 0.3};
    auto paint = Flat(0);
    // Differs from the 0.7 that black 0.3 gives, so each kind shows where its value comes from:
    // kAlpha from the paint's alpha, kLuminosity and kImageMask from the ink values, while kNone
    // is 1 whatever they are.
    paint->alpha.value = 0.4;
    struct Case {
        int kind;
        double value;
    } cases[] = {
        {PDFSoftMaskSpec::kLuminosity, 0.7},
        {PDFSoftMaskSpec::kAlpha, 0.4},
        {PDFSoftMaskSpec::kImageMask, 0.7},
        {PDFSoftMaskSpec::kNone, 1},
    };
    for (const Case& c : cases) {
        PDFSoftMaskSpec record;
        record.kind = c.kind;
        EXPECT_NEAR(record.Value(*paint, gray, Inks()), c.value, 1e-12) << c.kind;
    }
    EXPECT_EQ(PDFSoftMaskSpec().ApplyTransfer(0.42), 0.42);
}

// A sampled paint of 32 components of which the component map feeds black
// from the last: its mask values come from byte 31 of each sample, the
// buffer sized by the samples' bytes, not by the one ink they feed.
TEST_F(PDFPaintTest, MaskValuesAlongALineReadEverySampleByte) {
    for (int components : {1, 4, 32}) {
        std::vector<unsigned char> bytes(components, 0);
        // 51 / 255 = 0.2 black makes the mask value 1 − 0.2 = 0.8, while the other bytes, 0, would
        // give 1, so a read at the wrong byte shows.
        bytes.back() = 51;
        painttest::SampledPaint paint(PDFPaint::kShading, bytes);
        // The fourth value feeds black from the last component, counted from 1: 32 means byte 31.
        // The channel count is 1 since black alone is above 0, so a buffer of one byte for each of
        // the 1000 points would be too small for the 32000 bytes sampled.
        paint.SetEntry(Entry(Inks(), {-1, 0, -1, double(components)}, -1));
        EXPECT_EQ(paint.GetChannelCount(&Inks()), 1);
        PDFSoftMaskSpec record;
        record.kind = PDFSoftMaskSpec::kImageMask;
        std::vector<double> out(1000, -5);
        record.ValuesAlongLine(0, 0, 0, 10, out.data(), 1000, Inks(), paint, false);
        for (double v : out) ASSERT_NEAR(v, 0.8, 1e-12) << components;
    }
    // A map naming a component the samples do not have reads nothing.
    painttest::SampledPaint narrow(PDFPaint::kShading, {200});
    narrow.SetEntry(Entry(Inks(), {0, 0, 0, 40}));
    PDFSoftMaskSpec record;
    record.kind = PDFSoftMaskSpec::kImageMask;
    double out[3];
    record.ValuesAlongLine(0, 0, 0, 1, out, 3, Inks(), narrow, false);
    EXPECT_EQ(out[2], 1);
}

TEST_F(PDFPaintTest, RegistrationGivesEqualPaintsOneNumber) {
    // release() hands the paint to the manager, which may answer with the number of an equal one,
    // so the test goes on with numbers and not with its old pointer.
    const int32_t a = fManager.Register(Flat(Entry(Inks(), {0.1})).release());
    const int32_t b = fManager.Register(Flat(Entry(Inks(), {0.2})).release());
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(fManager.Register(Flat(Entry(Inks(), {0.1 + 1e-9})).release()), a);
    auto transparent = Flat(Entry(Inks(), {0.1}));
    transparent->alpha.value = 0.5;
    EXPECT_EQ(fManager.Register(transparent.release()), 2);
    EXPECT_EQ(fManager.GetPaintCount(), 3);
    // GetPaint answers a number out of range with null, and −1 becomes 4294967295 as uint32_t and
    // falls under the same rule; IsBlankPaint throws 0x31 instead.
    EXPECT_EQ(fManager.GetPaint(3), nullptr);
    EXPECT_EQ(fManager.GetPaint(static_cast<uint32_t>(-1)), nullptr);
    // A paint registered again keeps its number.
    EXPECT_EQ(fManager.Register(fManager.GetPaint(1)), 1);

    const int32_t empty = fManager.MakeEmptyPaint();
    EXPECT_EQ(fManager.MakeEmptyPaint(), empty);
    EXPECT_TRUE(fManager.IsBlankPaint(empty));  // no ink above 0
    EXPECT_FALSE(fManager.IsBlankPaint(a));
    EXPECT_TRUE(fManager.IsBlankPaint(fManager.Register(Flat(0).release())));
    try {
        fManager.IsBlankPaint(99);
        FAIL();
    } catch (const PDFPaintError& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x31u);
    }
    fManager.Reset();
    EXPECT_EQ(fManager.GetPaintCount(), 0);
    EXPECT_EQ(fManager.Register(Flat(Entry(Inks(), {0.3})).release()), 0);
}

// 10^5 made colours of which 10^4 differ: ten paints of each colour share
// one number, numbered in order of first appearance.
TEST_F(PDFPaintTest, APageOfAHundredThousandColoursSharesNumbers) {
    constexpr int kDistinct = 10000;
    for (int i = 0; i < 10 * kDistinct; ++i) {
        // 7919 shares no factor with 10000, so each run of 10000 steps meets every colour once, in
        // scattered order: 0, 7919, 5838 and so on. The largest product, 99999 × 7919, is about
        // 7.9 × 10^8 and fits a 32-bit int.
        const int colour = (i * 7919) % kDistinct;
        const int32_t entry = Entry(Inks(), {colour / double(kDistinct), 0.5, (colour % 7) / 7.0, 0});
        const int32_t number = fManager.Register(Flat(entry).release());
        ASSERT_LT(number, kDistinct);
        if (i < kDistinct) ASSERT_EQ(number, i);
    }
    EXPECT_EQ(fManager.GetPaintCount(), kDistinct);
}

// A flat source over a flat backdrop through the blend mode, each weighed
// by its alpha and a flat mask's value; where neither weighs anything the
// backdrop stays.
TEST_F(PDFPaintTest, FlatPaintsMixThroughTheBlendModes) {
    PDFPaintBlender& blender = PDFPaintBlender::Instance();
    const GRectBase<double> region(0, 0, 1, 1);
    auto source = Flat(Entry(Inks(), {0.5, -1, 0, 0}));
    auto backdrop = Flat(Entry(Inks(), {0.2, 0.3, 0, 0}));
    // The caller owns the paint that Mix returns. The source's 0.5 replaces the backdrop's 0.2,
    // and its −1 lets the backdrop's 0.3 through.
    std::unique_ptr<PDFPaint> mixed(blender.Mix(source.get(), backdrop.get(), &Inks(), nullptr, region, nullptr));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->GetKind(), PDFPaint::kFlat);
    const double* v = Inks().GetEntryValues(mixed->GetEntry());
    EXPECT_DOUBLE_EQ(v[0], 0.5);
    EXPECT_DOUBLE_EQ(v[1], 0.3);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(blender.GetBlendMode(), nullptr);  // the mode lives for one mix

    source->SetBlendMode(1);
    mixed.reset(blender.Mix(source.get(), backdrop.get(), &Inks(), nullptr, region, nullptr));
    EXPECT_EQ(Inks().GetEntryValues(mixed->GetEntry())[1], 0.3);
    // Modes run from 0 to 17, as in the loop further down; just outside that range Mix gives null
    // and does not throw.
    for (int mode : {18, -1}) {
        source->SetBlendMode(mode);
        EXPECT_EQ(blender.Mix(source.get(), backdrop.get(), &Inks(), nullptr, region, nullptr), nullptr);
    }

    // Masks of value 0 on both: no share to take.
    PDFSoftMaskSpec record;
    record.kind = PDFSoftMaskSpec::kImageMask;
    auto mask = Flat(Entry(Inks(), {0, 0, 0, 1}));
    // Black 1 makes this mask 1 − 1 = 0. The factors below get a plain pointer, so mask has to
    // outlive the mixes.
    mask->SetSoftMaskSpec(record);
    for (int mode = 0; mode <= 17; ++mode) {
        source->SetBlendMode(mode);
        source->alpha.mask = mask.get();
        backdrop->alpha.mask = mask.get();
        mixed.reset(blender.Mix(source.get(), backdrop.get(), &Inks(), nullptr, region, nullptr));
        ASSERT_TRUE(mixed) << mode;
        for (int i = 0; i < 4; ++i) {
            const double value = Inks().GetEntryValues(mixed->GetEntry())[i];
            // With both weights 0 their union is 0 too, and dividing by it would give NaN; the
            // backdrop's values must come out instead.
            EXPECT_TRUE(std::isfinite(value)) << mode;
            EXPECT_EQ(value, Inks().GetEntryValues(backdrop->GetEntry())[i]) << mode;
        }
    }
    // A paint kind the mixer has no case for yet.
    painttest::SampledPaint shading(PDFPaint::kShading, {0});
    source->alpha.mask = backdrop->alpha.mask = nullptr;
    source->SetBlendMode(0);
    try {
        blender.Mix(&shading, backdrop.get(), &Inks(), nullptr, region, nullptr);
        FAIL();
    } catch (const PDFPaintError& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x40u);
    }
    // The mode is gone after an exception too, so a failed mix leaves no mode behind for the next.
    EXPECT_EQ(blender.GetBlendMode(), nullptr);
}

TEST(PaintErrorReportTest, WarningsGoToTheRunsLogger) {
    struct Logger : KvelSys::Core::ErrorLogger {
        void LogErrors(const_iterator first, const_iterator last) override {
            for (auto it = first; it != last; ++it)
                codes.push_back(dynamic_cast<const PDFPaintError&>(**it).GetErrorCode());
        }
        std::vector<uint32_t> codes;
    } logger;
    KvelSys::ParameterList list;
    // The type is named because &logger alone is a pointer to the local Logger. The list gets only
    // the address, so logger has to outlive its use.
    list.Set<FlattenerParameters::ErrorLoggerPtr>(FlattenerParameters::kErrorLogger, &logger);
    struct Worker : KvelSys::Parametrized {} worker;
    worker.SetParameters(&list);
    ReportPaintError(worker, 0x71);
    EXPECT_EQ(logger.codes, std::vector<uint32_t>{0x71});
    struct Worker unshared;
    // An object that never got a parameter list has no logger, and reporting through it throws
    // instead of dropping the warning.
    EXPECT_THROW(ReportPaintError(unshared, 0x71), std::logic_error);
}
