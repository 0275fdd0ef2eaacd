// Separation and DeviceN spaces over small files written here: colorant
// names and their editing, tint values, the way through the tint transform
// into the alternate space, the colorant functions and descriptions, and the
// factory's creation and builders of these spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GAName.h"
#include "GAStream.h"
#include "GANumber.h"
#include "GName.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GODeviceNSpace.h"
#include "GOFunctionTestSupport.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOSeparationSpace.h"
#include "GOTintValue.h"
#include "GOVDefault.h"
#include "GString.h"
#include "GSharedObject.h"
#include "GUTF8Encoding.h"

using gocolortest::ThrownId;

namespace {

// f(t) = (0, t, t, 0).
const char* const kSpecialTestRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>";

// A null value gives an empty list, so a comparison with expected numbers fails without a crash.
std::vector<double> SpecialTestComponents(const GOColorValue* value) {
    GTable<double> table;
    if (value) value->AppendComponents(table);
    return std::vector<double>(table.Data(), table.Data() + table.Count());
}

std::vector<std::string> SpecialTestNames(const GTable<GBuffer>& names) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < names.Count(); ++i)
        out.emplace_back(reinterpret_cast<const char*>(names[i].Data()), static_cast<size_t>(names[i].Length()));
    return out;
}

GTable<double> SpecialTestTable(std::initializer_list<double> values) {
    GTable<double> table;
    for (double v : values) table.Append(v);
    return table;
}

std::string SpecialTestText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// The name texts of a PDF array.
std::vector<std::string> SpecialTestArrayNames(const GAObject& object) {
    // An element that is no name yields an empty text in its place, so positions in the result
    // match those in the array. [/Separation /Gold /DeviceCMYK 2 0 R] gives four texts, the last
    // one empty.
    std::vector<std::string> out;
    if (object.GetType() != kGAArray) return out;
    const GAArray array(object);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        GBuffer text;
        if (element.GetType() == kGAName) GAName(element).GetString(text);
        out.emplace_back(reinterpret_cast<const char*>(text.Data()), static_cast<size_t>(text.Length()));
    }
    return out;
}

std::vector<std::string> SpecialTestKeys(const GAObject& object) {
    std::vector<std::string> out;
    if (object.GetType() != kGADict) return out;
    const GADict dict(object);
    // Finds only the keys listed here, and returns them in this order rather than in the
    // dictionary's. A test that uses another key must add it to the list.
    for (const char* key : {"Spot1", "Spot2", "Gold", "Cyan", "Magenta", "Yellow", "Black", "C", "M", "Y", "K"})
        if (dict.Has(GName(key))) out.emplace_back(key);
    return out;
}

GAObject SpecialTestGet(const GAObject& dict, const char* key) {
    GAObject value;
    GADict(dict).Get(value, GName(key));
    return value;
}

GDict<GBuffer, GBuffer> SpecialTestMap(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    GDict<GBuffer, GBuffer> map;
    for (const auto& pair : pairs) map.Set(GBuffer(pair.first), GBuffer(pair.second));
    return map;
}

class GOSpecialColorSpaceTest : public gofntest::FunctionTest {
protected:
    // The space of object `number` of the document last opened.
    GOColorSpaceResource* Space(int number) {
        return GOObjectFactory::GetInstance()->CreateColorSpace(Object(number), false);
    }
    GOSeparationSpace* Separation(int number) {
        GOColorSpaceResource* space = Space(number);
        // The type is checked here because the static cast below does not check it. The space is
        // borrowed from the factory, so tests do not delete it.
        EXPECT_TRUE(space && space->GetColorSpaceType() == GOColorSpaceResource::kSeparation);
        return static_cast<GOSeparationSpace*>(space);
    }
    GODeviceNSpace* DeviceN(int number) {
        GOColorSpaceResource* space = Space(number);
        EXPECT_TRUE(space && space->GetColorSpaceType() == GOColorSpaceResource::kDeviceN);
        return static_cast<GODeviceNSpace*>(space);
    }
    // The final colour of the components in the space (type and numbers;
    // type 0 when there is none).
    std::pair<int32_t, std::vector<double>> Final(GOColorSpaceResource* space, std::vector<double> components) {
        GTable<double> table;
        for (double c : components) table.Append(c);
        // The numbers go to ToFinalColor as they are, without ConvertValue, so that a test can
        // pass a count that does not fit the space.
        GOColorNValue value(table);
        GOColorSpec* final = static_cast<GOUniformColorSpace*>(space)->ToFinalColor(value);
        std::pair<int32_t, std::vector<double>> out(0, {});
        if (final) {
            // -1 stands for a colour without a space, which keeps it apart from 0, where there is
            // no colour at all.
            out.first = final->GetColorSpace() ? final->GetColorSpace()->GetColorSpaceType() : -1;
            out.second = SpecialTestComponents(final->GetValue());
        }
        delete final;
        return out;
    }
};

