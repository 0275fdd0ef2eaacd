// Extended graphics states applied to and written from graphics states,
// the transparency state they set, halftones and soft masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GOCloneStrategyShallow.h"
#include "GOColorTestSupport.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GOElement.h"
#include "GOExtGStateResource.h"
#include "GOForm.h"
#include "GOFormResource.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOHalftone.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOSoftMaskContent.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyState.h"
#include "GString.h"
#include "GTable.h"
#include "ObjectModelTestSupport.h"

namespace {

// The document handles and the short builders such as Dict, Num, Numbers and Name come with the
// base class. The helpers added here cover applying a dictionary to a state, and writing one
// through the resource's setters.
class GOExtGStateTest : public gocolortest::ColorTest {
protected:
    GAObject Bool(bool value) const { return GABool(fDoc, value, kGADirect); }
    // A type 2 function dictionary: Domain [0 1], C0 [0], C1 [1], exponent n.
    GADict Ramp(double n = 1) const {
        // A function of this type gives C0 + x^N * (C1 - C0), here simply x^n: an exponent of 2
        // turns 0.5 into 0.25. Different exponents serve to build functions that can be told
        // apart.
        return Dict({{"FunctionType", Num(2)},
                     {"Domain", Numbers({0, 1})},
                     {"C0", Numbers({0})},
                     {"C1", Numbers({1})},
                     {"N", Num(n)}},
                    kGAIndirect);
    }
    GOFunction* Function(const GAObject& object) const { return GOObjectFactory::GetInstance()->CreateFunction(object); }
    // The state after applying `dict` to a fresh default state.
    GOGraphicsState Applied(const GADict& dict) const {
        // Works on a copy, so the shared default state stays as it is for the other tests.
        GOGraphicsState state(GOGraphicsState::GetDefault());
        GOExtGStateResource::FromDict(dict)->ApplyTo(state);
        return state;
    }
    GADict Fresh() const { return GADict(fDoc, kGAIndirect); }
    // The same FromDict serves for reading and writing. The setters change `dict` itself, which is
    // why the tests look at the dictionary after each call.
    GOExtGStateResource* Writer(const GADict& dict) const { return GOExtGStateResource::FromDict(dict); }
    GAStream FormStream(const std::string& content) const {
        // The stream is made without filters, so `content` is stored as plain operators.
        GADict dict = Dict({{"Type", Name("XObject")}, {"Subtype", Name("Form")}, {"BBox", Numbers({0, 0, 10, 10})}});
        GTable<GAFilter> none;
        return GAStream(fDoc, dict, GBuffer(content.data(), static_cast<int32_t>(content.size())), none, 0);
    }
};

// The text is taken with its length and not up to a zero byte, so the whole name is compared.
std::string GOEGSTestName(const GADict& dict, const char* key) {
    GAName name;
    dict.GetName(name, GName(key));
    GBuffer text;
    name.GetString(text);
    return std::string(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
}

std::vector<std::string> GOEGSTestNames(const GAArray& array) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        // An element that is not a name still takes a place, as "?", so that indices in the result
        // match those in the array.
        if (element.GetType() != kGAName) {
            names.push_back("?");
            continue;
        }
        GBuffer text;
        GAName(element).GetString(text);
        names.emplace_back(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
    }
    return names;
}

// The keys come in the iterator's order, which need not be the order they were put in. Tests that
// depend on the order of entries ask for it here and don't assume one.
std::vector<std::string> GOEGSTestKeys(const GADict& dict) {
    std::vector<std::string> keys;
    GADictIterator it(dict);
    GName key("");
    while (it.NextKey(key)) keys.emplace_back(key.GetText().CString());
    return keys;
}

std::vector<std::string> GOEGSTestTexts(const GTable<GBuffer>& table) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < table.Count(); ++i)
        texts.emplace_back(reinterpret_cast<const char*>(table[i].Data()), static_cast<size_t>(table[i].Length()));
    return texts;
}

// The keys of `dict` in its order, without those listed.
std::vector<std::string> GOEGSTestKeysBut(const GADict& dict, const std::vector<std::string>& skipped) {
    std::vector<std::string> keys;
    // Filters without sorting, so the result can be compared directly with names that a resource
    // lists in dictionary order.
    for (const std::string& key : GOEGSTestKeys(dict))
        if (std::find(skipped.begin(), skipped.end(), key) == skipped.end()) keys.push_back(key);
    return keys;
}

// A visitor with the default strategy that walks soft masks.
class GOEGSTestVisitor : public omtest::TraceVisitor {
public:
    // The kind of soft mask contents is added to the strategy's types, so that accepting an
    // element also enters the mask it is painted under.
    GOEGSTestVisitor() { strategy.AddTypes(GOTypeSet(GOSoftMaskContent::kKind)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    // Held by value, so the pointer given out by GetProcessingStrategy is good for as long as the
    // visitor lives.
    GOProcessingStrategyDefault strategy;
};

// An element painted under a soft mask.
class GOEGSTestElement : public GOElement {
public:
    using GOElement::GOElement;
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new GOEGSTestElement(*this, strategy); }
    void Accept(GOVisitor& visitor) override {
        // The mask is walked before the element itself is reported, and outside the guarded call.
        ProcessSoftMask(visitor);
        GuardedVisit(visitor, [&] { visitor.VisitElement(this); });
    }
};

}  // namespace

