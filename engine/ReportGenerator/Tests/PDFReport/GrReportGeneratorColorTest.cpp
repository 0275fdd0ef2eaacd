// The colour information of report items through a recording writer: the
// rows of every family, the pages of a colour space (from "ColorPageRanges"
// items, else the record's page), equal spaces of different objects sharing
// one page range, and profiles that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrAnyObjectID.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportGenerator.h"
#include "GrReportGeneratorColor.h"
#include "GrReportItem.h"
#include "GrValueBuffer.h"
#include "GrValueColorSpace.h"
#include "GrValueString.h"
#include "GrValueTable.h"

namespace {

// The byte count is passed on explicitly, so the text need not end in a null byte and comes out as
// plain UTF-8 that can be compared with string literals.
std::string RGCTText(const GString& text) {
    const GBuffer bytes = text.Converted(GUTF8Encoding::Instance());
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// Every call as one line.
class RecordingColorWriter : public GrReportGeneratorColor {
public:
    // One string per callback, in the order the base class makes them. The tests index into this
    // list and search it by prefix, so the prefixes used below are part of what they check.
    std::vector<std::string> calls;

    void EndRecord(const GrReportItem&) override { calls.push_back("end record"); }
    // The number is the record's place within its item, counted from 0, and not its page: record 0
    // gives "item 0" beside "pages 5".
    void BeginItem(const GrReportItem&, int32_t record) override { calls.push_back("item " + std::to_string(record)); }
    void EndItem(const GrReportItem&) override { calls.push_back("end item"); }
    void BeginSection(const GString& title) override { calls.push_back("section " + RGCTText(title)); }
    void WritePages(const GString& text) override { calls.push_back("pages " + RGCTText(text)); }
    void WriteLine(const GString& text) override { calls.push_back("line " + RGCTText(text)); }
    // Rows carry no prefix, unlike the other calls. A continuation row with an empty label
    // therefore reads ": Gold", which is how the second separation name of a DeviceN space appears
    // in the expected texts.
    void WriteRow(const GString& label, const GString& value) override {
        calls.push_back(RGCTText(label) + ": " + RGCTText(value));
    }
    // Overridden because the base passes a swatch row on to WriteRow, where the colour space would
    // be lost. The suffix tells the two apart: "Name: Gold (swatch)" came through here with a
    // space, while a bare ": Gold" came through WriteRow.
    void WriteSwatchRow(const GString& label, const GString& value, GOColorSpaceResource* space) override {
        calls.push_back(RGCTText(label) + ": " + RGCTText(value) + (space ? " (swatch)" : " (no space)"));
    }
    // Only the rows, from the pages on.
    std::string Rows() const {
        // What stays is the label rows and the "line " entries, each ended by a newline, so a
        // space with no rows of its own gives an empty string.
        std::string out;
        for (const std::string& call : calls) {
            // Searching backwards from position 0 can match at the very start only, which makes
            // rfind a test for a prefix. "end " covers both "end item" and "end record". A row
            // whose label began with one of these words would be dropped too.
            if (call.rfind("section ", 0) == 0 || call.rfind("item ", 0) == 0 || call.rfind("pages ", 0) == 0 ||
                call.rfind("end ", 0) == 0)
                continue;
            out += call + "\n";
        }
        return out;
    }
};

// The texts of the colour chapter, as the report layer registers them.
const GStringTableItem kRGCTStrings[] = {
    {45133, "White Point"}, {45134, "Black Point"}, {45135, "Gamma"}, {45136, "Matrix"}, {45137, "Range"},
    {45138, "ICC Name"}, {45139, "ICC Space"}, {45140, "Name"}, {45141, "Alternate Space"}, {45142, "CMYK values"},
    {45143, "Base Space"}, {45144, "Pattern Type"}, {45145, "Uncolored Tile"}, {45146, "Colored Tile"},
    {45147, "Smooth Shading"}, {45148, "Separations"}, {45149, "Separation Names"}, {45150, "None Channels"},
    {45151, "Invalid ICC Space"}, {45160, "Unknown"}, {45161, "Gray"}, {45162, "RGB"}, {45163, "CMYK"},
    {45164, "CalGray"}, {45165, "CalRGB"}, {45166, "Lab"}, {45167, "ICC based"}, {45168, "Spot Color"},
    {45169, "DeviceN"}, {45170, "Indexed"}, {45171, "Pattern"}, {45172, "NChannel"},
    {45200, "Unknown color space"}, {45201, "Device grayscale color space"}, {45202, "Device RGB color space"},
    {45203, "Device CMYK color space"}, {45204, "Calibrated grayscale color space"},
    {45205, "Calibrated RGB color space"}, {45206, "Lab color space"}, {45207, "ICC based color space"},
    {45208, "Separation color space"}, {45209, "DeviceN color space"}, {45210, "Color space with tiling pattern"},
    {45211, "Color space with uncolored tiling pattern"}, {45212, "Tiling base color space"},
    {45213, "Color space with shading pattern"}, {45214, "Indexed color space"}, {45215, "NChannel color space"},
};

// Each test gets a fresh document and string table entries. Spaces are built from objects of that
// document, and report items from configurations of a database made on first use, so both must
// outlive the items; TearDown takes them down in that order.
class GrReportGeneratorColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A failure here ends SetUp and the test body is not run, but TearDown still is, so
        // TearDown has to cope with pointers that were not yet filled.
        ASSERT_TRUE(GOInitialize());
        // The language is the same "enUS" that the record contexts below are given. The count is
        // worked out from the array, so adding a text needs no second change.
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", kRGCTStrings,
                                 static_cast<int32_t>(sizeof(kRGCTStrings) / sizeof(kRGCTStrings[0])));
        fDocument.reset(new GODocument(true));
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        // The order matters: items refer to configurations that the database's store holds, so
        // they go first. The document handle is dropped before the document itself, and the
        // library is shut down after all of its objects are gone.
        fItems.clear();
        fDatabase.reset();
        fDoc = GADoc();
        fDocument.reset();
        GOTerminate();
        // Default hooks are put back so that what SetUp registered does not reach into the next
        // test.
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    GAName Name(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GANumber Num(double v) const { return GANumber(fDoc, v, kGADirect); }
    // The elements come in as GAObject, so one array can mix names, numbers, dictionaries and
    // streams.
    GAArray Arr(std::initializer_list<GAObject> items) const {
        GAArray array(fDoc, kGADirect);
        for (const GAObject& item : items) array.Append(item);
        return array;
    }
    GAArray Numbers(std::initializer_list<double> values) const {
        GAArray array(fDoc, kGADirect);
        for (double v : values) array.Append(Num(v));
        return array;
    }
    // Dictionaries are direct unless asked otherwise. The shading pattern asks for an indirect
    // one, as it is handed to the factory by itself and not inside an array.
    GADict Dict(std::initializer_list<std::pair<const char*, GAObject>> entries, int32_t mode = kGADirect) const {
        GADict dict(fDoc, mode);
        for (const auto& entry : entries) dict.Put(GName(entry.first), entry.second);
        return dict;
    }
    GAStream Stream(const GADict& dict, const std::string& data) const {
        // The length is given along with the data, so a profile with zero bytes inside goes in
        // whole. The filter table is empty, meaning the bytes are stored as they are.
        return GAStream(fDoc, dict, GBuffer(data.data(), static_cast<int32_t>(data.size())), GTable<GAFilter>(),
                        kGAIndirect);
    }
    // Tint 1 gives (0.1, 0.9, 0, 0.2) in an alternate of four components.
    GADict TintToCMYK() const {
        // An exponential function gives C0 + x^N * (C1 - C0). With N = 1 it is linear from no ink,
        // so tint 0.5 would give half of C1, and tint 1 gives the C1 values that the "CMYK values"
        // row prints.
        return Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", Numbers({0, 0, 0, 0})},
                     {"C1", Numbers({0.1, 0.9, 0, 0.2})}, {"N", Num(1)}});
    }
    GOColorSpaceResource* Space(const GAObject& object) const {
        GOColorSpaceResource* space = GOObjectFactory::GetInstance()->CreateColorSpace(object, true);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A null
        // pointer is thus reported here and still returned, and a caller that goes on to use it
        // has to check.
        EXPECT_NE(space, nullptr);
        return space;
    }
    GOColorSpaceResource* Separation(const char* name, const char* alternate) const {
        // The array is indirect, so two calls with the same arguments make two objects with
        // numbers of their own. The tests on equal spaces rest on this.
        GAArray array(fDoc, kGAIndirect);
        array.Append(Name("Separation"));
        array.Append(Name(name));
        array.Append(Name(alternate));
        array.Append(TintToCMYK());
        return Space(array);
    }

    // [/DeviceN [/Cyan /None /Gold] /DeviceCMYK f], with `colorants` an
    // attributes dictionary giving Gold its Separation space.
    GOColorSpaceResource* DeviceN(bool colorants, bool nChannel = false) const {
        // Three Domain pairs stand for three inputs, one per colorant with None counted, and four
        // Range pairs for the four CMYK outputs. A PostScript calculator function must have a
        // Range.
        GADict function = Dict({{"FunctionType", Num(4)}, {"Domain", Numbers({0, 1, 0, 1, 0, 1})},
                                {"Range", Numbers({0, 1, 0, 1, 0, 1, 0, 1})}});
        GAArray array(fDoc, kGAIndirect);
        array.Append(Name("DeviceN"));
        // Three names, but the report counts two separations and lists None apart under "None
        // Channels: 1".
        array.Append(Arr({Name("Cyan"), Name("None"), Name("Gold")}));
        array.Append(Name("DeviceCMYK"));
        // With c, n and g on the stack, exch gives c g n, pop drops n, the zeros give c g 0 0, and
        // the roll moves g to the top: c 0 0 g. Cyan thus prints as cyan, Gold as black, and None
        // has no effect.
        array.Append(Stream(function, "{ exch pop 0 0 3 -1 roll }"));
        // The attributes dictionary is the optional fifth element of the array. It is left out
        // altogether when there is nothing to put in it, which gives the plain DeviceN case.
        if (colorants || nChannel) {
            GADict attributes(fDoc, kGADirect);
            if (colorants) {
                GADict map(fDoc, kGADirect);
                map.Put(GName("Gold"), Arr({Name("Separation"), Name("Gold"), Name("DeviceCMYK"), TintToCMYK()}));
                attributes.Put(GName("Colorants"), map);
            }
            // This Subtype is what turns the section title and the base space name from DeviceN
            // into NChannel.
            if (nChannel) attributes.Put(GName("Subtype"), Name("NChannel"));
            array.Append(attributes);
        }
        return Space(array);
    }

    // An item of the category with one record per space (or table of
    // spaces), on pages 0, 1, ...
    GrReportItem& Item(const char* category, const std::vector<std::vector<GOColorSpaceResource*>>& records,
                       const char* pageRange = nullptr) {
        // The database is made on the first call and shared by the later items of the same test.
        if (!fDatabase) fDatabase.reset(new GrReportDatabase());
        GrRecordConfigStore& store = fDatabase->GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetText(GBuffer("enUS"), GString("Colour"));
        GrRecordConstants* constants = store.NewConstants();
        constants->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(category))));
        // The serial is the number of items made so far, so no two items of a test have equal
        // constants, even when their category is the same.
        constants->SetOwnedValue(GName("Serial"), GAutoPtr<GrValue>(new GrValueString(GString(std::to_string(fItems.size()).c_str()))));
        GrRecordConfiguration& configuration = *store.GetOrCreate(context, constants, 3, true);
        fItems.emplace_back(new GrReportItem(configuration, GRectBase<double>()));
        // The vector holds pointers, so references returned earlier stay good when it grows. Tests
        // may keep several items at once.
        GrReportItem& item = *fItems.back();
        for (size_t i = 0; i < records.size(); ++i) {
            GrRecordObject entry(GAutoPtr<GrObjectID>(new GrAnyObjectID(static_cast<int32_t>(i))));
            // Makes a new value object on each call, because the record or table it goes into
            // takes ownership of it.
            auto value = [](GOColorSpaceResource* space) {
                auto* v = new GrValueColorSpace();
                v->SetColorSpace(space);
                return GAutoPtr<GrValue>(v);
            };
            // One space is stored directly and several as a table, which are the two forms the
            // generator has to read. An empty list stores no value at all, giving a record without
            // a colour space.
            if (records[i].size() == 1) {
                entry.SetValue(GName("ColorSpace"), value(records[i][0]));
            } else if (!records[i].empty()) {
                auto* table = new GrValueTable();
                for (GOColorSpaceResource* space : records[i]) table->Append(value(space));
                entry.SetValue(GName("ColorSpace"), GAutoPtr<GrValue>(table));
            }
            // The same text goes on each record of the item, whatever its category. In a
            // "ColorInfo" item it has no effect on the pages found, which one of the tests checks.
            if (pageRange) entry.SetValue(GName("ColorSpacePageRange"), GAutoPtr<GrValue>(new GrValueString(GString(pageRange))));
            // Pages are stored counting from 0 and shown counting from 1: record 0 is stored with
            // 4 and reads "pages 5", record 3 is stored with 7 and reads as page 8.
            item.AddEntry(entry, static_cast<int32_t>(i) + 4);
        }
        return item;
    }

    std::unique_ptr<GODocument> fDocument;
    GADoc fDoc;
    // Null until the first call of Item; tests that make no item through it leave it so.
    std::unique_ptr<GrReportDatabase> fDatabase;
    std::vector<std::unique_ptr<GrReportItem>> fItems;
};