TEST_F(GOSpecialColorSpaceTest, ASpotRedSeparationAtHalfTintResolvesToCMYK) {
    Open({{1, "[/Separation /Spot#20Red /DeviceCMYK 2 0 R]"}, {2, kSpecialTestRamp}});
    GOSeparationSpace* space = Separation(1);
    // The function runs linearly from C0 to C1, so 0.5 gives 0 + 0.5 * (1 - 0) = 0.5 for magenta
    // and yellow and 0 for the others. These numbers are exact in binary, which is why equality
    // can be tested.
    GOTintValue half(0.5);
    GOColorSpec* final = space->ToFinalColor(half);
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    ASSERT_NE(final->GetValue(), nullptr);
    EXPECT_EQ(final->GetValue()->GetKind(), GOColorValue::kCMYK);
    EXPECT_EQ(SpecialTestComponents(final->GetValue()), (std::vector<double>{0, 0.5, 0.5, 0}));
    delete final;

    GBuffer name;
    space->GetColorantName(name);
    // The #20 in the file's name is an escaped space; the colorant name holds the decoded byte.
    EXPECT_EQ(name, GBuffer("Spot Red"));
    GBuffer family;
    space->GetFamilyName(family);
    EXPECT_EQ(family, GBuffer("Separation"));
    EXPECT_EQ(space->GetFinalSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // The base space of a Separation is the space itself, while its final space is where the
    // alternates end.
    EXPECT_EQ(space->GetBaseSpace(), space);
    EXPECT_TRUE(space->IsUniform());
    EXPECT_EQ(space->GetComponentCount(), 1);
    for (int32_t kind : {72, 70, 58, 32, 31}) EXPECT_TRUE(space->GetTypeSet().Intersects(GOTypeSet(kind))) << kind;

    // The alternate colour is the tint transform's output before resolving.
    GOColorSpec* alternate = space->GetAlternateColor(half);
    ASSERT_NE(alternate, nullptr);
    // The same space object is expected, not merely one of the same type.
    EXPECT_EQ(alternate->GetColorSpace(), space->GetAlternateSpace());
    EXPECT_EQ(SpecialTestComponents(alternate->GetValue()), (std::vector<double>{0, 0.5, 0.5, 0}));
    delete alternate;
}

TEST_F(GOSpecialColorSpaceTest, SeparationTintsClampConvertAndDefault) {
    Open({{1, "[/Separation /Gold /DeviceCMYK 2 0 R]"}, {2, kSpecialTestRamp}});
    GOSeparationSpace* space = Separation(1);
    // Out-of-range tints go to the nearer end. NaN compares false with both ends, so a plain pair
    // of comparisons would let it through; it must come out as 0.
    const struct {
        double in, out;
    } rows[] = {{-0.2, 0}, {0.4, 0.4}, {1.7, 1}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& row : rows) {
        GOTintValue tint(row.in);
        space->ClampValue(tint);
        EXPECT_EQ(tint.GetTint(), row.out) << row.in;
    }
    // The default of the space is full tint, 1, whereas a GOTintValue made without an argument
    // starts at 0. The two must not be confused.
    GOColorValue* byDefault = space->CreateDefaultValue();
    EXPECT_EQ(SpecialTestComponents(byDefault), (std::vector<double>{1.0}));
    delete byDefault;
    EXPECT_EQ(GOTintValue().GetTint(), 0.0);

    // A CMYK value fits no separation: it is deleted (the sanitizer watches).
    EXPECT_EQ(space->ConvertValue(new GOCMYKValue(0, 1, 0, 0)), nullptr);
    // A general value with one component fits and is turned into the tint kind, which the caller
    // then owns.
    GOColorValue* one = space->ConvertValue(new GOColorNValue(SpecialTestTable({0.25})));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->GetKind(), GOColorValue::kTint);
    EXPECT_EQ(SpecialTestComponents(one), (std::vector<double>{0.25}));
    delete one;
    // The 2 is a number of components, not a tint. Two components do not fit the single colorant,
    // so the result is null.
    EXPECT_EQ(space->ConvertValue(new GOColorNValue(2)), nullptr);
    GTable<GORange> ranges;
    EXPECT_EQ(space->GetRanges(ranges), 1);
    EXPECT_EQ(ranges[0].min, 0.0);
    EXPECT_EQ(ranges[0].max, 1.0);
}

TEST_F(GOSpecialColorSpaceTest, SeparationColorantNamesAreSetAndRenamedOneAtATime) {
    Open({{1, "[/Separation /Cyan /DeviceCMYK 3 0 R]"}, {2, "[/Separation /Magenta /DeviceCMYK 3 0 R]"},
          {3, kSpecialTestRamp}});
    GOSeparationSpace* cyan = Separation(1);
    GOSeparationSpace* magenta = Separation(2);
    GTable<GBuffer> two;
    two.Append(GBuffer("A"));
    two.Append(GBuffer("B"));
    // A Separation has exactly one colorant, so two names are refused. The check must come before
    // anything is written: the name read afterwards is still Cyan.
    EXPECT_EQ(ThrownId([&] { cyan->SetColorantNames(two); }), 1112012);
    GTable<GBuffer> names;
    cyan->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Cyan"}));

    const GDict<GBuffer, GBuffer> map = SpecialTestMap({{"Cyan", "Process Cyan"}});
    // The result tells whether a name was changed. The same map leaves the Magenta space as it was
    // and returns false.
    EXPECT_TRUE(cyan->RenameColorants(map));
    EXPECT_FALSE(magenta->RenameColorants(map));
    cyan->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Process Cyan"}));
    magenta->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Magenta"}));
    // For a Separation a matching name leads to the space itself. Names are compared with regard
    // to case, so "process Cyan" finds nothing.
    EXPECT_EQ(cyan->FindColorant(GBuffer("Process Cyan")), cyan);
    EXPECT_EQ(cyan->FindColorant(GBuffer("process Cyan")), nullptr);
}

TEST_F(GOSpecialColorSpaceTest, AFourElementDeviceNHasNoAttributes) {
    Open({{1, "[/DeviceN [/Spot1 /Spot2] /DeviceCMYK 2 0 R]"},
          {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>"},
          {3, "[/DeviceN [/Spot1 /Spot2 /Spot3] /DeviceCMYK 2 0 R]"},
          // An NChannel subtype counts only on an array of exactly five.
          {4, "[/DeviceN [/A] /DeviceCMYK 2 0 R << /Subtype /NChannel >> /Extra]"}});
    GODeviceNSpace* two = DeviceN(1);
    EXPECT_FALSE(two->IsNChannel());
    // With four elements there is no attributes dictionary, so each of its entries reads as null
    // instead of raising an error, and there are no stored separations for FindColorant to search.
    EXPECT_EQ(two->GetColorants().GetType(), kGANull);
    EXPECT_EQ(two->GetProcess().GetType(), kGANull);
    EXPECT_EQ(two->GetMixingHints().GetType(), kGANull);
    EXPECT_EQ(two->FindColorant(GBuffer("Spot1")), nullptr);
    EXPECT_EQ(two->GetComponentCount(), 2);
    GOColorValue* byDefault = two->CreateDefaultValue();
    EXPECT_EQ(SpecialTestComponents(byDefault), (std::vector<double>{1, 1}));
    delete byDefault;
    // What decides is the number of components and not the kind of value: three RGB numbers do not
    // fit two colorants, but they fit the three of object 3 and become its tints unchanged.
    EXPECT_EQ(two->ConvertValue(new GORGBValue(0.1, 0.2, 0.3)), nullptr);
    GOColorValue* three = DeviceN(3)->ConvertValue(new GORGBValue(0.1, 0.2, 0.3));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetKind(), GOColorValue::kColorN);
    EXPECT_EQ(SpecialTestComponents(three), (std::vector<double>{0.1, 0.2, 0.3}));
    delete three;
    // Object 4 has six elements, so its NChannel dictionary at index 4 does not count.
    EXPECT_FALSE(DeviceN(4)->IsNChannel());
    // Setting the subtype must not create attributes where there are none; the array still has
    // four elements.
    two->MakeDeviceNSubtype();
    EXPECT_EQ(GAArray(Object(1)).GetCount(), 4);
}