// --- Applying ------------------------------------------------------------

TEST_F(GOExtGStateTest, OverprintOfStrokingAloneTurnsBothOnUnlessFillingIsGiven) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, bool>> entries;
        bool stroke;
        bool fill;
    };
    // A fill value given by "op" wins whether it stands before or after "OP". Only when it is
    // missing does the stroke value count for both, and "op" alone leaves stroking off.
    const std::vector<Row> rows = {
        {"OP alone", {{"OP", true}}, true, true},
        {"OP then op", {{"OP", true}, {"op", false}}, true, false},
        {"op then OP", {{"op", false}, {"OP", true}}, true, false},
        {"op alone", {{"op", true}}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GADict dict = Fresh();
        for (const auto& entry : row.entries) dict.Put(GName(entry.first), Bool(entry.second));
        const GOGraphicsState state = Applied(dict);
        EXPECT_EQ(state.GetStrokeOverprint(), row.stroke);
        EXPECT_EQ(state.GetFillOverprint(), row.fill);
    }
}

TEST_F(GOExtGStateTest, TheSecondTransferFormBeatsTheFirst) {
    {
        // Both entries are usable functions, so the count alone would not show which one was
        // taken; the object behind it is compared with the TR2 dictionary.
        GADict dict = Dict({{"TR", Ramp(2)}, {"TR2", Ramp(3)}}, kGAIndirect);
        GOGraphicsState state = Applied(dict);
        GTable<GOFunction*> transfers;
        state.GetTransferFunctions(transfers);
        ASSERT_EQ(transfers.Count(), 1);
        GADict trDict;
        dict.GetDict(trDict, GName("TR2"));
        EXPECT_TRUE(transfers[0]->GetObject().IsSameObject(trDict));
    }
    {
        // "Default" under TR2 also wins over a real function in TR and leaves the state with no
        // transfer at all.
        GOGraphicsState state = Applied(Dict({{"TR", Ramp()}, {"TR2", Name("Default")}}, kGAIndirect));
        GTable<GOFunction*> transfers;
        state.GetTransferFunctions(transfers);
        EXPECT_EQ(transfers.Count(), 0);
    }
    {
        // "Identity" is different from "Default": it gives one function object of the identity
        // kind, not an empty table.
        GOGraphicsState state = Applied(Dict({{"TR", Name("Identity")}}, kGAIndirect));
        GTable<GOFunction*> transfers;
        state.GetTransferFunctions(transfers);
        ASSERT_EQ(transfers.Count(), 1);
        EXPECT_EQ(transfers[0]->GetFunctionType(), GOFunction::kIdentityFunction);
    }
    {
        // An array of four gives one function per entry, and names and dictionaries may be mixed
        // in it.
        GOGraphicsState state =
            Applied(Dict({{"TR", Arr({Ramp(), Name("Identity"), Ramp(2), Ramp(3)})}}, kGAIndirect));
        GTable<GOFunction*> transfers;
        state.GetTransferFunctions(transfers);
        EXPECT_EQ(transfers.Count(), 4);
    }
}

TEST_F(GOExtGStateTest, LineEntriesSetTheLineStateAndBadCapsAreIgnored) {
    // Cap styles run from 0 to 2, so the 3 is passed over without an error and the default cap
    // stays. The entries beside it still apply; D holds the dash array [3 2] and the phase 1.
    GOGraphicsState state = Applied(Dict({{"LC", Num(3)}, {"LJ", Num(1)}, {"LW", Num(2.5)}, {"D", Arr({Numbers({3, 2}), Num(1)})}}, kGAIndirect));
    EXPECT_EQ(state.GetLineCap(), GOGraphicsState::GetDefault().GetLineCap());
    EXPECT_EQ(state.GetLineJoin(), 1);
    EXPECT_DOUBLE_EQ(state.GetLineWidth(), 2.5);
    ASSERT_EQ(state.GetDash().Count(), 2);
    EXPECT_DOUBLE_EQ(state.GetDash()[0], 3);
    EXPECT_DOUBLE_EQ(state.GetDash()[1], 2);
    EXPECT_DOUBLE_EQ(state.GetDashPhase(), 1);
    // An empty dash array is valid and means a solid line.
    GOGraphicsState solid = Applied(Dict({{"D", Arr({Arr({}), Num(0)})}}, kGAIndirect));
    EXPECT_EQ(solid.GetDash().Count(), 0);
    EXPECT_DOUBLE_EQ(solid.GetDashPhase(), 0);
}