TEST_F(GrReportGeneratorColorTest, EveryFamilyWritesItsRows) {
    // If the file is not there, reading yields an empty string. That is checked after the table of
    // cases, so those run on any machine.
    std::ifstream file("/usr/share/color/icc/ghostscript/default_cmyk.icc", std::ios::binary);
    std::stringstream profileBytes;
    profileBytes << file.rdbuf();
    const std::string profile = profileBytes.str();

    // The base space in the expected rows comes from the ColorSpace inside the shading, here
    // DeviceCMYK.
    GADict pattern = Dict({{"PatternType", Num(2)},
                           {"Shading", Dict({{"ShadingType", Num(2)}, {"ColorSpace", Name("DeviceCMYK")},
                                             {"Coords", Numbers({0, 0, 1, 0})}, {"Function", TintToCMYK()}})}},
                          kGAIndirect);
    // PaintType 1 is a tile that brings its own colours, so its rows name no base space. The
    // uncoloured case further down uses PaintType 2 and does.
    GADict tiling = Dict({{"PatternType", Num(1)}, {"PaintType", Num(1)}, {"TilingType", Num(1)},
                          {"BBox", Numbers({0, 0, 10, 10})}, {"XStep", Num(10)}, {"YStep", Num(10)},
                          {"Resources", Dict({})}});
    GAStream tilingStream = Stream(tiling, "0 0 5 5 re f");

    // The space is made by a function rather than stored, so it is created inside the loop, where
    // a failure is reported with the name of its case.
    const struct Case {
        const char* name;
        std::function<GOColorSpaceResource*()> make;
        const char* section;
        const char* rows;
    } cases[] = {
        {"DeviceGray", [&] { return Space(Name("DeviceGray")); }, "Device grayscale color space", ""},
        {"DeviceCMYK", [&] { return Space(Name("DeviceCMYK")); }, "Device CMYK color space", ""},
        {"Indexed",
         [&] {
             // The highest index is 3, so the table has four entries of three RGB bytes each, 12
             // in all, as long as the string. The Range row shows that highest index and not the
             // number of entries.
             return Space(Arr({Name("Indexed"), Name("DeviceRGB"), Num(3),
                               GAString(fDoc, GBuffer("abcdefghijkl"), kGADirect)}));
         },
         "Indexed color space", "Base Space: RGB\nRange: 3\n"},
        {"Separation", [&] { return Separation("Gold", "DeviceCMYK"); }, "Separation color space",
         "Name: Gold (swatch)\nAlternate Space: CMYK\nCMYK values: [0.10, 0.90, 0.00, 0.20]\n"},
        {"Separation RGB", [&] { return Separation("Gold", "DeviceRGB"); }, "Separation color space",
         "Name: Gold (swatch)\nAlternate Space: RGB\n"},
        {"DeviceN", [&] { return DeviceN(false); }, "DeviceN color space",
         "Separations: 2\nSeparation Names: Cyan\n: Gold\nAlternate Space: CMYK\nNone Channels: 1\n"},
        // A colorant the attributes give a space of shows a swatch.
        {"DeviceN with colorants", [&] { return DeviceN(true); }, "DeviceN color space",
         "Separations: 2\nSeparation Names: Cyan\n: Gold (swatch)\nAlternate Space: CMYK\nNone Channels: 1\n"},
        {"NChannel", [&] { return DeviceN(false, true); }, "NChannel color space",
         "Separations: 2\nSeparation Names: Cyan\n: Gold\nAlternate Space: CMYK\nNone Channels: 1\n"},
        {"Indexed over NChannel",
         [&] {
             // The base has three components, since None counts as one, so indices 0 and 1 need 2
             // * 3 = 6 bytes. The base is passed as the object of a space already made, not as a
             // fresh array.
             return Space(Arr({Name("Indexed"), GAObject(DeviceN(false, true)->GetObject()), Num(1),
                               GAString(fDoc, GBuffer("abcdef"), kGADirect)}));
         },
         "Indexed color space", "Base Space: NChannel\nRange: 1\n"},
        {"CalRGB",
         [&] {
             // BlackPoint is left out on purpose: the row is still written, with the default of
             // three zeros. Points and matrix print with four decimals, gamma with two.
             return Space(Arr({Name("CalRGB"),
                               Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}, {"Gamma", Numbers({1.8, 1.8, 1.8})},
                                     {"Matrix", Numbers({0.4497, 0.2446, 0.0252, 0.3163, 0.672, 0.1412, 0.1845, 0.0833, 0.9227})}})}));
         },
         "Calibrated RGB color space",
         "White Point: [0.9505, 1.0000, 1.0890]\nBlack Point: [0.0000, 0.0000, 0.0000]\nGamma: [1.80, 1.80, 1.80]\n"
         "Matrix: [0.4497, 0.2446, 0.0252, 0.3163, 0.6720, 0.1412, 0.1845, 0.0833, 0.9227]\n"},
        {"CalGray",
         [&] {
             // Here the gamma is one number, so its row has no brackets, unlike the three gammas
             // of CalRGB.
             return Space(Arr({Name("CalGray"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})},
                                                      {"BlackPoint", Numbers({0.01, 0.02, 0.03})}, {"Gamma", Num(2.2)}})}));
         },
         "Calibrated grayscale color space",
         "White Point: [0.9505, 1.0000, 1.0890]\nBlack Point: [0.0100, 0.0200, 0.0300]\nGamma: 2.20\n"},
        {"Lab",
         [&] {
             // Four numbers are given, for a and b, but six are shown: the row starts with the
             // fixed 0 to 100 of the lightness.
             return Space(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})},
                                                  {"Range", Numbers({-128, 127, -50.5, 60})}})}));
         },
         "Lab color space",
         "White Point: [0.9642, 1.0000, 0.8249]\nBlack Point: [0.0000, 0.0000, 0.0000]\n"
         "Range: [0.00, 100.00, -128.00, 127.00, -50.50, 60.00]\n"},
        {"ICCBased unreadable",
         [&] {
             // The bytes are no ICC profile, so no profile name or space can be shown. The Range
             // row is still there, with one default pair of 0 and 1 for each of the N = 3
             // components.
             return Space(Arr({Name("ICCBased"), Stream(Dict({{"N", Num(3)}}), "not a profile at all")}));
         },
         "ICC based color space", "Range: [0.00, 1.00, 0.00, 1.00, 0.00, 1.00]\nline Invalid ICC Space\n"},
        {"Shading pattern", [&] { return Space(pattern); }, "Color space with shading pattern",
         "Pattern Type: Smooth Shading\nBase Space: CMYK\n"},
        {"Coloured tiling pattern", [&] { return Space(tilingStream); }, "Color space with tiling pattern",
         "Pattern Type: Colored Tile\n"},
        {"Uncoloured tiling pattern",
         [&] {
             GADict uncolored = Dict({{"PatternType", Num(1)}, {"PaintType", Num(2)}, {"TilingType", Num(1)},
                                      {"BBox", Numbers({0, 0, 10, 10})}, {"XStep", Num(10)}, {"YStep", Num(10)},
                                      {"Resources", Dict({})}});
             // The third element is the space that colours the tile, and it becomes the "Base
             // Space: Gray" row.
             return Space(Arr({Name("UncoloredPattern"), Stream(uncolored, "0 0 5 5 re f"), Name("DeviceGray")}));
         },
         "Color space with uncolored tiling pattern", "Pattern Type: Uncolored Tile\nBase Space: Gray\n"},
        {"Tiling base", [&] { return Space(Arr({Name("Pattern"), Name("DeviceRGB")})); }, "Tiling base color space", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GOColorSpaceResource* space = c.make();
        // An ASSERT leaves the whole test, so the cases after a null space would not run.
        ASSERT_NE(space, nullptr);
        RecordingColorWriter writer;
        // CollectColorSpaces is not called here, so the writer knows no page ranges and falls back
        // on the record's page.
        GrReportItem& item = Item("ColorInfo", {{space}});
        writer.WriteColorInfoOfItem(item);
        // A space without rows gives exactly five calls: section, item, pages, end item and end
        // record. Fewer would make the indexing below read past the end.
        ASSERT_GE(writer.calls.size(), 5u);
        EXPECT_EQ(writer.calls[0], std::string("section ") + c.section);
        EXPECT_EQ(writer.calls[1], "item 0");
        EXPECT_EQ(writer.calls[2], "pages 5");  // no page range stored: the record's page
        EXPECT_EQ(writer.calls[writer.calls.size() - 2], "end item");
        EXPECT_EQ(writer.calls.back(), "end record");
        EXPECT_EQ(writer.Rows(), c.rows);
    }

    // Skipping returns from the test, so it has to stand after the loop, whose cases need no
    // installed profile.
    if (profile.size() < 128) GTEST_SKIP() << "needs the installed ICC profiles (libgs-common)";
    RecordingColorWriter writer;
    writer.WriteColorInfoOfItem(Item("ColorInfo", {{Space(Arr({Name("ICCBased"), Stream(Dict({{"N", Num(4)}}), profile)}))}}));
    const std::string rows = writer.Rows();
    // The comparison stops after the "ICC Name: " label, because the name itself depends on the
    // installed profile. The last check asks just that it is not empty.
    EXPECT_EQ(rows.rfind("Range: [0.00, 1.00, 0.00, 1.00, 0.00, 1.00, 0.00, 1.00]\nICC Name: ", 0), 0u) << rows;
    EXPECT_NE(rows.find("\nICC Space: CMYK\n"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("ICC Name: \n"), std::string::npos) << rows;
}

