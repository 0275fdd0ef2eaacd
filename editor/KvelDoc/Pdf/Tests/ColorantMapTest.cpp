/*
 * Checks how a ColorantMap turns engine colours and colour spaces into tints of named separations,
 * and how it maps each separation to a component of its space. Each test builds its colour spaces
 * as in-memory engine objects, wraps them with a colour value in a GOColorSpec, and passes that to
 * the map. The answers come back by three routes: the returned list or index map, the
 * SeparationSet the caller passes in to be filled, and the errors collected by the document the
 * map was made for. Separations live in a manager outside the fixture, so tests look them up by
 * name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ColorantMap.h"
#include "ContentClasses.h"
#include "ContentParseException.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GTable.h"
#include "GAString.h"
#include "GOIndexedValue.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelDoc;

// Narrows each UTF-16 unit to one char, so it is faithful only for ASCII names like the ones used
// here.
std::string Text(const KvelSys::Core::uni16string& text) { return std::string(text.begin(), text.end()); }

std::string TintsOf(const TintList& list) {
    std::string out;
    // The number is printed with six decimals and cut to four characters, so 0.4 gives "0.400000"
    // and then "0.40". Each entry ends in a space, which the expected strings must include, and an
    // empty list gives an empty string.
    for (const auto& e : list) out += Text(e.GetSeparation().GetName()) + "=" + std::to_string(e.value).substr(0, 4) + " ";
    return out;
}

class ColorantMapTest : public ::testing::Test {
protected:
    // The engine has to be running before a document or any engine object is made. The page
    // rectangle is in thousandths of a point, so 612000 by 792000 is 612 by 792 points.
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDocument.reset(new Document(KvelObj::Rectangle(0, 0, 612000, 792000)));
        fEngineDocument.reset(new GODocument(true));
        fDoc = fEngineDocument->GetGADoc();
        fMap.reset(new ColorantMap(*fDocument));
    }
    // The map was built on a reference to the document, so it goes first. This also runs after a
    // skipped SetUp, where the pointers are still null and reset does nothing.
    void TearDown() override {
        fMap.reset();
        fDocument.reset();
        fEngineDocument.reset();
    }

    GAObject Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAObject Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    GAArray Array(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }
    // A type 2 function onto CMYK from zero to the given ink.
    GAObject ToCmyk(std::initializer_list<double> c1) const {
        // With N = 1 the function is linear, C0 + x * (C1 - C0). An ink of 0.6 at tint 0.5
        // therefore gives 0.3, and tint 1 gives the C1 values themselves.
        GADict f(fDoc, kGADirect);
        f.Put(GName("FunctionType"), Num(2));
        f.Put(GName("Domain"), Array({Num(0), Num(1)}));
        f.Put(GName("C0"), Array({Num(0), Num(0), Num(0), Num(0)}));
        GAArray one(fDoc, kGADirect);
        for (double v : c1) one.Append(Num(v));
        f.Put(GName("C1"), one);
        f.Put(GName("N"), Num(1));
        return f;
    }
    GOColorSpaceResource* Space(const GAObject& object) const {
        // A space that can't be made is recorded as a failure here, but null is still returned.
        // Tests that must stop at that point assert on it themselves.
        GOColorSpaceResource* space = GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
        EXPECT_NE(space, nullptr);
        return space;
    }
    GOColorSpaceResource* Separation(const char* name) const {
        return Space(Array({Name("Separation"), Name(name), Name("DeviceCMYK"), ToCmyk({0.1, 0.6, 0.3, 0})}));
    }
    static GOColorValue* Values(std::initializer_list<double> values) {
        GTable<double> table;
        for (double v : values) table.Append(v);
        return new GOColorNValue(table);
    }
    // Counts the document's errors that are parse exceptions of this kind and level; errors of
    // other types are passed over. Returning a count lets a test tell one report from several.
    uint32_t Reported(int32_t kind, int32_t level) {
        uint32_t count = 0;
        ErrorAggregator& errors = fDocument->GetErrorAggregator();
        for (uint32_t i = 0; i < errors.GetCount(); ++i) {
            const auto* parse = dynamic_cast<const ContentParseException*>(errors.GetError(i).get());
            if (parse != nullptr && parse->GetKind() == kind && parse->GetLevel() == level) ++count;
        }
        return count;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<Document> fDocument;
    std::unique_ptr<GODocument> fEngineDocument;
    GADoc fDoc;
    std::unique_ptr<ColorantMap> fMap;
};

TEST_F(ColorantMapTest, SeparationsAndTheirSpecialNames) {
    // One set collects the separations of all three cases. Since it ends with a single entry, None
    // and All must have added nothing to it.
    SeparationSet used;
    struct Case {
        const char* what;
        GOColorSpaceResource* space;
        double tint;
        const char* tints;
        bool registration;
    };
    const Case cases[] = {
        {"None paints nothing", Separation("None"), 0.7, "", false},
        {"All is registration", Separation("All"), 0.7, "", true},
        {"a spot at its tint", Separation("Colorant Map Spot"), 0.4, "Colorant Map Spot=0.40 ", false},
    };
    for (const Case& c : cases) {
        const TintList list = fMap->ConvertColor(GOColorSpec(c.space, new GOTintValue(c.tint)), used, true, false);
        EXPECT_EQ(TintsOf(list), c.tints) << c.what;
        EXPECT_EQ(list.IsAll(), c.registration) << c.what;
        if (c.registration) { EXPECT_FLOAT_EQ(list.GetAllValue(), static_cast<float>(c.tint)); }
    }
    EXPECT_EQ(Text(KvelColor::SeparationSet(used).begin()->GetSeparation().GetName()), "Colorant Map Spot");
    EXPECT_EQ(used.size(), 1u);
    // The spot's appearance is the space's full tint.
    const KvelColor::Separation& spot = used.begin()->GetSeparation();
    // These are the C1 inks given in Separation(). The colour converted had tint 0.4, which would
    // give 0.04, 0.24, 0.12, so the appearance doesn't depend on the tint first met.
    const std::vector<float> expected = {0.1f, 0.6f, 0.3f, 0.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(spot.GetRepresentation().GetCmyk()[i], expected[i], 1e-6) << i;
    // Met again, the name maps to the same separation.
    SeparationSet again;
    EXPECT_EQ(Text(fMap->SeparationFor(*Separation("Colorant Map Spot"), again)), "Colorant Map Spot");
    // Compares addresses: a second space object with the same name has to lead to the very same
    // separation, not to an equal copy.
    EXPECT_EQ(&again.begin()->GetSeparation(), &spot);
}

TEST_F(ColorantMapTest, DeviceNWithAllIsRegistrationAndReportedOnce) {
    SeparationSet used;
    GOColorSpaceResource* space = Space(Array({Name("DeviceN"), Array({Name("Spot1"), Name("All")}), Name("DeviceCMYK"),
                                               ToCmyk({0, 0, 0, 1})}));
    const TintList list = fMap->ConvertColor(GOColorSpec(space, Values({0.3, 0.9})), used, true, false);
    EXPECT_TRUE(list.IsAll());
    // The registration tint is that of the first component, 0.3, and not the 0.9 standing at the
    // position of All.
    EXPECT_FLOAT_EQ(list.GetAllValue(), 0.3f);
    EXPECT_FALSE(list.IsSparse());
    EXPECT_EQ(Reported(ContentParseException::kInvalidDeviceSpace, 1), 1u);

    GOColorSpaceResource* inks = Space(Array({Name("DeviceN"), Array({Name("Cyan"), Name("Spot Two"), Name("None")}),
                                              Name("DeviceCMYK"), ToCmyk({0, 0, 0, 1})}));
    const TintList mixed = fMap->ConvertColor(GOColorSpec(inks, Values({0.5, 0.25, 1.0})), used, false, false);
    // None is dropped even at full tint, while the other two keep their own values and their order
    // in the space.
    EXPECT_EQ(TintsOf(mixed), "Cyan=0.50 Spot Two=0.25 ");
    const SeparationIndexMap indices = fMap->ComponentIndices(*inks, used, false);
    EXPECT_EQ(indices.size(), 2u);
    // The index is the component's position in the names array, where Spot Two comes second. The
    // lookup result is dereferenced at once, so the name must already be known to the manager,
    // which the conversion above sees to.
    EXPECT_EQ(indices.GetValue(*KvelColor::SeparationManager::InstanceFind(u"Spot Two")->second), 1);
}

TEST_F(ColorantMapTest, DeviceColoursAndPatterns) {
    SeparationSet used;
    const TintList rgb = fMap->ConvertColor(GOColorSpec(Space(Name("DeviceRGB")), new GORGBValue(0.4, 0.5, 0.6)), used,
                                            false, false);
    EXPECT_EQ(rgb.size(), 4u) << TintsOf(rgb);
    // Counted before the later conversions, so the single report belongs to the RGB colour above.
    EXPECT_EQ(Reported(ContentParseException::kRgbConversion, 2), 1u);

    const TintList cmyk = fMap->ConvertColor(GOColorSpec(Space(Name("DeviceCMYK")), new GOCMYKValue(0, 0.5, 0, 0)),
                                             used, true, false);
    EXPECT_EQ(TintsOf(cmyk), "Cyan=0.00 Magenta=0.50 Yellow=0.00 Black=0.00 ");
    // The same colour with the last argument true leaves out the inks at zero, where the call
    // before listed all four.
    const TintList modeOne = fMap->ConvertColor(GOColorSpec(Space(Name("DeviceCMYK")), new GOCMYKValue(0, 0.5, 0, 0)),
                                                used, true, true);
    EXPECT_EQ(TintsOf(modeOne), "Magenta=0.50 ");

    const TintList gray =
        fMap->ConvertColor(GOColorSpec(Space(Name("DeviceGray")), new GOTintValue(0.25)), used, false, false);
    // Gray counts light and a tint counts ink, so 0.25 becomes 1 - 0.25 = 0.75 of black.
    EXPECT_EQ(TintsOf(gray), "Black=0.75 ");

    // The space of an uncoloured pattern.
    GOColorSpaceResource* pattern = Space(Array({Name("Pattern"), Name("DeviceRGB")}));
    ASSERT_NE(pattern, nullptr);
    // The colour carries no components at all, so the 0.5 expected below can't come from the
    // values passed in.
    const TintList paint = fMap->ConvertColor(GOColorSpec(pattern, Values({})), used, true, false);
    EXPECT_TRUE(paint.IsAll());
    EXPECT_FLOAT_EQ(paint.GetAllValue(), 0.5f);
    EXPECT_FALSE(paint.IsSparse());
}

// An Indexed space over an ICCBased one prints as the profile's alternate,
// not as registration.
TEST_F(ColorantMapTest, IndexedOverIccResolvesTheAlternate) {
    const std::string bytes = ovtest::ReadFileBytes(kvelcolortest::ProfileFile("sRGB_IEC61966-2-1_noBPC.icc"));
    GADict dict(fDoc, kGADirect);
    // N has to agree with the channel count of the embedded profile, three for sRGB.
    dict.Put(GName("N"), Num(3));
    const GAStream profile(fDoc, dict, GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
                           GTable<GAFilter>(), 1);
    // The highest index is 0, so the table holds one entry of three bytes, one for each channel of
    // the base space, and index 0 is the one colour there is.
    GOColorSpaceResource* indexed = Space(Array({Name("Indexed"), Array({Name("ICCBased"), profile}), Num(0),
                                                 GAString(fDoc, GBuffer("\x40\x80\xC0"), kGADirect)}));
    ASSERT_NE(indexed, nullptr);
    SeparationSet used;
    const TintList list = fMap->ConvertColor(GOColorSpec(indexed, new GOIndexedValue(0)), used, false, false);
    EXPECT_FALSE(list.IsAll()) << TintsOf(list);
    EXPECT_GE(list.size(), 3u) << TintsOf(list);
    SeparationSet channels;
    // The profile has three channels, yet four indices are expected: they follow the process inks
    // the colour is printed in, as for DeviceRGB.
    EXPECT_EQ(fMap->ComponentIndices(*indexed, channels, false).size(), 4u);
}

TEST_F(ColorantMapTest, ComponentIndicesByFamily) {
    struct Case {
        const char* what;
        GOColorSpaceResource* space;
        bool keep;
        std::vector<std::pair<const char16_t*, int32_t>> indices;
        bool registration;
    };
    // An index of -1 marks an ink that is listed although the space has no component for it. With
    // the flag set, gray lists all four process inks and only Black has a real index.
    const Case cases[] = {
        {"CMYK", Space(Name("DeviceCMYK")), false, {{u"Cyan", 0}, {u"Magenta", 1}, {u"Yellow", 2}, {u"Black", 3}}, false},
        {"RGB", Space(Name("DeviceRGB")), false, {{u"Cyan", 0}, {u"Magenta", 1}, {u"Yellow", 2}, {u"Black", 3}}, false},
        {"gray", Space(Name("DeviceGray")), false, {{u"Black", 0}}, false},
        {"gray keeping process", Space(Name("DeviceGray")), true,
         {{u"Black", 0}, {u"Cyan", -1}, {u"Magenta", -1}, {u"Yellow", -1}}, false},
        {"registration", Separation("All"), false, {}, true},
        {"None", Separation("None"), false, {}, false},
        {"a spot", Separation("Index Spot"), false, {{u"Index Spot", 0}}, false},
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so that no case sees separations left by an earlier one.
        SeparationSet list;
        const SeparationIndexMap map = fMap->ComponentIndices(*c.space, list, c.keep);
        // Equal sizes plus a match for every expected entry mean that the map holds no extra
        // separation.
        EXPECT_EQ(map.size(), c.indices.size()) << c.what;
        for (const auto& entry : c.indices)
            EXPECT_EQ(map.GetValue(*KvelColor::SeparationManager::InstanceFind(entry.first)->second), entry.second)
                << c.what;
        EXPECT_EQ(map.IsAll(), c.registration) << c.what;
        // Registration has no entries of its own; its component is told by the all-value, 0 here,
        // and -1 says that no component stands for all inks.
        if (c.registration) EXPECT_EQ(map.GetAllValue(), 0) << c.what;
        else EXPECT_EQ(map.GetAllValue(), -1) << c.what;
    }
}

}  // namespace
