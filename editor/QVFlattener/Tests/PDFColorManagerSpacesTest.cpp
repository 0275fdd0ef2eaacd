// The colour spaces that write ink-value entries back: their families and
// inks, the sharing of spaces, the sampled tint transforms, and pages
// painted in them, checked by qpdf and rendered by Ghostscript.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CodedError.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "InkSpaceCache.h"
#include "OvTestSupport.h"
#include "PDFColorManager.h"
#include "QVFlattenerTestSupport.h"

namespace {

class PDFColorManagerSpacesTest : public qvtest::DocumentTest {
protected:
    void SetUp() override {
        qvtest::DocumentTest::SetUp();
        fDocument = Pages({"/Contents 4 0 R /Resources << >>"}, {govfixture::Stream("", "")});
    }
    GADoc Doc() { return fDocument->GetGADoc(); }

    int32_t Entry(PDFColorManager& manager, std::map<int, double> values, double others = 0) {
        std::unique_ptr<PDFInkEntry> entry(new PDFInkEntry(others));
        for (int i = 0; i < manager.GetInkCount(); ++i) entry->values[i] = others;
        for (const auto& v : values) entry->values[v.first] = v.second;
        return manager.InternEntry(std::move(entry));
    }

    // "Separation Gold" or "DeviceN Cyan Black", or the name of a device
    // space.
    static std::string Describe(const GAObject& space) {
        if (space.GetType() == kGAName) {
            GBuffer bytes;
            GAName(space).GetString(bytes);
            return GBufferToStdString(bytes);
        }
        const GAArray array(space);
        GAName family;
        array.GetName(family, 0);
        GBuffer bytes;
        family.GetString(bytes);
        std::string text = GBufferToStdString(bytes);
        GAObject inks;
        array.Get(inks, 1);
        if (inks.GetType() == kGAName) {
            GAName(inks).GetString(bytes);
            return text + " " + GBufferToStdString(bytes);
        }
        const GAArray names(inks);
        for (int32_t i = 0; i < names.GetCount(); ++i) {
            GAName name;
            names.GetName(name, i);
            name.GetString(bytes);
            text += " " + GBufferToStdString(bytes);
        }
        return text;
    }

    static std::vector<int> Samples(const GAObject& space) {
        const GAArray array(space);
        GAStream tint;
        array.GetStream(tint, 3);
        GBuffer data;
        tint.GetData(data);
        return std::vector<int>(data.Data(), data.Data() + data.Length());
    }

    std::unique_ptr<GODocument> fDocument;
};

}  // namespace