TEST_F(GOExtGStateTest, AFailingEntryRaisesAndKeepsWhatWasAppliedBefore) {
    struct Row {
        const char* name;
        const char* key;
        GAObject value;
    };
    // Each value has the wrong type or too few elements: D needs an array and a phase, HTP needs
    // two numbers. Unlike the line cap out of range, these end the whole application with an
    // error.
    const std::vector<Row> rows = {
        {"number for OP", "OP", Num(1)},
        {"string for BM", "BM", Str("Multiply")},
        {"number for SMask", "SMask", Num(3)},
        {"short D", "D", Arr({Numbers({1})})},
        {"short HTP", "HTP", Numbers({1})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GADict dict = Fresh();
        // Two good entries stand beside the bad one as probes. Their values differ from the
        // default of 1.0, so it shows whether each was applied.
        dict.Put(GName("ca"), Num(0.25));
        dict.Put(GName(row.key), row.value);
        dict.Put(GName("CA"), Num(0.5));
        GOGraphicsState state(GOGraphicsState::GetDefault());
        EXPECT_EQ(gocolortest::ThrownId([&] { GOExtGStateResource::FromDict(dict)->ApplyTo(state); }),
                  GOExtGStateResource::kInvalidMessage);
        // The entries before the failing one in the dictionary's order stay.
        const std::vector<std::string> order = GOEGSTestKeys(dict);
        // Gives the position of a key in the dictionary's own order. If that order were ca, BM, CA
        // with BM failing, the fill alpha would be 0.25 and the stroke alpha still 1.0.
        const auto at = [&](const char* key) { return std::find(order.begin(), order.end(), key) - order.begin(); };
        EXPECT_DOUBLE_EQ(state.GetFillAlpha(), at("ca") < at(row.key) ? 0.25 : 1.0);
        EXPECT_DOUBLE_EQ(state.GetStrokeAlpha(), at("CA") < at(row.key) ? 0.5 : 1.0);
    }
}

TEST_F(GOExtGStateTest, TransparencyEntriesReachTheState) {
    // The mask dictionary is kept in a variable because the test later asks FromDict for it again
    // and expects the very object the state holds.
    GADict mask = Dict({{"Type", Name("Mask")}, {"S", Name("Luminosity")}, {"G", FormStream("0 g")}}, kGAIndirect);
    GADict dict = Dict({{"BM", Arr({Name("Multiply"), Name("Screen")})},
                        {"ca", Num(0.3)},
                        {"CA", Num(0.6)},
                        {"AIS", Bool(true)},
                        {"TK", Bool(false)},
                        {"SM", Num(0.02)},
                        {"SA", Bool(true)},
                        {"OPM", Num(1)},
                        {"RI", Name("Saturation")},
                        {"HT", Name("Default")},
                        {"HTP", Numbers({3, 4})},
                        {"SMask", mask}},
                       kGAIndirect);
    GOGraphicsState state = Applied(dict);
    GTable<GBuffer> modes;
    state.GetBlendModes(modes);
    ASSERT_EQ(modes.Count(), 2);
    EXPECT_EQ(modes[0], GBuffer("Multiply"));
    EXPECT_EQ(modes[1], GBuffer("Screen"));
    EXPECT_DOUBLE_EQ(state.GetFillAlpha(), 0.3);
    EXPECT_DOUBLE_EQ(state.GetStrokeAlpha(), 0.6);
    EXPECT_TRUE(state.GetAlphaIsShape());
    EXPECT_FALSE(state.GetTextKnockout());
    EXPECT_DOUBLE_EQ(state.GetSmoothness(), 0.02);
    // Stroke adjustment is not a plain flag in the state: a true SA entry gives 2.
    EXPECT_EQ(state.GetStrokeAdjustment(), 2);
    EXPECT_EQ(state.GetOverprintMode(), 1);
    EXPECT_EQ(state.GetRenderingIntent(), GBuffer("Saturation"));
    // The name stays what the ExtGState gives, apart from no halftone.
    ASSERT_EQ(state.GetHalftone().GetType(), kGAName);
    GBuffer name;
    GAName(state.GetHalftone()).GetString(name);
    EXPECT_EQ(name, GBuffer("Default"));
    EXPECT_EQ(state.GetHalftonePhaseX(), 3);
    EXPECT_EQ(state.GetHalftonePhaseY(), 4);
    EXPECT_EQ(state.GetSoftMask(), GOSoftMaskDict::FromDict(mask));
    EXPECT_FALSE(state.IsSoftMaskNone());

    // An explicit None leaves no mask object but sets the flag, which tells it from a state that
    // never had an SMask entry.
    GOGraphicsState none = Applied(Dict({{"SMask", Name("None")}}, kGAIndirect));
    EXPECT_EQ(none.GetSoftMask(), nullptr);
    EXPECT_TRUE(none.IsSoftMaskNone());
}

// --- Writing -------------------------------------------------------------

TEST_F(GOExtGStateTest, BlendModesAreWrittenDistinctWithCompatibleAsNormal) {
    GADict dict = Fresh();
    GOExtGStateResource* writer = Writer(dict);
    writer->SetBlendMode(GBuffer("Compatible"));
    EXPECT_EQ(GOEGSTestName(dict, "BM"), "Normal");
    GTable<GBuffer> names;
    // Once "Compatible" is turned into "Normal" the first two names are equal. One of them is
    // dropped and the order is kept, so the array is [Normal Multiply].
    names.Append(GBuffer("Compatible"));
    names.Append(GBuffer("Normal"));
    names.Append(GBuffer("Multiply"));
    writer->SetBlendModes(names);
    GAArray array;
    dict.GetArray(array, GName("BM"));
    EXPECT_EQ(GOEGSTestNames(array), (std::vector<std::string>{"Normal", "Multiply"}));
    // A table with one name is written as a plain name and not as an array of one.
    GTable<GBuffer> single;
    single.Append(GBuffer("Compatible"));
    writer->SetBlendModes(single);
    EXPECT_EQ(GOEGSTestName(dict, "BM"), "Normal");
    // An empty table removes the entry instead of writing an empty array.
    writer->SetBlendModes(GTable<GBuffer>());
    EXPECT_FALSE(dict.Has(GName("BM")));
}

TEST_F(GOExtGStateTest, TransfersWithAMissingFunctionGoUnderTheSecondForm) {
    GADict dict = Fresh();
    GOExtGStateResource* writer = Writer(dict);
    // The table below holds bare pointers, so these handles keep the functions alive while it is
    // in use.
    GSharedObject<GOFunction> f1(Function(Ramp(1)));
    GSharedObject<GOFunction> f3(Function(Ramp(3)));
    GSharedObject<GOFunction> f4(Function(Ramp(4)));
    GTable<GOFunction*> four;
    four.Append(f1.Get());
    four.Append(f1.Get());
    four.Append(f3.Get());
    four.Append(f4.Get());
    writer->SetTransfers(four);
    EXPECT_TRUE(dict.Has(GName("TR")));
    EXPECT_FALSE(dict.Has(GName("TR2")));
    // One missing function moves the whole set from TR to TR2, where the name "Default" fills the
    // gap at index 1. The old TR has to go, or the dictionary would give two answers.
    four[1] = nullptr;
    writer->SetTransfers(four);
    EXPECT_FALSE(dict.Has(GName("TR")));
    GAArray array;
    dict.GetArray(array, GName("TR2"));
    ASSERT_EQ(array.GetCount(), 4);
    EXPECT_EQ(GOEGSTestNames(array)[1], "Default");
    GAObject first;
    array.Get(first, 0);
    EXPECT_TRUE(first.IsSameObject(f1->GetObject()));
    // Three entries change nothing.
    four.RemoveAt(3);
    writer->SetTransfers(four);
    EXPECT_TRUE(dict.Has(GName("TR2")));
    // A single missing function follows the same rule: TR2 becomes the name "Default" and there is
    // no TR.
    writer->SetTransfer(nullptr);
    EXPECT_FALSE(dict.Has(GName("TR")));
    EXPECT_EQ(GOEGSTestName(dict, "TR2"), "Default");
}

TEST_F(GOExtGStateTest, WritersPutTheirEntries) {
    GADict dict = Fresh();
    GOExtGStateResource* writer = Writer(dict);
    // Without an SM entry the resource reads 0, while a graphics state marks a smoothness that was
    // never set with -1.
    EXPECT_DOUBLE_EQ(writer->GetSmoothness(), 0.0);
    writer->SetSmoothness(0.01);
    EXPECT_DOUBLE_EQ(writer->GetSmoothness(), 0.01);
    // 2 writes a true SA, the unknown value 7 leaves the entry in place, and 1 removes it.
    writer->SetStrokeAdjustment(2);
    GABool sa;
    dict.GetBool(sa, GName("SA"));
    EXPECT_TRUE(sa.GetValue());
    writer->SetStrokeAdjustment(7);
    EXPECT_TRUE(dict.Has(GName("SA")));
    writer->SetStrokeAdjustment(1);
    EXPECT_FALSE(dict.Has(GName("SA")));
    // No function is written as the name "Default" under BG2, and the plain BG entry stays absent.
    writer->SetBlackGeneration(nullptr);
    EXPECT_EQ(GOEGSTestName(dict, "BG2"), "Default");
    EXPECT_FALSE(dict.Has(GName("BG")));
    writer->SetDeviceHalftone();
    EXPECT_EQ(GOEGSTestName(dict, "HT"), "Default");
    // An invalid object removes the entry, whereas the device halftone is written out as the name
    // "Default".
    writer->SetHalftone(GAObject());
    EXPECT_FALSE(dict.Has(GName("HT")));
    writer->SetHalftone(Name("Default"));
    EXPECT_EQ(GOEGSTestName(dict, "HT"), "Default");
    // "No mask" has two forms here: SetSoftMaskNone writes the name None, which switches a mask
    // off, and a null mask removes the entry, which says nothing about masks.
    writer->SetSoftMaskNone();
    EXPECT_EQ(GOEGSTestName(dict, "SMask"), "None");
    writer->SetSoftMask(nullptr);
    EXPECT_FALSE(dict.Has(GName("SMask")));
    writer->SetHalftonePhase(5, -6);
    GAArray phase;
    dict.GetArray(phase, GName("HTP"));
    GANumber y;
    phase.GetNumber(y, 1);
    EXPECT_EQ(y.GetLong(), -6);
    // Applying what was written keeps the stroke adjustment of the state.
    GOGraphicsState state(GOGraphicsState::GetDefault());
    // The state gets a value other than 2 beforehand, so an SA entry left over from the calls
    // above would show.
    state.SetStrokeAdjustment(0);
    writer->ApplyTo(state);
    EXPECT_EQ(state.GetStrokeAdjustment(), 0);
}

TEST_F(GOExtGStateTest, TheResourceManagerMakesExtGStates) {
    GADict resources = Dict({{"ExtGState", Dict({{"GS1", Dict({{"ca", Num(0.5)}}, kGAIndirect)}})}});
    GOResourceManager manager(resources);
    GOResource* found = manager.GetExtGState(GBuffer("GS1"));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->GetTypeSet().Intersects(GOTypeSet(GOExtGStateResource::kKind)));
    // The new resource's dictionary already carries its Type entry, before any setter is called.
    GOResource* made = manager.NewExtGState();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GOEGSTestName(GADict(made->GetObject()), "Type"), "ExtGState");
}