// Equal Separation spaces of two objects share one page range, the later
// text winning; a table writes each space and ends its record once.
TEST_F(GrReportGeneratorColorTest, PageRangesAreFoundForEqualSpacesOfOtherObjects) {
    GOColorSpaceResource* first = Separation("Gold", "DeviceCMYK");
    GOColorSpaceResource* second = Separation("Gold", "DeviceCMYK");
    GOColorSpaceResource* other = Separation("Silver", "DeviceCMYK");
    // If the factory returned one resource for both, the lookup could succeed by pointer alone and
    // the test would prove nothing about equal content.
    ASSERT_NE(first, second);
    GTable<GrReportItem*> items;
    items.Append(&Item("ColorPageRanges", {{first}}, "1-3"));
    // The second text replaces the first and is not merged with it: after "1-3" and then "2, 7", a
    // lookup through either Gold space gives "2, 7".
    items.Append(&Item("ColorPageRanges", {{second}}, "2, 7"));
    items.Append(&Item("ColorInfo", {{other}}, "9"));  // not a page-range item
    RecordingColorWriter writer;
    writer.CollectColorSpaces(items);
    GString text;
    ASSERT_TRUE(writer.GetPageRange(first, text));
    EXPECT_EQ(RGCTText(text), "2, 7");
    EXPECT_FALSE(writer.GetPageRange(other, text));

    // Three records: a table of two spaces, one with no space, and a single space. This item was
    // not among the collected ones, and both of its Gold spaces are written.
    writer.WriteColorInfoOfItem(Item("ColorInfo", {{first, other}, {}, {second}}));
    std::vector<std::string> pages;
    int32_t records = 0;
    for (const std::string& call : writer.calls) {
        if (call.rfind("pages ", 0) == 0) pages.push_back(call);
        if (call == "end record") ++records;
    }
    // Both Gold spaces use the collected range. Silver has none, so it shows the page of record 0,
    // stored as 4 and printed as 5, and not the "9" of its own item.
    EXPECT_EQ(pages, (std::vector<std::string>{"pages 2, 7", "pages 5", "pages 2, 7"}));
    EXPECT_EQ(records, 2);  // the record without a space has no end
}