TEST_F(PDFColorManagerSpacesTest, SpacesOfEntries) {
    PDFColorManager manager;
    const int32_t gold = manager.AddSeparation(GBuffer("Gold"), 0, 0.2, 0.8, 0.1);
    int32_t family = 0;

    // Process inks only: DeviceCMYK; with every process ink asked for, the
    // inks that are painted.
    const int32_t cyanBlack = Entry(manager, {{0, 0.2}, {3, 1}});
    EXPECT_EQ(Describe(manager.GetColorSpace(Doc(), cyanBlack, family, false)), "DeviceCMYK");
    EXPECT_EQ(family, PDFColorManager::kFamilyDeviceCMYK);
    EXPECT_EQ(Describe(manager.GetColorSpace(Doc(), cyanBlack, family, true)), "DeviceN Cyan Black");
    EXPECT_EQ(family, PDFColorManager::kFamilyDeviceN);

    // One spot ink: a Separation whose transform has two samples, the
    // second its CMYK equivalent in bytes (255 − floor(0.9 × 255 + 0.5) = 25).
    const int32_t goldOnly = Entry(manager, {{gold, 0.7}});
    const GAObject separation = manager.GetColorSpace(Doc(), goldOnly, family, false);
    EXPECT_EQ(Describe(separation), "Separation Gold");
    EXPECT_EQ(family, PDFColorManager::kFamilySeparation);
    EXPECT_EQ(Samples(separation), (std::vector<int>{0, 0, 0, 0, 0, 51, 204, 25}));
    // The same inks share the space.
    const int32_t goldLess = Entry(manager, {{gold, 0.2}});
    EXPECT_TRUE(manager.GetColorSpace(Doc(), goldLess, family, false).IsSameObject(separation));

    // Knockout and overprint forms of one colour are different spaces.
    const int32_t knockout = Entry(manager, {{0, 0.5}, {gold, 0.1}});
    const int32_t overprint = Entry(manager, {{0, 0.5}, {1, 0}, {gold, 0.1}}, -1);
    EXPECT_EQ(Describe(manager.GetColorSpace(Doc(), knockout, family, false)), "DeviceN Cyan Gold");
    EXPECT_EQ(Describe(manager.GetColorSpace(Doc(), overprint, family, false)), "DeviceN Cyan Magenta Gold");

    // Separations: the process inks together, the spot inks alone; in an
    // overprint entry every ink alone.
    std::vector<GAObject> spaces;
    std::vector<int32_t> families;
    EXPECT_TRUE(manager.GetSeparationSpaces(Doc(), knockout, spaces, families));
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(Describe(spaces[0]), "DeviceCMYK");
    EXPECT_TRUE(spaces[1].IsSameObject(separation));
    EXPECT_EQ(families, (std::vector<int32_t>{514, 32}));
    const int32_t cyanGoldOver = Entry(manager, {{0, 0.5}, {gold, 0.1}}, -1);
    EXPECT_TRUE(manager.GetSeparationSpaces(Doc(), cyanGoldOver, spaces, families));
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(Describe(spaces[0]), "Separation Cyan");
    EXPECT_EQ(Describe(spaces[1]), "Separation Gold");
    EXPECT_FALSE(manager.GetSeparationSpaces(Doc(), 0, spaces, families));
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_EQ(Describe(spaces[0]), "DeviceCMYK");

    // Two spot inks of (0.5, 0, 0, 0): 127 for either alone, 191 for both.
    const int32_t half1 = manager.AddSeparation(GBuffer("Half1"), 0.5, 0, 0, 0);
    const int32_t half2 = manager.AddSeparation(GBuffer("Half2"), 0.5, 0, 0, 0);
    const int32_t halves = Entry(manager, {{half1, 1}, {half2, 1}});
    const std::vector<int> samples = Samples(manager.GetColorSpace(Doc(), halves, family, false));
    EXPECT_EQ(samples, (std::vector<int>{0, 0, 0, 0, 127, 0, 0, 0, 127, 0, 0, 0, 191, 0, 0, 0}));
}