// --- Transparency state --------------------------------------------------

TEST_F(GOExtGStateTest, ANewTransparencyStateHasTheDefaults) {
    GOTransparencyState state;
    EXPECT_EQ(state.GetBlendMode(), GBuffer("Compatible"));
    EXPECT_DOUBLE_EQ(state.GetFillAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(state.GetStrokeAlpha(), 1.0);
    // A smoothness of -1 and an empty rendering intent mean that nothing was set; code that writes
    // a state out has to test for them.
    EXPECT_DOUBLE_EQ(state.GetSmoothness(), -1.0);
    EXPECT_TRUE(state.GetTextKnockout());
    EXPECT_EQ(state.GetSoftMask(), nullptr);
    EXPECT_EQ(state.GetHalftone().GetType(), kGANull);
    EXPECT_TRUE(state.GetRenderingIntent().IsEmpty());
}

TEST_F(GOExtGStateTest, TransparencyStateSettersKeepTheirCounts) {
    GOTransparencyState state;
    GSharedObject<GOFunction> f(Function(Ramp()));
    GTable<GOFunction*> four;
    // The same function four times is enough, as only the number of entries is checked.
    for (int i = 0; i < 4; ++i) four.Append(f.Get());
    state.SetTransfers(four);
    GTable<GOFunction*> out;
    state.GetTransfers(out);
    EXPECT_EQ(out.Count(), 4);
    state.SetTransfer(f.Get());
    state.GetTransfers(out);
    EXPECT_EQ(out.Count(), 1);
    GTable<GOFunction*> three;
    for (int i = 0; i < 3; ++i) three.Append(f.Get());
    // The state accepts none, one or four transfers. Setting three after four is ignored, so the
    // count stays 4 and does not become 3 or 0.
    state.SetTransfers(four);
    state.SetTransfers(three);
    state.GetTransfers(out);
    EXPECT_EQ(out.Count(), 4);
    state.SetTransfers(GTable<GOFunction*>());
    state.GetTransfers(out);
    EXPECT_EQ(out.Count(), 0);

    GTable<GBuffer> modes;
    modes.Append(GBuffer("Multiply"));
    modes.Append(GBuffer("Screen"));
    state.SetBlendModes(modes);
    // With several modes set, the single getter gives the first of them.
    EXPECT_EQ(state.GetBlendMode(), GBuffer("Multiply"));
    GTable<GBuffer> read;
    state.GetBlendModes(read);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[1], GBuffer("Screen"));

    state.SetHalftone(Name("Default"));
    EXPECT_EQ(state.GetHalftone().GetType(), kGAName);
    // A halftone that is the name "Default" and one that is null both count as the device's own.
    // An invalid object passed to the setter is stored as null.
    EXPECT_TRUE(GOTransparencyState::IsDeviceHalftone(state.GetHalftone()));
    state.SetHalftone(GAObject());
    EXPECT_EQ(state.GetHalftone().GetType(), kGANull);
    EXPECT_TRUE(GOTransparencyState::IsDeviceHalftone(state.GetHalftone()));
    GSharedObject<GOSoftMaskDict> mask(new GOSoftMaskDict(Dict({{"S", Name("Alpha")}})));
    state.ClearSoftMask();
    EXPECT_TRUE(state.IsSoftMaskNone());
    // Setting a mask cancels the earlier None. The matrix given with it is kept beside the mask,
    // here a scale of 2.
    state.SetSoftMask(mask.Get(), GMatrixBase<double>(2, 0, 0, 2, 0, 0));
    EXPECT_FALSE(state.IsSoftMaskNone());
    EXPECT_DOUBLE_EQ(state.GetSoftMaskMatrix().a, 2);
}