// Colour spaces of other objects that the chapter would show alike (three
// Gold separations over two items) are one section, where the first is,
// with the pages of all; a space shown otherwise keeps its own.
TEST_F(GrReportGeneratorColorTest, SpacesShownAlikeAreListedOnceWithAllTheirPages) {
    GOColorSpaceResource* silver = Separation("Silver", "DeviceCMYK");
    // The records of this item are shown as pages 5, 6 and 7, with Gold on the first and last and
    // Silver between them.
    GrReportItem& first = Item("ColorInfo", {{Separation("Gold", "DeviceCMYK")}, {silver}, {Separation("Gold", "DeviceCMYK")}});
    // The three empty records are there to move Gold to record 3, which is shown as page 8.
    GrReportItem& second = Item("ColorInfo", {{}, {}, {}, {Separation("Gold", "DeviceCMYK")}});
    GTable<GrReportItem*> items;
    items.Append(&first);
    items.Append(&second);
    RecordingColorWriter writer;
    // Both items have to be collected before the first is written, since its Gold section already
    // lists the page found in the second.
    writer.CollectColorSpaces(items);
    writer.WriteColorInfoOfItem(first);
    // Adds no section: its one space has been shown with the first item.
    writer.WriteColorInfoOfItem(second);
    std::vector<std::string> shown;
    for (const std::string& call : writer.calls)
        if (call.rfind("section ", 0) == 0 || call.rfind("pages ", 0) == 0 || call.rfind("item ", 0) == 0 ||
            call.rfind("Name: ", 0) == 0)
            shown.push_back(call);
    // Gold lies on pages 5, 7 and 8, and neighbouring pages are joined, hence "5,7-8". Page 6
    // belongs to Silver alone, which keeps its own section.
    EXPECT_EQ(shown, (std::vector<std::string>{"section Separation color space", "item 0", "pages 5,7-8",
                                               "Name: Gold (swatch)", "section Separation color space", "item 1",
                                               "pages 6", "Name: Silver (swatch)"}))
        << ::testing::PrintToString(writer.calls);
}