TEST_F(PDFColorManagerSpacesTest, ManyInksGoIntoGroupsOfEight) {
    PDFColorManager manager;
    std::map<int, double> ten = {{0, 0.1}, {2, 0.3}};
    for (int i = 0; i < 8; ++i)
        ten[manager.AddSeparation(GBuffer(("S" + std::to_string(i)).c_str()), 0.1 * i, 0, 0, 0)] = 0.5;
    const int32_t entry = Entry(manager, ten);
    std::vector<GAObject> spaces;
    std::vector<int32_t> families;
    EXPECT_TRUE(manager.GetDeviceNSpaces(Doc(), entry, spaces, families));
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(Describe(spaces[0]), "DeviceN Cyan Yellow S0 S1 S2 S3 S4 S5");
    EXPECT_EQ(Describe(spaces[1]), "DeviceN S6 S7");
    EXPECT_EQ(families, (std::vector<int32_t>{64, 64}));
    EXPECT_EQ(Samples(spaces[0]).size(), 4u * 256);
    // As one space its transform would need 4 × 2^10 bytes: refused.
    int32_t family = 0;
    try {
        manager.GetColorSpace(Doc(), entry, family, false);
        FAIL() << "a space over ten inks was made";
    } catch (const PDFPaintError& e) {
        EXPECT_EQ(e.GetErrorCode(), 0x60u);
    }
    // The samples of more than eight inks are never built.
    EXPECT_THROW(InkSpaceCache::TintSamples(manager, 0x3FF), PDFPaintError);
    // A group of one ink is a Separation.
    const int32_t nine = Entry(manager, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
    EXPECT_TRUE(manager.GetDeviceNSpaces(Doc(), nine, spaces, families));
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(Describe(spaces[1]), "Separation S4");
    EXPECT_EQ(families[1], 32);
}

// Squares painted in the spaces of a few entries: qpdf finds the written
// file sound, Ghostscript's plates hold each entry's tints, and its CMYK
// rendering, which goes through the tint transforms, the inks' CMYK
// equivalents multiplied through their complements.
TEST_F(PDFColorManagerSpacesTest, WrittenSpacesRenderTheirTints) {
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "qpdf or Ghostscript missing";
    if (ovtest::RunTool({"/usr/bin/python3", "-c", "import numpy, PIL"}) != 0) GTEST_SKIP() << "numpy or PIL missing";
    PDFColorManager manager;
    const int32_t gold = manager.AddSeparation(GBuffer("Gold"), 0, 0.2, 0.8, 0.1);
    const int32_t teal = manager.AddSeparation(GBuffer("Teal"), 0.9, 0, 0.4, 0);
    const int32_t rose = manager.AddSeparation(GBuffer("Rose"), 0, 0.6, 0.1, 0);
    const std::vector<std::map<int, double>> entries = {
        {{gold, 0.6}},
        {{0, 0.3}, {teal, 0.5}},
        {{0, 0.2}, {3, 1}},
        {{1, 0.4}, {gold, 1}, {teal, 0.25}, {rose, 0.75}},
        {{teal, 1}, {rose, 1}},
    };
    GAObject pageObject;
    Doc().GetObject(pageObject, 3);
    const GADict page(pageObject);
    GADict resources;
    page.GetDict(resources, GName("Resources"));
    GADict spaces(Doc(), kGADirect);
    std::string content;
    std::vector<std::string> points;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t number = Entry(manager, entries[i]);
        int32_t family = 0;
        const GAObject space = manager.GetColorSpace(Doc(), number, family, true);
        const std::string name = "CS" + std::to_string(i);
        spaces.Put(GName(name.c_str()), space);
        std::ostringstream operands;
        for (int ink = 0; ink < manager.GetInkCount(); ++ink)
            if (entries[i].count(ink)) operands << entries[i].at(ink) << ' ';
        const int x = 10 + 20 * static_cast<int>(i);
        content += "/" + name + " cs " + operands.str() + "scn " + std::to_string(x) + " 40 10 10 re f\n";
        points.push_back(std::to_string(x + 5) + "," + std::to_string(100 - 45));
    }
    resources.Put(GName("ColorSpace"), spaces);
    const GTable<GAFilter> unfiltered;
    page.Put(GName("Contents"),
             GAStream(Doc(), GADict(Doc(), kGADirect), GBuffer(content.c_str()), unfiltered, kGAIndirect));
    const std::string saved = Save(*fDocument, "spaces.pdf");

    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;

    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("editor/QVFlattener/Tests/ink_plates.py"), saved,
                                     fScratch.Path()};
    args.insert(args.end(), points.begin(), points.end());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::map<std::string, int> rendered;  // "point kind name" → value
    std::istringstream lines(output);
    std::string point, kind, name;
    int value;
    while (lines >> point >> kind >> name >> value) rendered[point + " " + kind + " " + name] = value;

    const char* const plateNames[] = {"Cyan", "Magenta", "Yellow", "Black", "Gold", "Teal", "Rose"};
    for (size_t i = 0; i < entries.size(); ++i) {
        double cmyk[4] = {0, 0, 0, 0};
        bool spot = false;
        for (int ink = 0; ink < manager.GetInkCount(); ++ink) {
            const double tint = entries[i].count(ink) ? entries[i].at(ink) : 0;
            const std::string key = points[i] + " sep " + plateNames[ink];
            ASSERT_TRUE(rendered.count(key)) << key;
            EXPECT_NEAR(rendered[key], 255 * tint, 1.0) << key;
            if (ink >= 4 && tint > 0) spot = true;
            double e[4];
            manager.GetCMYK(ink, e[0], e[1], e[2], e[3]);
            for (int c = 0; c < 4; ++c) cmyk[c] = 1 - (1 - cmyk[c]) * (1 - tint * e[c]);
        }
        if (!spot) continue;
        // The product of (1 − tint × equivalent) is multilinear in the
        // tints, so the sampled transform interpolates it exactly between
        // the corners: within the bytes' rounding.
        for (int c = 0; c < 4; ++c) {
            const std::string key = points[i] + " cmyk " + std::string(1, "CMYK"[c]);
            EXPECT_NEAR(rendered[key], 255 * cmyk[c], 2.0) << key;
        }
    }
}