TEST_F(GOExtGStateTest, TheNameTablesRefuseNamesPastTheirLimitInsteadOfWrapping) {
    GOTransparencyState state;
    // The name table is static and shared with the tests that ran before, so the limit is set
    // relative to its present size. It leaves room for exactly two new names.
    const int32_t count = GOTransparencyState::GetBlendModeNameCount();
    const int32_t previous = GOTransparencyState::SetNameLimit(count + 2);
    state.SetBlendMode(GBuffer("LimitTestA"));
    state.SetBlendMode(GBuffer("LimitTestB"));
    // The third new name finds the table full and is refused, and the state keeps the mode it had
    // before the call.
    EXPECT_EQ(gocolortest::ThrownId([&] { state.SetBlendMode(GBuffer("LimitTestC")); }),
              GOTransparencyState::kTooManyNamesMessage);
    EXPECT_EQ(state.GetBlendMode(), GBuffer("LimitTestB"));
    // Names already known still resolve.
    state.SetBlendMode(GBuffer("LimitTestA"));
    EXPECT_EQ(state.GetBlendMode(), GBuffer("LimitTestA"));
    // Through an ExtGState the refusal is the ExtGState's failure.
    GOGraphicsState graphics(GOGraphicsState::GetDefault());
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  GOExtGStateResource::FromDict(Dict({{"BM", Name("LimitTestD")}}, kGAIndirect))->ApplyTo(graphics);
              }),
              GOExtGStateResource::kInvalidMessage);
    // The limit outlives the state objects, so it has to be put back or later tests could not add
    // names. SetNameLimit returns the value it replaces, which the next line uses to check the
    // restored limit.
    GOTransparencyState::SetNameLimit(previous);
    EXPECT_EQ(GOTransparencyState::SetNameLimit(previous), previous);
}