TEST_F(GOSpecialColorSpaceTest, DeviceNClampsOnlyTheComponentsAValueHas) {
    Open({{1, "[/DeviceN [/A /B /C] /DeviceCMYK 2 0 R]"}, {2, kSpecialTestRamp}});
    GODeviceNSpace* space = DeviceN(1);
    const struct {
        std::vector<double> in, out;
    } rows[] = {
        {{-1, 0.5, 2}, {0, 0.5, 1}},
        {{1.5}, {1}},                   // fewer than the space: only its own
        {{2, -2, 0.5, 7}, {1, 0, 0.5, 7}},  // more: the rest as they were
    };
    // Clamping goes by the smaller of the two counts. For (2, -2, 0.5, 7) in a space of three, the
    // first three become (1, 0, 0.5) and the 7 is kept, while a single 1.5 becomes 1 and nothing
    // is added.
    for (const auto& row : rows) {
        GTable<double> table;
        for (double c : row.in) table.Append(c);
        GOColorNValue value(table);
        space->ClampValue(value);
        EXPECT_EQ(SpecialTestComponents(&value), row.out);
    }
    // Values of another count neither convert nor resolve.
    EXPECT_EQ(space->ConvertValue(new GOColorNValue(2)), nullptr);
    // One component for three colorants gives no final colour, which the helper reports as type 0.
    EXPECT_EQ(Final(space, {0.5}).first, 0);
}

TEST_F(GOSpecialColorSpaceTest, ADeviceNSpotAtHalfTintResolvesToCMYK) {
    Open({{1, "[/DeviceN [/Spot] /DeviceCMYK 2 0 R]"}, {2, kSpecialTestRamp}});
    // With one colorant a DeviceN space resolves just as a Separation does: the ramp at 0.5 gives
    // (0, 0.5, 0.5, 0).
    const auto final = Final(DeviceN(1), {0.5});
    EXPECT_EQ(final.first, GOColorSpaceResource::kDeviceCMYK);
    EXPECT_EQ(final.second, (std::vector<double>{0, 0.5, 0.5, 0}));
}

TEST_F(GOSpecialColorSpaceTest, RenamingExchangesNamesEverywhereButTheProcessComponents) {
    Open({{1, "[/DeviceN [/Spot1 /Spot2] /DeviceCMYK 2 0 R 3 0 R]"},
          {2, kSpecialTestRamp},
          {3, "<< /Subtype /NChannel /Colorants << /Spot1 [/Separation /Spot1 /DeviceCMYK 2 0 R] "
              "/Spot2 [/Separation /Spot2 /DeviceCMYK 2 0 R] >> "
              "/Process << /ColorSpace /DeviceCMYK /Components [/Spot1 /Cyan] >> "
              "/MixingHints << /PrintingOrder [/Spot2 /Spot1] /Solidities << /Spot1 0.5 >> "
              "/DotGain << /Spot2 1 0 R >> >> >>"}});
    GODeviceNSpace* space = DeviceN(1);
    // Both names must be exchanged in one step. Done one after the other, [Spot1 Spot2] would
    // first become [Spot2 Spot2] and then [Spot1 Spot1], and the two colorants could no longer be
    // told apart.
    EXPECT_TRUE(space->RenameColorants(SpecialTestMap({{"Spot1", "Spot2"}, {"Spot2", "Spot1"}})));
    // The attributes are read from the document's object and not through the space, so the checks
    // below see what was written to the file's objects.
    const GAObject attributes = Object(3);
    GAObject renamed;
    GAArray(Object(1)).Get(renamed, 1);
    EXPECT_EQ(SpecialTestArrayNames(renamed), (std::vector<std::string>{"Spot2", "Spot1"}));
    const GAObject colorants = SpecialTestGet(attributes, "Colorants");
    // The keys changed places with the arrays under them, and each array
    // now names its new key.
    for (const char* key : {"Spot1", "Spot2"}) {
        const GAObject separation = SpecialTestGet(colorants, key);
        ASSERT_EQ(separation.GetType(), kGAArray);
        EXPECT_EQ(SpecialTestArrayNames(separation)[1], key);
    }
    const GAObject hints = SpecialTestGet(attributes, "MixingHints");
    EXPECT_EQ(SpecialTestArrayNames(SpecialTestGet(hints, "PrintingOrder")),
              (std::vector<std::string>{"Spot1", "Spot2"}));
    // In the mixing hints only the key moves: the solidity of Spot1 is now found under Spot2, and
    // the dot gain of Spot2 under Spot1.
    EXPECT_EQ(SpecialTestKeys(SpecialTestGet(hints, "Solidities")), (std::vector<std::string>{"Spot2"}));
    EXPECT_EQ(SpecialTestKeys(SpecialTestGet(hints, "DotGain")), (std::vector<std::string>{"Spot1"}));
    // The process components keep their names even where one equals a renamed colorant, so Spot1
    // stays here.
    EXPECT_EQ(SpecialTestArrayNames(SpecialTestGet(SpecialTestGet(attributes, "Process"), "Components")),
              (std::vector<std::string>{"Spot1", "Cyan"}));

    // Names that occur nowhere change nothing.
    EXPECT_FALSE(space->RenameColorants(SpecialTestMap({{"Gold", "Silver"}})));
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Spot2", "Spot1"}));
}

