/*
 * Checks how PDF colour values, colour spaces and related dictionary entries become the editor's
 * tints, kinds and appearances. The fixture starts the engine and makes a new document; its small
 * builders put together PDF objects in that document, and Space turns such an object into a colour
 * space. Tint lists are mostly compared as text through Entries and Names, so order and left-out
 * separations count as well as values. The last test compares RGB and Lab results with those of
 * the transicc tool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ColorConversions.h"
#include "ColorConverter.h"
#include "ValueConversions.h"
#include "DocumentFilesTestSupport.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GOCMYKValue.h"
#include "GOLabValue.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GTable.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelDoc;

// Every name is followed by a space, so expected strings end in one. Characters are narrowed one
// by one, which suits only plain ASCII names such as the process colours.
std::string Names(const KvelColor::SeparationSet& list) {
    std::string out;
    for (const auto& e : list) out += std::string(e.GetSeparation().GetName().begin(), e.GetSeparation().GetName().end()) + " ";
    return out;
}

std::string Entries(const TintList& list) {
    std::ostringstream out;
    for (const auto& e : list)
        out << std::string(e.GetSeparation().GetName().begin(), e.GetSeparation().GetName().end()) << "=" << e.value
            << " ";
    return out.str();
}

class ColorConversionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        // GTEST_SKIP leaves SetUp here with no document made. The test body does not run then, and
        // TearDown resets an empty pointer.
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        fDocument.reset(new GODocument(true));
    }
    // Drops the document while the engine held by fEngine is still there.
    void TearDown() override { fDocument.reset(); }

    GADoc Doc() const { return fDocument->GetGADoc(); }
    GAObject Name(const char* text) const { return GAName(Doc(), GBuffer(text), kGADirect); }
    GAObject Num(double v) const { return GANumber(Doc(), v, kGADirect); }
    GOColorSpaceResource* Space(const GAObject& object) const {
        return GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
    }
    // Wraps a whole profile file in a stream whose N entry gives the number of components. It is
    // indirect, unlike the other builders' objects, because PDF requires streams to be indirect
    // objects.
    GAObject IccStream(const char* file, int n) const {
        const std::string bytes = ovtest::ReadFileBytes(kvelcolortest::ProfileFile(file));
        GADict dict(Doc(), kGADirect);
        dict.Put(GName("N"), Num(n));
        return GAStream(Doc(), dict, GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
                        GTable<GAFilter>(), kGAIndirect);
    }
    GAArray Array(std::initializer_list<GAObject> items) const {
        GAArray array(Doc(), kGADirect);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }

    document_files_test::EngineFiles fEngine;
    std::unique_ptr<GODocument> fDocument;
};

TEST_F(ColorConversionsTest, DeviceCmykAndOverprint) {
    struct Case {
        bool overprint, modeOne;
        const char* entries;
    };
    // Without overprint, zero tints are left out. With overprint in mode 0 a zero tint erases the
    // ink beneath, so all four must be listed; in mode 1 a zero leaves that ink alone and drops
    // out again. The last row shows that the mode has no effect without overprint.
    const Case cases[] = {
        {false, false, "Magenta=0.5 "},
        {true, false, "Cyan=0 Magenta=0.5 Yellow=0 Black=0 "},
        {true, true, "Magenta=0.5 "},
        {false, true, "Magenta=0.5 "},
    };
    for (const Case& c : cases) {
        KvelColor::SeparationSet used;
        const TintList list = ConvertDeviceCmyk(GOCMYKValue(0, 0.5, 0, 0), used, c.overprint, c.modeOne);
        EXPECT_EQ(Entries(list), c.entries) << c.overprint << c.modeOne;
        // The list is sparse whenever overprint is on, whatever the mode.
        EXPECT_EQ(list.IsSparse(), c.overprint);
        EXPECT_FALSE(list.IsAll());
        // Only a separation with a nonzero tint counts as used, even where the list spells out the
        // zeros.
        EXPECT_EQ(Names(used), "Magenta ");
    }
    KvelColor::SeparationSet used;
    // A value of the wrong class gives an empty list instead of an exception and leaves the used
    // set untouched, as the check after these four shows.
    EXPECT_TRUE(ConvertDeviceCmyk(GOTintValue(0.5), used, true, false).empty());
    EXPECT_TRUE(ConvertRgb(GOCMYKValue(0, 0, 0, 1), used, false).empty());
    EXPECT_TRUE(ConvertLab(GOTintValue(0.5), used, false).empty());
    EXPECT_TRUE(ConvertGray(GOCMYKValue(0, 0, 0, 1), used, false).empty());
    EXPECT_TRUE(used.empty());
    // An n-component value of the right count is taken.
    GTable<double> four;
    for (double v : {0.0, 0.0, 0.25, 0.0}) four.Append(v);
    EXPECT_EQ(Entries(ConvertDeviceCmyk(GOColorNValue(four), used, false, false)), "Yellow=0.25 ");
}

TEST_F(ColorConversionsTest, TinyComponentsAndGray) {
    KvelColor::SeparationSet used;
    // The first component is not exactly zero but small enough to be treated as such, so Cyan
    // appears neither in the list nor among the used separations.
    const float cmyk[4] = {0.000001f, 0.5f, 0.0f, 0.2f};
    EXPECT_EQ(Entries(ConvertCmykComponents(cmyk, used, false)), "Magenta=0.5 Black=0.2 ");
    EXPECT_EQ(Names(used), "Magenta Black ");

    KvelColor::SeparationSet grayUsed;
    // Gray g becomes black 1 - g, so white gives a zero. Black is still listed, since an empty
    // list would look like a value that could not be converted, but it is not marked as used.
    EXPECT_EQ(Entries(ConvertGray(GOTintValue(1.0), grayUsed, false)), "Black=0 ");
    EXPECT_TRUE(grayUsed.empty());
    // With overprint the other three process colours follow as zeros, after Black and not in CMYK
    // order.
    EXPECT_EQ(Entries(ConvertGray(GOTintValue(1.0), grayUsed, true)), "Black=0 Cyan=0 Magenta=0 Yellow=0 ");
    EXPECT_TRUE(grayUsed.empty());
    EXPECT_EQ(Entries(ConvertGray(GOTintValue(0.25), grayUsed, false)), "Black=0.75 ");
    EXPECT_EQ(Names(grayUsed), "Black ");
    // A list of separations in use in registration state takes none.
    KvelColor::SeparationSet all;
    all.SetAll(true);
    EXPECT_EQ(Entries(ConvertGray(GOTintValue(0.25), all, false)), "Black=0.75 ");
    EXPECT_TRUE(all.empty());
}

TEST_F(ColorConversionsTest, KindsAndDeviceSpaces) {
    struct Case {
        const char* what;
        GAObject space;
        int32_t kind;
    };
    // One profile stream serves both ICC cases below.
    const GAObject icc = IccStream("sRGB_IEC61966-2-1_noBPC.icc", 3);
    // An Indexed space over a device space takes the kind of its base, but over an ICC space it
    // counts as other, even though the same ICC space alone counts as RGB.
    const Case cases[] = {
        {"DeviceRGB", Name("DeviceRGB"), kEditorRgbSpace},
        {"DeviceCMYK", Name("DeviceCMYK"), kEditorCmykSpace},
        {"DeviceGray", Name("DeviceGray"), kEditorGraySpace},
        {"Indexed over DeviceRGB", Array({Name("Indexed"), Name("DeviceRGB"), Num(0), GAString(Doc(), GBuffer("abc"), kGADirect)}),
         kEditorRgbSpace},
        {"ICCBased RGB", Array({Name("ICCBased"), icc}), kEditorRgbSpace},
        {"Indexed over ICCBased", Array({Name("Indexed"), Array({Name("ICCBased"), icc}), Num(0), GAString(Doc(), GBuffer("abc"), kGADirect)}),
         kEditorOtherSpace},
        {"Lab", Array({Name("Lab"), GADict(Doc(), kGADirect)}), kEditorOtherSpace},
        {"Separation", Array({Name("Separation"), Name("Spot"), Name("DeviceCMYK"), Name("Identity")}),
         kEditorSeparationSpace},
    };
    for (const Case& c : cases) {
        GOColorSpaceResource* space = Space(c.space);
        ASSERT_NE(space, nullptr) << c.what;
        EXPECT_EQ(ColorSpaceKindOf(space), c.kind) << c.what;
    }
    // Kinds without a device space of their own, other and separation, fall back to DeviceCMYK.
    const std::pair<int32_t, int32_t> devices[] = {{kEditorRgbSpace, GOColorSpaceResource::kDeviceRGB},
                                                   {kEditorGraySpace, GOColorSpaceResource::kDeviceGray},
                                                   {kEditorCmykSpace, GOColorSpaceResource::kDeviceCMYK},
                                                   {kEditorOtherSpace, GOColorSpaceResource::kDeviceCMYK},
                                                   {kEditorSeparationSpace, GOColorSpaceResource::kDeviceCMYK}};
    for (const auto& d : devices) {
        const GSharedObject<GOColorSpaceResource> space = DeviceColorSpaceFor(d.first, *fDocument);
        ASSERT_TRUE(space) << d.first;
        EXPECT_EQ(space->GetColorSpaceType(), d.second) << d.first;
    }
}

TEST_F(ColorConversionsTest, SpotAppearancesAndDictionaries) {
    KvelColor::Representation look;
    // The Identity tint transform passes the four tints on unchanged as CMYK, so the appearance
    // must equal the input, apart from rounding to float.
    GOColorSpaceResource* space = Space(Array({Name("DeviceN"), Array({Name("A"), Name("B"), Name("C"), Name("D")}),
                                               Name("DeviceCMYK"), Name("Identity")}));
    ASSERT_NE(space, nullptr);
    FullTintRepresentation(*space, {0.1, 0.2, 0.3, 0.4}, look);
    ASSERT_TRUE(look.HasCmyk());
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.4f};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(look.GetCmyk()[i], expected[i], 1e-6) << i;
    KvelColor::Representation gray;
    // With a gray alternate space the appearance is set as RGB instead, with the gray level 0.25
    // in the channel that is checked.
    FullTintRepresentation(*Space(Array({Name("Separation"), Name("G"), Name("DeviceGray"), Name("Identity")})), {0.25},
                           gray);
    ASSERT_TRUE(gray.HasRgb());
    EXPECT_FLOAT_EQ(gray.GetRgb()[1], 0.25f);
    KvelColor::Representation untouched;
    // DeviceRGB has no tint transform to evaluate, so the representation stays as empty as it
    // came.
    FullTintRepresentation(*Space(Name("DeviceRGB")), {0.5}, untouched);
    EXPECT_TRUE(untouched.IsEmpty());

    GADict holder(Doc(), kGADirect);
    // The first call makes the dictionary and stores it in the holder. The key put through this
    // handle must show up in the second call, which proves that the same dictionary is returned
    // and not a new one.
    const GADict made = GetOrCreateDictionary(holder, "PieceInfo", Doc());
    made.Put(GName("K"), Num(1));
    EXPECT_TRUE(GetOrCreateDictionary(holder, "PieceInfo", Doc()).Has(GName("K")));
    const std::optional<GADict> catalog = CatalogOf(*fDocument);
    ASSERT_TRUE(catalog);
    EXPECT_TRUE(catalog->IsValid());

    // A round trip with letters outside ASCII, one of them the euro sign, which is outside Latin-1
    // as well.
    EXPECT_EQ(TextFromName(NameFromText(u"Gr\u00FCn \u20AC", Doc())), u"Gr\u00FCn \u20AC");

    GADict shading(Doc(), kGADirect);
    // A missing entry and an array of three numbers both give no background, while an entry of the
    // wrong type throws.
    EXPECT_FALSE(GetBackground(shading));
    shading.Put(GName("Background"), Array({Num(1), Num(0), Num(0)}));
    EXPECT_FALSE(GetBackground(shading));
    shading.Put(GName("Background"), Name("Red"));
    EXPECT_THROW(GetBackground(shading), GAExWrongObjectType);

    // The position in this table is the ink type code, so its order matters.
    const char* const types[] = {"Standard", "Black", "Opaque", "White", "Technical", "Varnish"};
    for (int32_t code = 0; code < 6; ++code) {
        EXPECT_STREQ(InkTypeName(code), types[code]);
        EXPECT_EQ(InkTypeFromName(types[code]), code);
    }
    // Codes past either end read as the name of code 0, and an unknown name reads as code 0.
    EXPECT_STREQ(InkTypeName(6), "Standard");
    EXPECT_STREQ(InkTypeName(-1), "Standard");
    EXPECT_EQ(InkTypeFromName("Spot"), 0);
    // Gray output is turned into black, 1 - 0.25 = 0.75. DeviceN values pass through with their
    // count unchanged, and three RGB values become four process tints.
    EXPECT_EQ(FunctionComponents({0.25}, GOColorSpaceResource::kDeviceGray), std::vector<float>{0.75f});
    EXPECT_EQ(FunctionComponents({0.25, 0.5}, GOColorSpaceResource::kDeviceN), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(FunctionComponents({1, 1, 1}, GOColorSpaceResource::kDeviceRGB).size(), 4u);
}

// transicc's CMYK (0 to 100) for each input line.
std::vector<std::vector<double>> TransiccCmyk(const std::string& from, const std::string& to,
                                              const std::vector<std::vector<double>>& lines) {
    ovtest::ScratchDir scratch;
    {
        // The enclosing block closes the file, and so flushes it, before transicc reads it.
        std::ofstream in(scratch.File("in.txt"));
        // Seventeen digits are enough for a double to survive the trip through text unchanged.
        in.precision(17);
        for (const auto& line : lines) {
            for (double v : line) in << v << ' ';
            in << '\n';
        }
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    // The -n switch keeps the output to bare numbers, which the reading loop needs, and -t1
    // selects the relative colorimetric intent. A failed run is recorded but does not stop the
    // function.
    EXPECT_EQ(ovtest::RunTool({"transicc", "-n", "-t1", "-i" + from, "-o" + to}, streams), 0);
    std::istringstream out(ovtest::ReadFileBytes(scratch.File("out.txt")));
    std::vector<std::vector<double>> values;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<double> pixel(4);
        for (double& v : pixel) out >> v;
        // Stops at the first pixel that cannot be read in full. The result is then shorter than
        // the input, which the caller's size check catches.
        if (!out) break;
        values.push_back(pixel);
    }
    return values;
}

// RGB and Lab colours become the process tints that transicc computes
// between the editor's default profiles.
TEST_F(ColorConversionsTest, RgbAndLabAgreeWithTransicc) {
    if (!ovtest::HaveTool("transicc")) GTEST_SKIP() << "transicc is missing";
    // The two colour lists run in parallel: entry i of each is the same colour on a different
    // scale.
    struct Grid {
        const char* what;
        std::string from, to;
        std::vector<std::vector<double>> values;  // the colours as read
        std::vector<std::vector<double>> transicc;  // on transicc's scale
        bool lab;
    };
    Grid rgb{"RGB", kvelcolortest::ProfileFile("sRGB_IEC61966-2-1_noBPC.icc"), kvelcolortest::ProfileFile("ISOcoated.icc"), {}, {}, false};
    Grid lab{"Lab", kvelcolortest::ProfileFile("GenLab.icm"), kvelcolortest::ProfileFile("GenCMYK.icm"), {}, {}, true};
    // Four by three by three steps, 36 colours, with the corners of the cube among them.
    for (double r : {0.0, 0.3, 0.7, 1.0})
        for (double g : {0.0, 0.5, 1.0})
            for (double b : {0.0, 0.6, 1.0}) {
                rgb.values.push_back({r, g, b});
                // The editor's 0 to 1 becomes transicc's 0 to 255, so 0.7 goes in as about 178.5.
                // The value is rounded to float before it is scaled.
                rgb.transicc.push_back({static_cast<float>(r) * 255.0, static_cast<float>(g) * 255.0, static_cast<float>(b) * 255.0});
            }
    for (double l : {0.0, 35.0, 70.0, 100.0})
        for (double a : {-100.0, 0.0, 60.0})
            for (double b : {-80.0, 0.0, 100.0}) {
                lab.values.push_back({l, a, b});
                lab.transicc.push_back({l, a, b});
            }
    for (Grid* grid : {&rgb, &lab}) {
        SCOPED_TRACE(grid->what);
        const auto expected = TransiccCmyk(grid->from, grid->to, grid->transicc);
        // Must hold before the loop below, which indexes both lists with the same i.
        ASSERT_EQ(expected.size(), grid->values.size());
        for (size_t i = 0; i < grid->values.size(); ++i) {
            const std::vector<double>& v = grid->values[i];
            KvelColor::SeparationSet used;
            const TintList list = grid->lab ? ConvertLab(GOLabValue(v[0], v[1], v[2]), used, true)
                                            : ConvertRgb(GORGBValue(v[0], v[1], v[2]), used, true);
            // In the order of transicc's output columns, so c serves as the index for both.
            const char16_t* names[] = {u"Cyan", u"Magenta", u"Yellow", u"Black"};
            for (size_t c = 0; c < 4; ++c) {
                // A separation missing from the list counts as a zero tint, so the comparison does
                // not depend on whether zeros are listed.
                float tint = 0;
                for (const auto& e : list)
                    if (e.GetSeparation().GetName() == names[c]) tint = e.value;
                // The tool's percentages are divided by 100, so 50 compares with a tint of 0.5.
                // The tolerance is one step of an 8-bit channel, about 0.004.
                EXPECT_NEAR(tint, expected[i][c] / 100, 1.0 / 255) << i << " " << c;
            }
        }
    }
}

}  // namespace