TEST_F(GOExtGStateTest, ACopyIntoAnotherDocumentCopiesTheSoftMaskAndFunctions) {
    GADict maskDict = Dict({{"S", Name("Alpha")}, {"G", FormStream("0 g")}}, kGAIndirect);
    GOTransparencyState state;
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(maskDict));
    state.SetSoftMask(mask.Get(), GMatrixBase<double>());
    GSharedObject<GOFunction> f(Function(Ramp()));
    state.SetBlackGeneration(f.Get());
    // The copy goes into a second document. Mask and function must then belong to that document,
    // because an object of one file cannot be referred to from another.
    gocolortest::DeepResourceStrategy deep(fOther);
    GSharedObject<GOTransparencyState> copy(state.Clone(deep));
    ASSERT_NE(copy->GetSoftMask(), nullptr);
    EXPECT_NE(copy->GetSoftMask(), mask.Get());
    EXPECT_EQ(copy->GetSoftMask()->GetDict().GetDoc().GetObjectImp(), fOther.GetObjectImp());
    EXPECT_TRUE(copy->GetSoftMask()->IsAlpha());
    ASSERT_NE(copy->GetBlackGeneration(), nullptr);
    EXPECT_EQ(copy->GetBlackGeneration()->GetObject().GetDoc().GetObjectImp(), fOther.GetObjectImp());
    // A copy inside the document shares them.
    GOCloneStrategyShallow shallow;
    GSharedObject<GOTransparencyState> same(state.Clone(shallow));
    EXPECT_EQ(same->GetSoftMask(), mask.Get());
    EXPECT_EQ(same->GetBlackGeneration(), f.Get());
}

// --- Soft masks ----------------------------------------------------------

TEST_F(GOExtGStateTest, SoftMaskEntries) {
    GADict dict = Dict({{"S", Name("Alpha")}, {"BC", Numbers({0.5, 1})}, {"TR", Name("Identity")}}, kGAIndirect);
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(dict));
    // While the first handle is alive, asking again for the same dictionary gives the same mask
    // object and not a second one over the same data.
    EXPECT_EQ(GOSoftMaskDict::FromDict(dict), mask.Get());
    EXPECT_TRUE(mask->IsAlpha());
    // The setter writes into the dictionary at once, and the getter follows it.
    mask->SetSubtype(false);
    EXPECT_EQ(GOEGSTestName(dict, "S"), "Luminosity");
    EXPECT_FALSE(mask->IsAlpha());
    GTable<double> backdrop;
    mask->GetBackdrop(backdrop);
    ASSERT_EQ(backdrop.Count(), 2);
    EXPECT_DOUBLE_EQ(backdrop[0], 0.5);
    // An empty backdrop removes the BC entry, just as a null transfer removes TR further down.
    mask->SetBackdrop(GTable<double>());
    EXPECT_FALSE(dict.Has(GName("BC")));
    ASSERT_NE(mask->GetTransfer(), nullptr);
    EXPECT_EQ(mask->GetTransfer()->GetFunctionType(), GOFunction::kIdentityFunction);
    mask->SetTransfer(nullptr);
    EXPECT_FALSE(dict.Has(GName("TR")));
}