TEST_F(GOSpecialColorSpaceTest, SettingAColorantOnAFourElementDeviceNAddsIndirectAttributes) {
    Open({{1, "[/DeviceN [/Gold] /DeviceCMYK 2 0 R]"},
          {2, kSpecialTestRamp},
          {3, "[/Separation /Gold /DeviceCMYK 2 0 R]"},
          {4, "[/DeviceN [/Gold] /DeviceCMYK]"}});
    GODeviceNSpace* space = DeviceN(1);
    // The separation is stored under its own colorant name. The four-element array has to grow by
    // a fifth element first, and both the new attributes and their Colorants dictionary become
    // indirect objects.
    space->SetColorant(Separation(3));
    const GAArray array(Object(1));
    ASSERT_EQ(array.GetCount(), 5);
    GAObject attributes;
    array.Get(attributes, 4);
    EXPECT_TRUE(attributes.IsIndirect());
    const GAObject colorants = SpecialTestGet(attributes, "Colorants");
    EXPECT_TRUE(colorants.IsIndirect());
    const GAObject gold = SpecialTestGet(colorants, "Gold");
    ASSERT_EQ(gold.GetType(), kGAArray);
    // The last text is empty because the fourth element is the tint transform, which is no name.
    EXPECT_EQ(SpecialTestArrayNames(gold), (std::vector<std::string>{"Separation", "Gold", "DeviceCMYK", ""}));
    GOColorSpaceResource* found = space->FindColorant(GBuffer("Gold"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    space->RemoveColorant(GBuffer("Gold"));
    EXPECT_EQ(space->FindColorant(GBuffer("Gold")), nullptr);
    // A damaged array without a tint transform gets no attributes in its place.
    EXPECT_EQ(ThrownId([&] { DeviceN(4)->SetColorant(Separation(3)); }), 1112028);
    EXPECT_EQ(GAArray(Object(4)).GetCount(), 3);
}

TEST_F(GOSpecialColorSpaceTest, ReplacingColorantsRenamesAndStoresTheirSeparations) {
    Open({{1, "[/DeviceN [/Spot1 /Cyan] /DeviceCMYK 2 0 R]"},
          {2, kSpecialTestRamp},
          {3, "[/Separation /Gold /DeviceCMYK 2 0 R]"}});
    GODeviceNSpace* space = DeviceN(1);
    GDict<GBuffer, GSharedObject<GOSeparationSpace>> separations;
    // The key is the name to be replaced, and the new name comes from the separation itself: Spot1
    // becomes Gold. Cyan is not in the map and stays.
    separations.Set(GBuffer("Spot1"), GSharedObject<GOSeparationSpace>(Separation(3)));
    space->ReplaceColorants(separations);
    GTable<GBuffer> names;
    space->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Gold", "Cyan"}));
    // Replacing also stores the separation under the new name, although the array had no
    // attributes before.
    EXPECT_NE(space->FindColorant(GBuffer("Gold")), nullptr);
}

TEST_F(GOSpecialColorSpaceTest, NChannelProcessColorantsNormaliseOnlyOverCMYK) {
    // The common start of four arrays that differ only in their attributes: the first four
    // colorants have short process names, the fifth is a spot colour.
    const std::string names = "[/DeviceN [/C /M /Y /K /Spot] /DeviceCMYK 2 0 R ";
    Open({{1, names + "<< /Subtype /NChannel /Process << /ColorSpace /DeviceCMYK /Components [/C /M /Y /K] >> "
                      "/MixingHints << /PrintingOrder [/C /Spot] >> >>]"},
          {2, kSpecialTestRamp},
          {3, names + "<< /Subtype /NChannel /Process << /ColorSpace /DeviceRGB /Components [/C /M /Y] >> "
                      "/MixingHints << >> >>]"},
          {4, names + "<< /Subtype /NChannel /Process << /ColorSpace /DeviceCMYK "
                      "/Components [/Cyan /Magenta /Yellow /Black] >> >>]"},
          {5, names + "<< /Subtype /NChannel /Process << /ColorSpace [/ICCBased 6 0 R] >> >>]"},
          {6, gofntest::StreamBody("/N 4 /Alternate /DeviceRGB", "")}});
    GODeviceNSpace* cmyk = DeviceN(1);
    EXPECT_TRUE(cmyk->IsNChannel());
    // Object 1 has a CMYK process space with component names other than the standard ones, which
    // counts as non-standard. Object 4 uses the standard names and does not count. Object 5 has no
    // Components but an ICC-based space, and counts. Object 3 has an RGB process space and does
    // not.
    EXPECT_TRUE(cmyk->HasNonStandardProcess());
    EXPECT_FALSE(DeviceN(4)->HasNonStandardProcess());
    EXPECT_TRUE(DeviceN(5)->HasNonStandardProcess());
    EXPECT_FALSE(DeviceN(3)->HasNonStandardProcess());
    // In these cases 1 means that the space was changed, 0 that there was nothing left to do, and
    // -1 that the request was refused.
    EXPECT_EQ(cmyk->NormalizeProcessColorants(), 1);
    GTable<GBuffer> renamed;
    cmyk->GetColorantNames(renamed);
    // The order of the colorants must not change, since the inputs of the tint transform go by
    // position. The Process entry is gone afterwards, and the printing order follows the new
    // names, C becoming Cyan.
    EXPECT_EQ(SpecialTestNames(renamed), (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black", "Spot"}));
    EXPECT_EQ(cmyk->GetProcess().GetType(), kGANull);
    EXPECT_EQ(SpecialTestArrayNames(SpecialTestGet(cmyk->GetMixingHints(), "PrintingOrder")),
              (std::vector<std::string>{"Cyan", "Spot"}));
    EXPECT_EQ(cmyk->RemoveNChannelAttributes(), 1);
    EXPECT_FALSE(cmyk->IsNChannel());
    EXPECT_EQ(cmyk->GetMixingHints().GetType(), kGANull);
    EXPECT_EQ(cmyk->RemoveNChannelAttributes(), 0);

    GODeviceNSpace* rgb = DeviceN(3);
    // A refusal must leave the space as it was: the subtype, the process entry and the mixing
    // hints are all still there below.
    EXPECT_EQ(rgb->NormalizeProcessColorants(), -1);
    EXPECT_EQ(rgb->RemoveNChannelAttributes(), -1);
    EXPECT_TRUE(rgb->IsNChannel());
    EXPECT_NE(rgb->GetProcess().GetType(), kGANull);
    EXPECT_NE(rgb->GetMixingHints().GetType(), kGANull);
    // An ICC-based process space whose alternate is not CMYK is left alone.
    EXPECT_EQ(DeviceN(5)->NormalizeProcessColorants(), -1);
    // Unlike the removal above, this only rewrites the Subtype name, so it also works over an RGB
    // process space.
    rgb->MakeDeviceNSubtype();
    EXPECT_FALSE(rgb->IsNChannel());
    GAObject attributes;
    GAArray(Object(3)).Get(attributes, 4);
    const GAObject subtype = SpecialTestGet(attributes, "Subtype");
    ASSERT_EQ(subtype.GetType(), kGAName);
    EXPECT_TRUE(GAName(subtype).Equals("DeviceN"));
}

TEST_F(GOSpecialColorSpaceTest, AlternatesThatLeadBackEndWithoutAColour) {
    // Three kinds of circle: 1 is its own alternate, 2 and 3 are each other's, and 4 is a DeviceN
    // space over itself. In the first three the function gives one output for one colorant, so a
    // count that does not fit could not be what ends the search.
    Open({{1, "[/Separation /A 1 0 R 5 0 R]"},
          {2, "[/Separation /B 3 0 R 5 0 R]"},
          {3, "[/DeviceN [/C] 2 0 R 5 0 R]"},
          {4, "[/DeviceN [/D /E] 4 0 R 6 0 R]"},
          {5, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"},
          {6, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1 1] /N 1 >>"}});
    EXPECT_EQ(Final(Space(1), {0.5}).first, 0);
    EXPECT_EQ(Final(Space(2), {0.5}).first, 0);
    EXPECT_EQ(Final(Space(3), {0.5}).first, 0);
    EXPECT_EQ(Final(Space(4), {0.5, 0.5}).first, 0);
    // The question of grayness also looks at alternates, so it has to end on a circle too. A and B
    // are not black and no gray space is ever reached, hence false.
    EXPECT_FALSE(GOIsGrayColorSpace(Space(1)));
    EXPECT_FALSE(GOIsGrayColorSpace(Space(2)));
}

TEST_F(GOSpecialColorSpaceTest, UnreadableElementsRaiseTheirMessages) {
    Open({{1, "[/Separation /A [5] 2 0 R]"},
          {2, kSpecialTestRamp},
          {3, "[/Separation /A /DeviceCMYK]"},
          {4, "[/Separation 7 /DeviceCMYK 2 0 R]"},
          {5, "[/DeviceN /A /DeviceCMYK 2 0 R]"},
          {6, "[7 [/A] /DeviceCMYK 2 0 R]"},
          {7, "[/Separation /A /Unknown 2 0 R]"}});
    // The factory makes the space although its alternate is unreadable. The alternate is read on
    // request, so the error comes from GetAlternateSpace and not from creation.
    GOSeparationSpace* badAlternate = Separation(1);
    EXPECT_EQ(ThrownId([&] { badAlternate->GetAlternateSpace(); }), 1112024);
    // A missing transform is none, and so is the colour.
    GOSeparationSpace* noTransform = Separation(3);
    EXPECT_EQ(noTransform->GetTintTransform(), nullptr);
    EXPECT_EQ(Final(noTransform, {0.5}).first, 0);
    // A space over an object that is no array cannot read its elements.
    GSharedObject<GOSeparationSpace> overDict(new GOSeparationSpace(Object(2)));
    EXPECT_EQ(ThrownId([&] { overDict->GetTintTransform(); }), 1112013);
    EXPECT_EQ(ThrownId([&] { overDict->GetAlternateSpace(); }), 1112024);
    EXPECT_EQ(ThrownId([&] { overDict->SetColorantName(GBuffer("B")); }), 1112012);
    EXPECT_EQ(ThrownId([&] { overDict->SetTintTransform(GOObjectFactory::GetInstance()->CreateFunction(Object(2))); }),
              1112014);
    EXPECT_EQ(ThrownId([&] { overDict->SetAlternateSpace(GOObjectFactory::GetInstance()->GetDeviceGraySpace()); }),
              1112025);
    GBuffer family;
    EXPECT_EQ(ThrownId([&] { overDict->GetFamilyName(family); }), 1112000);
    GOSeparationSpace* noName = Separation(4);
    GBuffer name;
    // The number 7 stands where the name should be. Reading the name and writing it have errors of
    // their own, and renaming fails with the one for writing.
    EXPECT_EQ(ThrownId([&] { noName->GetColorantName(name); }), 1112011);
    EXPECT_EQ(ThrownId([&] { noName->RenameColorants(SpecialTestMap({{"A", "B"}})); }), 1112012);
    GODeviceNSpace* noNames = DeviceN(5);
    // The names are a single name instead of an array, so even the count of components cannot be
    // told.
    EXPECT_EQ(ThrownId([&] { noNames->GetComponentCount(); }), 1112009);
    GTable<GBuffer> names;
    EXPECT_EQ(ThrownId([&] { noNames->GetColorantNames(names); }), 1112011);
    EXPECT_EQ(ThrownId([&] { noNames->RenameColorants(SpecialTestMap({{"A", "B"}})); }), 1112012);
    // Without a family name in the first element the factory cannot choose a class, so here
    // creation itself throws.
    EXPECT_THROW(Space(6), GAException);
    // An alternate the factory knows nothing of is none, and so is the colour.
    EXPECT_EQ(Separation(7)->GetAlternateSpace(), nullptr);
    EXPECT_EQ(Final(Space(7), {0.5}).first, 0);
}

TEST_F(GOSpecialColorSpaceTest, AlternateAndTintTransformAreReplacedAndMadeAgain) {
    Open({{1, "[/Separation /A /DeviceCMYK 2 0 R]"},
          {2, kSpecialTestRamp},
          {3, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"}});
    GOSeparationSpace* space = Separation(1);
    // The alternate is fetched once before it is replaced, so the checks after the change would
    // notice an old space that was kept.
    EXPECT_EQ(space->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Both parts are exchanged because they must fit each other: the old ramp has four outputs,
    // while gray takes one.
    space->SetAlternateSpace(factory->GetDeviceGraySpace());
    space->SetTintTransform(factory->CreateFunction(Object(3)));
    EXPECT_EQ(space->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    // The new function runs from 1 down to 0, so 0.25 gives 1 + 0.25 * (0 - 1) = 0.75.
    const auto final = Final(space, {0.25});
    EXPECT_EQ(final.first, GOColorSpaceResource::kDeviceGray);
    EXPECT_EQ(final.second, (std::vector<double>{0.75}));
    GAObject stored;
    GAArray(Object(1)).Get(stored, 3);
    // The array holds a reference to the function's own object and not a copy of it.
    EXPECT_TRUE(stored.IsSameObject(Object(3)));
}

TEST_F(GOSpecialColorSpaceTest, ColorantFunctionsSortTheNames) {
    Open({{1, "[/DeviceN [/Cyan /Gold /None] /DeviceCMYK 9 0 R]"},
          {2, "[/DeviceN [/None /All] /DeviceCMYK 9 0 R]"},
          {3, "[/DeviceN [/None /Cyan] /DeviceCMYK 9 0 R]"},
          {4, "[/DeviceN [/Cyan /Magenta] /DeviceCMYK 9 0 R]"},
          {5, "[/Separation /black /DeviceCMYK 9 0 R]"},
          {9, kSpecialTestRamp}});
    // The kinds are bits joined together: Cyan sets the process bit, Gold the spot bit and None
    // the last one.
    EXPECT_EQ(GOGetColorantKinds(DeviceN(1)), kGOColorantProcess | kGOColorantSpot | kGOColorantNone);
    EXPECT_TRUE(GOHasSpotColorant(DeviceN(1)));
    // All and None are neither process nor spot colorants, so a space of just these two passes. A
    // single Cyan beside None is enough to make it fail.
    EXPECT_TRUE(GOHasNoProcessOrSpotColorant(DeviceN(2)));
    EXPECT_FALSE(GOHasNoProcessOrSpotColorant(DeviceN(3)));
    GTable<GBuffer> spots;
    EXPECT_TRUE(GOGetSpotColorantNames(DeviceN(1), spots));
    EXPECT_EQ(SpecialTestNames(spots), (std::vector<std::string>{"Gold"}));
    EXPECT_FALSE(GOGetSpotColorantNames(DeviceN(4), spots));
    // The table still held Gold from the call before, so an empty table shows that it is cleared
    // even when nothing is found.
    EXPECT_EQ(spots.Count(), 0);
    GTable<GBuffer> printing;
    GOGetPrintingColorantNames(DeviceN(1), printing);
    EXPECT_EQ(SpecialTestNames(printing), (std::vector<std::string>{"Cyan", "Gold"}));
    GTable<GBuffer> names;
    GTable<double> tints;
    GOColorNValue value(SpecialTestTable({0.1, 0.2, 0.3}));
    // None is dropped together with its tint, so 0.3 disappears and names and tints still
    // correspond by position.
    GOGetPrintingColorants(DeviceN(1), &value, names, tints);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Cyan", "Gold"}));
    EXPECT_EQ(std::vector<double>(tints.Data(), tints.Data() + tints.Count()), (std::vector<double>{0.1, 0.2}));
    // A short value gives 0 for the colorants it has no component for.
    GTable<GBuffer> shortNames;
    GTable<double> shortTints;
    GOColorNValue one(SpecialTestTable({0.7}));
    GOGetPrintingColorants(DeviceN(1), &one, shortNames, shortTints);
    EXPECT_EQ(std::vector<double>(shortTints.Data(), shortTints.Data() + shortTints.Count()),
              (std::vector<double>{0.7, 0.0}));
    // The process names are matched with regard to case: "black" is not Black and so counts as a
    // spot colour.
    EXPECT_TRUE(GOIsSpotSeparation(Separation(5)));
    EXPECT_FALSE(GOIsNChannelSpace(DeviceN(1)));
    EXPECT_FALSE(GOIsNChannelSpace(Separation(5)));
}

TEST_F(GOSpecialColorSpaceTest, DescriptionsNameTheKindOfColorant) {
    Open({{1, "[/Separation /All /DeviceCMYK 99 0 R]"},
          {2, "[/Separation /Magenta /DeviceCMYK 99 0 R]"},
          {3, "[/Separation /Spot#20Red /DeviceCMYK 99 0 R]"},
          {4, "[/Separation /None /DeviceCMYK 99 0 R]"},
          {5, "[/Separation /#FE#FF#00K#00#F6#00l#00n /DeviceCMYK 99 0 R]"},
          {7, "[/Separation <FEFF004B00F6006C006E> /DeviceCMYK 99 0 R]"},
          {6, "[/Separation /K#C3#B6ln /DeviceCMYK 99 0 R]"},
          {11, "[/DeviceN [/Cyan /All] /DeviceCMYK 99 0 R]"},
          {12, "[/DeviceN [/Cyan /None] /DeviceCMYK 99 0 R]"},
          {13, "[/DeviceN [/Cyan /Black] /DeviceCMYK 99 0 R]"},
          {14, "[/DeviceN [/Gold /Silver] /DeviceCMYK 99 0 R]"},
          {15, "[/DeviceN [] /DeviceCMYK 99 0 R]"},
          {16, "[/DeviceN [/Gold /Cyan] /DeviceCMYK 99 0 R << /Subtype /NChannel >>]"},
          {99, kSpecialTestRamp}});
    const struct {
        int number;
        const char* withName;
        const char* without;
    } separations[] = {
        {1, "Separation: All (Registration color)", "Separation (Registration color)"},
        {2, "Separation: Magenta (Process color)", "Separation (Process color)"},
        {3, "Separation: Spot Red (Spot color)", "Separation (Spot color)"},
        {4, "Separation: None (Non-printing)", "Separation (Non-printing)"},
        // The name's bytes are read as a PDF text string.
        {5, "Separation: K\xC3\xB6ln (Spot color)", "Separation (Spot color)"},
        {6, "Separation: K\xC3\x83\xC2\xB6ln (Spot color)", "Separation (Spot color)"},
    };
    // The same text object serves both calls, so the second must replace the first description and
    // not add to it. Names 5 and 6 differ in how their bytes are read: with the FE FF mark they
    // are UTF-16, giving the single letter ö, while without it C3 and B6 are two separate
    // characters.
    for (const auto& row : separations) {
        GString text;
        DescribeColorSpace(Space(row.number), text, true);
        EXPECT_EQ(SpecialTestText(text), row.withName) << row.number;
        DescribeColorSpace(Space(row.number), text, false);
        EXPECT_EQ(SpecialTestText(text), row.without) << row.number;
    }
    // A name can only be a name: the string of object 7 makes no colorant.
    GBuffer name;
    EXPECT_EQ(ThrownId([&] { Separation(7)->GetColorantName(name); }), 1112011);
    const struct {
        int number;
        const char* text;
    } deviceNs[] = {
        {11, "DeviceN"},
        {12, "DeviceN (Spot + process colors)"},
        {13, "DeviceN (Multiple process colors)"},
        {14, "DeviceN (Multiple spot colors)"},
        {15, "DeviceN (Non-printing)"},
        {16, "NChannel (Spot + process colors)"},
    };
    // The names of a DeviceN space do not appear even when they are asked for. A list with All
    // gets no addition in brackets, an empty list counts as non-printing, and the subtype in the
    // attributes changes the first word to NChannel.
    for (const auto& row : deviceNs) {
        GString text;
        DescribeColorSpace(Space(row.number), text, true);
        EXPECT_EQ(SpecialTestText(text), row.text) << row.number;
    }
    GString rgb;
    DescribeColorSpace(GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), rgb, true);
    EXPECT_EQ(SpecialTestText(rgb), "RGB");
}

TEST_F(GOSpecialColorSpaceTest, GraynessFollowsColorantsAndAlternates) {
    Open({{1, "[/DeviceN [/Black /None] /DeviceCMYK 9 0 R]"},
          {2, "[/DeviceN [/Black /Cyan] /DeviceCMYK 9 0 R]"},
          {3, "[/Separation /Spot /DeviceGray 9 0 R]"},
          {4, "[/Separation /Black /DeviceRGB 9 0 R]"},
          {5, "[/Separation /Spot /DeviceRGB 9 0 R]"},
          {6, "[/DeviceN [] /DeviceRGB 9 0 R]"},
          {9, kSpecialTestRamp}});
    // Black with None is gray whatever the alternate, but any Cyan beside it ends that. A spot
    // colour is gray only through a gray alternate, as 3 and 5 show. An empty list of colorants
    // counts as gray even over RGB.
    const struct {
        int number;
        bool gray;
    } rows[] = {{1, true}, {2, false}, {3, true}, {4, true}, {5, false}, {6, true}};
    for (const auto& row : rows) EXPECT_EQ(GOIsGrayColorSpace(Space(row.number)), row.gray) << row.number;
}

TEST_F(GOSpecialColorSpaceTest, CMYKEquivalentsOfSpotColours) {
    Open({{1, "[/Separation /Spot /DeviceCMYK 9 0 R]"},
          {2, "[/Separation /Spot /DeviceRGB 8 0 R]"},
          {3, "[/DeviceN [/A /B] /DeviceCMYK 7 0 R]"},
          {7, "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1] /Length 16 >>\nstream\n"
              "{ 0.5 mul 0 0 }\nendstream"},
          {8, "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0.5 1] /N 1 >>"},
          {9, kSpecialTestRamp}});
    double c = -1, m = -1, y = -1, k = -1;
    EXPECT_TRUE(GetCMYKAtFullTint(Space(1), c, m, y, k));
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{0, 1, 1, 0}));
    // The ramp at 0.25 gives 0.25 for magenta and yellow.
    EXPECT_TRUE(GOConvertTintToCMYK(Separation(1), 0.25, c, m, y, k));
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{0, 0.25, 0.25, 0}));
    // Reset so that the check below can show that a failed call leaves the four numbers as they
    // were. The alternate of space 2 is RGB, and it is not converted.
    c = m = y = k = -1;
    EXPECT_FALSE(GetCMYKAtFullTint(Space(2), c, m, y, k));
    EXPECT_FALSE(GOConvertTintToCMYK(Separation(2), 1, c, m, y, k));
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{-1, -1, -1, -1}));
    // A device space has no tint to set to full, so even DeviceCMYK gives false.
    EXPECT_FALSE(GetCMYKAtFullTint(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(), c, m, y, k));
    // Every colorant of a DeviceN space at full tint.
    EXPECT_TRUE(GetCMYKAtFullTint(Space(3), c, m, y, k));
    EXPECT_EQ((std::vector<double>{c, m, y, k}), (std::vector<double>{1, 0.5, 0, 0}));

    int32_t type = 0;
    GTable<double> values;
    // Starts as true so that the false expected after the call must have been written by it.
    bool hasNone = true;
    // Only the colorant asked for is at full tint and the others are at 0. B alone is (0, 1),
    // which the function turns into (0, 0.5, 0, 0).
    EXPECT_TRUE(GOGetColorantAlternateColor(DeviceN(3), GBuffer("B"), type, values, hasNone, false));
    EXPECT_EQ(type, GOColorSpaceResource::kDeviceCMYK);
    EXPECT_FALSE(hasNone);
    EXPECT_EQ(std::vector<double>(values.Data(), values.Data() + values.Count()),
              (std::vector<double>{0, 0.5, 0, 0}));
    // With the last argument true the DeviceN space is turned down, while the Separation below is
    // still accepted.
    EXPECT_FALSE(GOGetColorantAlternateColor(DeviceN(3), GBuffer("B"), type, values, hasNone, true));
    EXPECT_TRUE(GOGetColorantAlternateColor(Separation(2), GBuffer("Spot"), type, values, hasNone, true));
    EXPECT_EQ(type, GOColorSpaceResource::kDeviceRGB);
    EXPECT_EQ(std::vector<double>(values.Data(), values.Data() + values.Count()), (std::vector<double>{0, 0.5, 1}));
}

TEST_F(GOSpecialColorSpaceTest, FactoryMakesSpecialAndPatternSpaces) {
    Open({{1, "[/Separation /A /DeviceCMYK 9 0 R]"},
          {2, "[/DeviceN [/A] /DeviceCMYK 9 0 R]"},
          {3, "[/Pattern /DeviceRGB]"},
          {4, "[/Pattern]"},
          {5, "[/Pattern /DeviceRGB /X]"},
          {6, gofntest::StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1",
                                   "")},
          {7, "<< /PatternType 1 /PaintType 1 >>"},
          {8, "<< /PatternType 3 >>"},
          {10, "<< /Type /Pattern >>"},
          {11, "[/UncoloredPattern 6 0 R /DeviceRGB]"},
          {9, kSpecialTestRamp}});
    // Type 0 means that the factory returns null without an error: a Pattern array must have
    // exactly two elements, and dictionaries 8 and 10 are no tiling patterns. Object 7 is missing
    // here because making it throws.
    const struct {
        int number;
        int32_t type;
    } rows[] = {{1, GOColorSpaceResource::kSeparation},
                {2, GOColorSpaceResource::kDeviceN},
                {3, GOColorSpaceResource::kPatternWithBase},
                {4, 0},
                {5, 0},
                {6, GOColorSpaceResource::kTilingPattern},
                {8, 0},
                {10, 0},
                {11, GOColorSpaceResource::kUncoloredTilingPattern}};
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    for (const auto& row : rows) {
        GOColorSpaceResource* space = Space(row.number);
        EXPECT_EQ(space ? space->GetColorSpaceType() : 0, row.type) << row.number;
        // The space is found under its object, and a second request returns the same pointer.
        // Where no space was made both are null, so the comparison holds for those rows too.
        EXPECT_EQ(factory->FindCachedResource(Object(row.number)), space) << row.number;
        EXPECT_EQ(Space(row.number), space) << row.number;
    }
    // Object 7 claims to be a tiling pattern but is a dictionary without a stream. After the
    // exception nothing may be left in the cache.
    EXPECT_THROW(Space(7), GAException);
    EXPECT_EQ(factory->FindCachedResource(Object(7)), nullptr);
}

TEST_F(GOSpecialColorSpaceTest, BuildersWriteSeparationsPatternsAndProcessDeviceN) {
    Open({{1, "[/DeviceRGB]"}});
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* cmyk = factory->CreateCMYKSeparationSpace(fDoc, GString("Spot Red"), 0.1, 0.9, 0.8, 0);
    ASSERT_NE(cmyk, nullptr);
    EXPECT_EQ(cmyk->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
    EXPECT_TRUE(cmyk->GetObject().IsIndirect());
    GBuffer name;
    static_cast<GOSeparationSpace*>(cmyk)->GetColorantName(name);
    EXPECT_EQ(name, GBuffer("Spot Red"));
    // The ramp starts at no ink and ends at the colour given to the builder; half tint gives half
    // of each ink, for example 0.45 for 0.9. The comparison allows a small difference because
    // these decimals are not exact in binary.
    const struct {
        double tint;
        std::vector<double> cmyk;
    } ramps[] = {{0, {0, 0, 0, 0}}, {1, {0.1, 0.9, 0.8, 0}}, {0.5, {0.05, 0.45, 0.4, 0}}};
    for (const auto& row : ramps) {
        const auto final = Final(cmyk, {row.tint});
        EXPECT_EQ(final.first, GOColorSpaceResource::kDeviceCMYK);
        ASSERT_EQ(final.second.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(final.second[i], row.cmyk[i], 1e-6) << row.tint;
    }

    // Gray 0 is black and 1 is white, so the tint has to run backwards: no tint is 1 and full tint
    // is the 0 passed here. That is why Decode is [1 0] while Range stays [0 1].
    GOColorSpaceResource* gray = factory->CreateGraySeparationSpace(fDoc, GString("Varnish"), 0);
    ASSERT_NE(gray, nullptr);
    GAObject function;
    GAArray(gray->GetObject()).Get(function, 3);
    GADict functionDict;
    // The tint transform is element 3 of the array and is a stream here, so its entries are read
    // from the stream's dictionary.
    GAStream(function).GetDict(functionDict);
    GAObject range, decode;
    functionDict.Get(range, GName("Range"));
    functionDict.Get(decode, GName("Decode"));
    auto numbers = [](const GAObject& array) {
        std::vector<double> out;
        for (int32_t i = 0; i < GAArray(array).GetCount(); ++i) {
            GANumber n;
            GAArray(array).GetNumber(n, i);
            out.push_back(n.GetValue());
        }
        return out;
    };
    EXPECT_EQ(numbers(range), (std::vector<double>{0, 1}));
    EXPECT_EQ(numbers(decode), (std::vector<double>{1, 0}));
    EXPECT_EQ(Final(gray, {0}).second, (std::vector<double>{1}));
    EXPECT_EQ(Final(gray, {1}).second, (std::vector<double>{0}));

    GOColorSpaceResource* process = factory->CreateProcessDeviceNSpace(fDoc);
    ASSERT_NE(process, nullptr);
    GTable<GBuffer> names;
    static_cast<GODeviceNSpace*>(process)->GetColorantNames(names);
    EXPECT_EQ(SpecialTestNames(names), (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    // The four tints must come out as the same CMYK numbers, with the colorants in the order of
    // the ink components.
    const auto final = Final(process, {0.1, 0.2, 0.3, 0.4});
    EXPECT_EQ(final.first, GOColorSpaceResource::kDeviceCMYK);
    EXPECT_EQ(final.second, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));

    GOColorSpaceResource* pattern = factory->CreatePatternSpace(fDoc, factory->GetDeviceRGBSpace());
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->GetColorSpaceType(), GOColorSpaceResource::kPatternWithBase);
    // The count is that of the base space: three for RGB.
    EXPECT_EQ(static_cast<GOUniformColorSpace*>(pattern)->GetComponentCount(), 3);
}

TEST_F(GOSpecialColorSpaceTest, ClonesKeepTheirCountAndAreFoundUnderTheirObjects) {
    Open({{1, "[/DeviceN [/A /B] /DeviceCMYK 9 0 R]"}, {2, "[/Separation /A /DeviceCMYK 9 0 R]"}, {9, kSpecialTestRamp}});
    GADoc target;
    target.Open();
    {
        // The block around this makes the shared pointers release their clones before the factory
        // forgets the target document and it is closed.
        gocolortest::DeepResourceStrategy strategy(target);
        GODeviceNSpace* deviceN = DeviceN(1);
        // The count is read before cloning, so the original has already worked it out when the
        // copy is made.
        EXPECT_EQ(deviceN->GetComponentCount(), 2);
        GSharedObject<GODeviceNSpace> clone(static_cast<GODeviceNSpace*>(deviceN->Clone(strategy)));
        EXPECT_EQ(clone->GetComponentCount(), 2);
        // The clone's object must belong to the target document and not to the source; the
        // implementation pointers are compared to test identity.
        EXPECT_EQ(clone->GetObject().GetDoc().GetDocImp(), target.GetDocImp());
        // Cloning also enters the new space in the factory's cache under its new object, so a
        // later request for that object finds it.
        EXPECT_EQ(GOObjectFactory::GetInstance()->FindCachedResource(clone->GetObject()), clone.Get());
        EXPECT_TRUE(clone->IsEqual(deviceN));
        GSharedObject<GOSeparationSpace> separation(static_cast<GOSeparationSpace*>(Separation(2)->Clone(strategy)));
        // Resolving the clone shows that its alternate and tint transform can be used from the
        // target document: 0.5 gives the same colour as in the source.
        EXPECT_EQ(Final(separation.Get(), {0.5}).second, (std::vector<double>{0, 0.5, 0.5, 0}));
        EXPECT_FALSE(separation->IsEqual(clone.Get()));
    }
    GOObjectFactory::GetInstance()->ForgetDocument(target);
    target.Close();
}

// Counts the colour spaces it visits.
class SpecialTestVisitor : public GOVDefault {
public:
    // The strategy is a member, so the pointer stays valid as long as the visitor itself.
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return nullptr; }
    void VisitColorSpaceResource(GOColorSpaceResource* space) override { visited.push_back(space->GetColorSpaceType()); }

    GOProcessingStrategyDefault strategy;
    // Types in the order of the visits, so a test can check the order as well as the number.
    std::vector<int32_t> visited;
};

TEST_F(GOSpecialColorSpaceTest, ADeviceNWalkVisitsItsColorantsSeparationsOnce) {
    Open({{1, "[/DeviceN [/A /B /C] /DeviceCMYK 9 0 R << /Colorants << /A 2 0 R /B 2 0 R /C [/DeviceN [/C] "
              "/DeviceCMYK 9 0 R] >> >>]"},
          {2, "[/Separation /A /DeviceCMYK 9 0 R]"},
          {9, kSpecialTestRamp}});
    SpecialTestVisitor visitor;
    DeviceN(1)->Accept(visitor);
    // A and B both refer to object 2, which must be visited once only. The entry under C is a
    // DeviceN array and not a Separation, so it adds no visit. The DeviceN space itself comes
    // first.
    EXPECT_EQ(visitor.visited, (std::vector<int32_t>{GOColorSpaceResource::kDeviceN, GOColorSpaceResource::kSeparation}));
}

}  // namespace