TEST_F(GrReportGeneratorColorTest, TheBaseWritesNothingButForwardsSwatchRows) {
    // WriteRow is the one call overridden, so the Name row can get here just by the base's
    // WriteSwatchRow passing it on.
    struct Rows : GrReportGeneratorColor {
        std::string rows;
        void WriteRow(const GString& label, const GString& value) override {
            rows += RGCTText(label) + "=" + RGCTText(value) + ";";
        }
    } writer;
    writer.WriteColorInfoOfItem(Item("ColorInfo", {{Separation("Gold", "DeviceRGB")}}));
    EXPECT_EQ(writer.rows, "Name=Gold;Alternate Space=RGB;");
    // The base class can be used by itself; this run checks that a whole item passes through its
    // default calls without a writer behind them.
    GrReportGeneratorColor silent;
    silent.WriteColorInfoOfItem(Item("ColorInfo", {{Separation("Gold", "DeviceCMYK")}}));
    EXPECT_EQ(RGCTText(GrReportGeneratorColor::ShortDescription(nullptr)), "Unknown");
}

// The colour information items of one configuration and page have one
// text; their order is that of their spaces' sections (name, then rows),
// then of the spaces' object numbers, whatever order the items came in
// (the record gives them in the order of its value table, which hashes
// the spaces by where they lie in memory).
TEST_F(GrReportGeneratorColorTest, ItemsOfOneTextSortByTheirSpacesNames) {
    // Item gives each item a configuration of its own, but here the items must share one, so that
    // the configuration cannot decide their order. The database is declared before the items and
    // is therefore destroyed after them.
    GrReportDatabase database;
    GrRecordConfigStore& store = database.GetConfigurationStore();
    GrRecordContext* context = store.NewContext();
    context->SetText(GBuffer("enUS"), GString("Colour"));
    GrRecordConstants* constants = store.NewConstants();
    constants->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer("ColorInfo"))));
    GrRecordConfiguration& configuration = *store.GetOrCreate(context, constants, 3, true);
    // Made in the reverse of the expected order; the two Gold spaces are
    // alike but for their objects.
    GOColorSpaceResource* goldLater = Separation("Gold", "DeviceCMYK");
    GOColorSpaceResource* gold = Separation("Gold", "DeviceCMYK");
    ASSERT_NE(gold->GetObject().GetObjectNumber(), goldLater->GetObject().GetObjectNumber());
    GOColorSpaceResource* blue = Separation("Blue", "DeviceCMYK");
    GOColorSpaceResource* rgb = Space(Name("DeviceRGB"));
    GOColorSpaceResource* cmyk = Space(Name("DeviceCMYK"));
    // Which Gold object has the lower number is asked rather than assumed, so the test does not
    // depend on how the document hands out numbers.
    const bool goldFirst = gold->GetObject().GetObjectNumber() < goldLater->GetObject().GetObjectNumber();
    std::vector<std::unique_ptr<GrReportItem>> items;
    for (GOColorSpaceResource* space : {goldLater, gold, blue, rgb, cmyk}) {
        items.emplace_back(new GrReportItem(configuration, GRectBase<double>()));
        // Each item gets the same record id and, below, the same page, which leaves the colour
        // spaces as the one difference between them.
        GrRecordObject entry(GAutoPtr<GrObjectID>(new GrAnyObjectID(7)));
        auto* value = new GrValueColorSpace();
        value->SetColorSpace(space);
        entry.SetValue(GName("ColorSpace"), GAutoPtr<GrValue>(value));
        items.back()->AddEntry(entry, 2);
    }
    // The items were made as Gold, Gold, Blue, RGB, CMYK, so index 4 comes first: "Device CMYK
    // color space" sorts before "Device RGB color space", and both before "Separation color
    // space". Blue then precedes Gold by its rows, and the object numbers settle the two Golds.
    const std::vector<GrReportItem*> expected = {items[4].get(), items[3].get(), items[2].get(),
                                                 goldFirst ? items[1].get() : items[0].get(),
                                                 goldFirst ? items[0].get() : items[1].get()};
    std::vector<GrReportItem*> forward, backward;
    for (auto& item : items) forward.push_back(item.get());
    backward.assign(forward.rbegin(), forward.rend());
    // A stable sort keeps items it takes for equal in the order they came. If the comparison left
    // a tie, the forward and backward lists would end up different and one of them would fail.
    for (std::vector<GrReportItem*>* order : {&forward, &backward}) {
        std::stable_sort(order->begin(), order->end(), GrReportGenerator::CompareReportItems);
        EXPECT_EQ(*order, expected);
    }
}

}  // namespace