TEST_F(GOExtGStateTest, ASoftMaskContentHoldsAFormOnlyForAFormGroup) {
    GADict image = Dict({{"Type", Name("XObject")}, {"Subtype", Name("Image")}});
    GTable<GAFilter> none;
    GAStream imageStream(fDoc, image, GBuffer(), none, 0);
    // The group is an image and not a form. The mask still gives a content, empty but counted as
    // loaded, so callers need no null check for this case.
    GSharedObject<GOSoftMaskDict> plain(GOSoftMaskDict::FromDict(Dict({{"G", imageStream}}, kGAIndirect)));
    ASSERT_NE(plain->GetContent(), nullptr);
    EXPECT_EQ(plain->GetContent()->GetCount(), 0);
    EXPECT_TRUE(plain->GetContent()->IsLoaded());

    GAStream form = FormStream("0 0 m");
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(Dict({{"G", form}}, kGAIndirect)));
    GOContent* content = mask->GetContent();
    ASSERT_EQ(content->GetCount(), 1);
    EXPECT_TRUE(content->GetTypeSet().Intersects(GOTypeSet(GOSoftMaskContent::kKind)));
    GOContentObject* child = content->GetAt(0);
    ASSERT_TRUE(child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind)));
    EXPECT_TRUE(static_cast<GOForm*>(child)->GetResource()->GetObject().IsSameObject(form));
    // Building the content from the group must not count as a change to it.
    EXPECT_FALSE(content->IsModified());
    // A new group discards the content.
    const GAStream other = FormStream("1 g");
    mask->SetGroup(GOXObjectResource::FromStream(other));
    // The pointer is fetched again because the content from before SetGroup is not to be used any
    // more.
    content = mask->GetContent();
    ASSERT_EQ(content->GetCount(), 1);
    EXPECT_TRUE(static_cast<GOForm*>(content->GetAt(0))->GetResource()->GetObject().IsSameObject(other));
}

TEST_F(GOExtGStateTest, ASoftMaskCapturesTheStateWithoutMatrixClipOrTransparency) {
    GOGraphicsState state(GOGraphicsState::GetDefault());
    // Matrix, line width and alpha all get values unlike the defaults, so it can be seen which of
    // them the mask takes over.
    state.SetMatrix(GMatrixBase<double>(3, 0, 0, 3, 1, 1));
    state.SetLineWidth(7);
    state.SetFillAlpha(0.5);
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(Dict({{"S", Name("Alpha")}}, kGAIndirect)));
    // Without a matrix argument the state's current one is recorded for the mask, hence the 3. The
    // state captured in the mask starts from the identity instead, keeps the line width and has
    // its transparency back at the defaults.
    state.SetSoftMask(mask.Get());
    EXPECT_DOUBLE_EQ(state.GetSoftMaskMatrix().a, 3);
    const GOGraphicsState& captured = mask->GetGraphicsState();
    EXPECT_DOUBLE_EQ(captured.GetLineWidth(), 7);
    EXPECT_DOUBLE_EQ(captured.GetMatrix().a, 1);
    EXPECT_EQ(captured.GetClip(), nullptr);
    EXPECT_DOUBLE_EQ(captured.GetFillAlpha(), 1.0);
    EXPECT_EQ(captured.GetSoftMask(), nullptr);
}

TEST_F(GOExtGStateTest, ASoftMaskWhoseDrawingPaintsUnderItselfIsWalkedOnce) {
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(Dict({{"G", FormStream("0 g")}}, kGAIndirect)));
    GOContent* content = mask->GetContent();
    // The mask's drawing holds an element painted under the same mask.
    GOEGSTestElement* inner = new GOEGSTestElement();
    // This closes the loop: walking the mask reaches this element, whose own mask is the one being
    // walked.
    inner->SetSoftMask(mask.Get());
    content->Append(inner);
    GOEGSTestElement outer;
    outer.SetSoftMask(mask.Get());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        GOEGSTestVisitor visitor;
        // The second pass forgets visited masks after each one, so only the
        // content's own guard ends the nesting.
        if (pass == 1) {
            struct Forgetful : public GOProcessingStrategyDefault {
                // Enters the mask's content on each call and remembers nothing, unlike the
                // strategy used in the first pass.
                void ProcessSoftMask(GOSoftMaskDict* m, GOVisitor& v) override {
                    if (GOContent* c = m->GetContent()) c->Accept(v);
                }
            };
            Forgetful forgetful;
            forgetful.AddTypes(GOTypeSet(GOSoftMaskContent::kKind));
            struct Visitor : public omtest::TraceVisitor {
                GOProcessingStrategy* strategy;
                GOProcessingStrategy* GetProcessingStrategy() override { return strategy; }
            } v;
            v.strategy = &forgetful;
            // The depth is taken before the walk and compared after it, so a level left on the
            // stack when the nesting is cut short would be noticed.
            const int32_t depth = GOContext::ContentStack().Count();
            outer.Accept(v);
            // A second "BeginContent" would mean the mask was entered again from inside its own
            // drawing.
            EXPECT_EQ(std::count(v.log.begin(), v.log.end(), "BeginContent"), 1);
            EXPECT_EQ(GOContext::ContentStack().Count(), depth);
            continue;
        }
        outer.Accept(visitor);
        EXPECT_EQ(std::count(visitor.log.begin(), visitor.log.end(), "BeginContent"), 1);
    }
}

TEST_F(GOExtGStateTest, AChangeInsideTheMaskReachesTheContentThatUsesIt) {
    GSharedObject<GOSoftMaskDict> mask(GOSoftMaskDict::FromDict(Dict({{"G", FormStream("0 g")}}, kGAIndirect)));
    GOContent* maskContent = mask->GetContent();
    GOSoftMaskContent page;  // stands for the page that uses the mask
    {
        // The scopes put the page on the context first and the mask's content inside it, as during
        // a walk. MarkModified needs this nesting to reach the page; the mask itself holds no link
        // to it here.
        GOContextScope pageScope(static_cast<GOContent*>(&page));
        GOContextScope maskScope(maskContent);
        maskContent->MarkModified();
    }
    EXPECT_TRUE(maskContent->IsModified());
    EXPECT_TRUE(page.IsModified());
}

// --- Halftones -----------------------------------------------------------

TEST_F(GOExtGStateTest, HalftonesReadTheirDictionaries) {
    // The type is given as 1.7 and must be read as 1, so the fraction is cut off and not rounded
    // to 2.
    GADict type1 = Dict({{"Type", Name("Halftone")}, {"HalftoneType", Num(1.7)}, {"Frequency", Num(60)},
                         {"Angle", Num(45)}, {"SpotFunction", Name("Round")}, {"TransferFunction", Name("Identity")}},
                        kGAIndirect);
    GSharedObject<GOHalftone> screen(GOHalftone::FromObject(type1));
    EXPECT_EQ(GOHalftone::FromObject(type1), screen.Get());
    EXPECT_EQ(screen->GetHalftoneType(), 1);
    EXPECT_TRUE(screen->GetHalftoneName().IsEmpty());
    ASSERT_NE(screen->GetTransferFunction(), nullptr);
    EXPECT_EQ(screen->GetTransferFunction()->GetFunctionType(), GOFunction::kIdentityFunction);
    GTable<GBuffer> names;
    screen->GetComponentNames(names);
    // For a simple halftone the names are its own keys apart from Type and HalftoneType:
    // Frequency, Angle, SpotFunction and TransferFunction make four.
    EXPECT_EQ(names.Count(), 4);
    EXPECT_EQ(GOEGSTestTexts(names), GOEGSTestKeysBut(type1, {"Type", "HalftoneType"}));

    GADict cyan = Dict({{"HalftoneType", Num(1)}, {"Frequency", Num(80)}});
    GADict type5 = Dict({{"Type", Name("Halftone")}, {"HalftoneType", Num(5)}, {"Cyan", cyan},
                         {"Magenta", Dict({{"HalftoneType", Num(1)}})}, {"Default", Dict({{"HalftoneType", Num(1)}})}},
                        kGAIndirect);
    GSharedObject<GOHalftone> composite(GOHalftone::FromObject(type5));
    // The same table is passed again and holds 3 names afterwards, not 7, so the call replaces
    // what was in it.
    composite->GetComponentNames(names);
    EXPECT_EQ(names.Count(), 3);
    EXPECT_EQ(GOEGSTestTexts(names), GOEGSTestKeysBut(type5, {"Type", "HalftoneType"}));
    GOHalftone* first = composite->GetComponent(GBuffer("Cyan"));
    ASSERT_NE(first, nullptr);
    // A component is made once and then kept, so the second request gives the same object. A name
    // without an entry raises an error and does not return null.
    EXPECT_EQ(composite->GetComponent(GBuffer("Cyan")), first);
    EXPECT_EQ(first->GetHalftoneType(), 1);
    EXPECT_ANY_THROW(composite->GetComponent(GBuffer("Yellow")));

    GADict thresholdDict = Dict({{"Type", Name("Halftone")}, {"HalftoneType", Num(6)}, {"Width", Num(2)},
                                 {"Height", Num(1)}, {"HalftoneName", Str("Fine")}});
    GTable<GAFilter> none;
    // Two threshold bytes match the width of 2 and height of 1; a halftone of this type is a
    // stream, and its entries are read from the stream's dictionary.
    GAStream threshold(fDoc, thresholdDict, GBuffer("\x10\x20", 2), none, 0);
    GSharedObject<GOHalftone> stream(GOHalftone::FromObject(threshold));
    EXPECT_EQ(stream->GetHalftoneType(), 6);
    EXPECT_EQ(stream->GetHalftoneName().Bytes(), GBuffer("Fine"));
    // The name "Default" stands for the device's own halftone, so no object is made for it and the
    // result is null.
    EXPECT_EQ(GOHalftone::FromObject(Name("Default")), nullptr);
}
