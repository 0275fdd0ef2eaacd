// PDF colours of the page content as ink-value entries: the colour-space
// families, the paint modes, spot colorants joining the ink set with their
// CMYK equivalents, RGB, Lab and ICC-based colours against transicc under
// the editor's default profiles, and pages with far too many colorants.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "CodedError.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOICCSpace.h"
#include "GOIndexedSpace.h"
#include "GOSeparationSpace.h"
#include "GOTintValue.h"
#include "GPathName.h"
#include "GStreamUtilities.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GOGraphicsState.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GException.h"
#include "GExceptionHandler.h"
#include "OvTestSupport.h"
#include "PDFColorManager.h"
#include "QVFlattenCheckVisitor.h"
#include "QVFlattenerTestSupport.h"
#include "ResourceLocations.h"

namespace {

using qvtest::ShippedResources;

std::string Profile(const std::string& name) { return std::string(OV_RESOURCES_DIR) + "/Default_Colorprofiles/" + name; }

// Hands the fill colour of every path of a content to a callback.
class FillColors : public GOVDefault {
public:
    // The callback is kept for the life of the visitor. The tests pass lambdas that capture local
    // variables by reference, so a walk must not outlive the function that made it.
    explicit FillColors(std::function<void(const GOColorSpec&)> take) : fTake(std::move(take)) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAll));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitPath(GOPath* path) override {
        // The colour is handed over before the base class handles the path, so the callbacks run
        // in content order, which the tests rely on to number their paths.
        fTake(path->GetFillColor());
        GOVDefault::VisitPath(path);
    }

private:
    std::function<void(const GOColorSpec&)> fTake;
    GOProcessingStrategyDefault fStrategy;
    QVFlattenCheckVisitor::Rethrow fHandler;
};

class PDFColorEntriesTest : public qvtest::DocumentTest {
protected:
    // The page's fill colours, in content order, as entries of each mode
    // (mode m at index 3 × path + m) and as component maps (mode 0; minus
    // the paint error's code where the map is refused).
    struct Converted {
        // A path's three colours stand side by side: path 2 in mode 1 is index 7.
        std::vector<int32_t> colors;
        std::vector<int32_t> maps;
    };
    Converted Convert(PDFColorManager& manager, const std::string& resources, const std::string& content,
                      const std::vector<std::string>& more = {}) {
        // The content stream becomes object 4, so the objects in more are numbered from 5; colour
        // spaces that refer to functions or profiles count on this.
        std::vector<std::string> objects = {govfixture::Stream("", content)};
        objects.insert(objects.end(), more.begin(), more.end());
        // Kept in the fixture, so the document lives on after the call, while the test still reads
        // the entries.
        fDocument = Pages({"/Contents 4 0 R /Resources << " + resources + " >>"}, objects);
        Converted out;
        GSharedObject<GOPage> page = fDocument->GetPage(0);
        FillColors walk([&](const GOColorSpec& color) {
            // The colours are converted before the component map is asked for, so a spot ink has
            // already joined the set by the time its map is made.
            for (int32_t mode = 0; mode < 3; ++mode)
                out.colors.push_back(manager.EntryForColor(color.GetColorSpace(), color.GetValue(), mode));
            try {
                // Each path adds exactly one value here, an entry or a negated error code, so maps
                // keeps the same index as the paths.
                out.maps.push_back(manager.EntryForColorSpace(color.GetColorSpace(), 0));
            } catch (const PDFPaintError& e) {
                out.maps.push_back(-static_cast<int32_t>(e.GetErrorCode()));
            }
        });
        page->GetContent()->Accept(walk);
        return out;
    }
    // Copies the first count values of an entry: positions 0 to 3 are cyan, magenta, yellow and
    // black, and spot inks follow from 4.
    static std::vector<double> Values(PDFColorManager& manager, int32_t entry, int count = 8) {
        const double* v = manager.GetEntryValues(entry);
        return std::vector<double>(v, v + count);
    }

    ShippedResources fResources;
    std::unique_ptr<GODocument> fDocument;
};

// The leading blank separates the square from the colour operator it is appended to.
const std::string kFilledSquare = " 0 0 10 10 re f\n";
// With exponent 1 the function runs in a straight line from no ink at tint 0 to c1 at tint 1, so
// the full tint gives c1 itself.
std::string SeparationTint(const std::string& c1) {
    return "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [" + c1 + "] /N 1 >>";
}

}  // namespace

TEST_F(PDFColorEntriesTest, FamiliesAndModes) {
    PDFColorManager manager;
    // Objects 5 and 6 are the two functions given to Convert below: 5 takes the two tints of CS, 6
    // the three of NoneN.
    const std::string spaces =
        "/ColorSpace << /All [/Separation /All /DeviceCMYK " + SeparationTint("1 1 1 1") +
        "] /None [/Separation /None /DeviceCMYK " + SeparationTint("0 0 0 0") + "] /CS [/DeviceN [/cyan /Gold] /DeviceCMYK 5 0 R]" +
        " /NoneN [/DeviceN [/None /Gold /Teal] /DeviceCMYK 6 0 R] /Gold [/Separation /Gold /DeviceCMYK " +
        SeparationTint("0 0.2 0.8 0.1") + "] /Ix [/Indexed [/Separation /Gold /DeviceCMYK " +
        SeparationTint("0 0.2 0.8 0.1") + "] 1 <00ff>] >>";
    // Eight paths, numbered from 0 in this order: All, None, DeviceCMYK, DeviceGray, CS, NoneN,
    // Gold, Ix. The checks below use these numbers.
    const std::string content = "/All cs 0.5 scn" + kFilledSquare + "/None cs 0.3 scn" + kFilledSquare + "0 0.5 0 0 k" + kFilledSquare +
                                "0.25 g" + kFilledSquare + "/CS cs 0.2 0.7 scn" + kFilledSquare + "/NoneN cs 1 0.4 0.6 scn" +
                                kFilledSquare + "/Gold cs 0.9 scn" + kFilledSquare + "/Ix cs 1 scn" + kFilledSquare;
    // The first function leaves half the first tint as cyan and the second tint as magenta. The
    // second function throws its inputs away, so Teal's equivalent is no ink at all.
    const std::vector<std::string> functions = {
        govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{exch 0.5 mul exch 0 0}"),
        govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                           "{pop pop pop 0 0 0 0}")};
    const Converted got = Convert(manager, spaces, content, functions);
    ASSERT_EQ(got.maps.size(), 8u);
    // The first eight positions are enough here, since the page brings the set to six inks.
    auto color = [&](int path, int mode) { return Values(manager, got.colors[3 * path + mode]); };
    auto map = [&](int path) { return Values(manager, got.maps[path]); };
    using V = std::vector<double>;

    // Separation All: every position, also past the ink count; None: none.
    for (int mode = 0; mode < 3; ++mode) {
        // The value -1 stands for an ink that is not painted, as opposed to 0, which paints the
        // ink with no tint. The loops go to the full capacity of an entry, so inks that join later
        // are covered too.
        const double* all = manager.GetEntryValues(got.colors[mode]);
        for (int i = 0; i < PDFInkEntry::kValues; ++i) ASSERT_EQ(all[i], 0.5);
        const double* none = manager.GetEntryValues(got.colors[3 + mode]);
        for (int i = 0; i < PDFInkEntry::kValues; ++i) ASSERT_EQ(none[i], -1);
    }
    EXPECT_EQ(got.maps[0], -16);  // an All Separation has no component map
    EXPECT_EQ(got.maps[1], 0);
    // DeviceCMYK (0, 0.5, 0, 0): zeros kept in modes 0 and 1, not painted in
    // mode 2; the other inks 0 in mode 0, −1 otherwise.
    EXPECT_EQ(Values(manager, got.colors[6], 4), (V{0, 0.5, 0, 0}));
    EXPECT_EQ(Values(manager, got.colors[7], 4), (V{0, 0.5, 0, 0}));
    EXPECT_EQ(Values(manager, got.colors[8], 4), (V{-1, 0.5, -1, -1}));
    EXPECT_EQ(manager.GetEntryValues(got.colors[7])[4], -1);
    // A component map holds for each ink the number of the component that feeds it, counted from
    // 1; 0 means that no component does.
    EXPECT_EQ(map(2), (V{1, 2, 3, 4, 0, 0, 0, 0}));
    // DeviceGray 0.25: K 0.75; its map is K fed by component 1.
    EXPECT_EQ(color(3, 0), (V{0, 0, 0, 0.75, 0, 0, 0, 0}));
    // Grey has a single component, and it feeds black alone.
    EXPECT_EQ(map(3), (V{0, 0, 0, 1, 0, 0, 0, 0}));
    // DeviceN of "cyan" and a spot: cyan is position 0, the spot joins the
    // set once, at 4, with the CMYK of its tint transform at full tint.
    ASSERT_EQ(manager.FindSeparation(GBuffer("Gold")), 4);
    double c, m, y, k;
    // The equivalent is taken at full tint of this colorant with the others at 0, not from the
    // colour painted on the page, whose tint is 0.7.
    manager.GetCMYK(4, c, m, y, k);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(m, 1);  // the transform at (0, 1): 0 1 exch 0.5 mul exch 0 0
    EXPECT_EQ(color(4, 0), (V{0.2, 0, 0, 0, 0.7, 0, 0, 0}));
    // In mode 1 a DeviceN touches only the inks it names: magenta, yellow and black are left
    // unpainted, where mode 0 sets them to 0.
    EXPECT_EQ(color(4, 1), (V{0.2, -1, -1, -1, 0.7, -1, -1, -1}));
    EXPECT_EQ(map(4), (V{1, 0, 0, 0, 2, 0, 0, 0}));
    // A None colorant is passed over and never becomes an ink; Teal joins.
    EXPECT_EQ(manager.FindSeparation(GBuffer("None")), -1);
    ASSERT_EQ(manager.FindSeparation(GBuffer("Teal")), 5);
    EXPECT_EQ(color(5, 0), (V{0, 0, 0, 0, 0.4, 0.6, 0, 0}));
    // The numbers count the colour's own components, None included: Gold is the second and Teal
    // the third, although None feeds no ink.
    EXPECT_EQ(map(5), (V{0, 0, 0, 0, 2, 3, 0, 0}));
    // The Separation Gold finds the ink the DeviceN added.
    EXPECT_EQ(color(6, 0), (V{0, 0, 0, 0, 0.9, 0, 0, 0}));
    // Four process inks with Gold and Teal. Neither the Separation nor the Indexed space over the
    // same name may add Gold again.
    EXPECT_EQ(manager.GetInkCount(), 6);
    // Indexed over Gold: index 1 is tint 255 / 255.
    EXPECT_EQ(color(7, 0), (V{0, 0, 0, 0, 1, 0, 0, 0}));
    // The map of an Indexed space is that of its base, so its single component feeds Gold.
    EXPECT_EQ(map(7), (V{0, 0, 0, 0, 1, 0, 0, 0}));
    // No space: entry 0.
    EXPECT_EQ(manager.EntryForColorSpace(nullptr, 1), 0);
    EXPECT_EQ(manager.EntryForColor(nullptr, nullptr, 0), 0);
}

TEST_F(PDFColorEntriesTest, ComponentMapsRefuseWhatTheyCannotMap) {
    PDFColorManager manager;
    // The three spaces stand for the cases in turn: one with no colorant of its own, one that no
    // ink component matches, and one that can be mapped.
    const std::string spaces = "/ColorSpace << /All [/Separation /All /DeviceCMYK " + SeparationTint("1 1 1 1") +
                               "] /Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /Pair [/DeviceN [/P1 /P2] "
                               "/DeviceCMYK 5 0 R] >>";
    std::vector<int32_t> codes;
    std::vector<int32_t> overprintMaps;
    std::vector<std::string> objects = {
        govfixture::Stream("", "/All cs 1 scn" + kFilledSquare + "/Cal cs 1 0 0 scn" + kFilledSquare + "/Pair cs 1 1 scn" + kFilledSquare),
        govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 1}")};
    fDocument = Pages({"/Contents 4 0 R /Resources << " + spaces + " >>"}, objects);
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    FillColors walk([&](const GOColorSpec& color) {
        try {
            // When the call throws, neither push takes place and the handler records the code
            // instead. So codes has one item for each path, while overprintMaps holds only the
            // maps that were made.
            overprintMaps.push_back(manager.EntryForColorSpace(color.GetColorSpace(), 1));
            codes.push_back(0);
        } catch (const PDFPaintError& e) {
            codes.push_back(static_cast<int32_t>(e.GetErrorCode()));
        }
    });
    page->GetContent()->Accept(walk);
    // All is refused with 16 and CalRGB with 192; the 0 for the DeviceN means that no error came.
    EXPECT_EQ(codes, (std::vector<int32_t>{16, 192, 0}));
    ASSERT_EQ(overprintMaps.size(), 1u);
    // Asking for the map is enough to bring P1 and P2 into the set, at positions 4 and 5, since no
    // colour was converted here. In overprint mode 1 the inks that no component feeds are -1
    // instead of 0.
    EXPECT_EQ(Values(manager, overprintMaps[0], 7), (std::vector<double>{-1, -1, -1, -1, 1, 2, -1}));
}

// RGB, Lab and ICC-based colours, and a spot colorant with an RGB
// alternate, against transicc from the profile of the colour to the
// editor's default CMYK profile (relative colorimetric, no black point
// compensation).
TEST_F(PDFColorEntriesTest, ConversionsAgreeWithTransicc) {
    if (!ovtest::HaveTool("transicc")) GTEST_SKIP() << "transicc is not installed";
    const std::string rgbProfile = Profile("sRGB_IEC61966-2-1_noBPC.icc");
    const std::string cmykProfile = Profile("ISOcoated.icc");
    const std::string labProfile = Profile("GenLab.icm");
    const std::string genericCmyk = Profile("GenCMYK.icm");
    // The profile's bytes become object 5, so the page carries its own copy of the same sRGB
    // profile that serves DeviceRGB.
    const std::string icc = ovtest::ReadFileBytes(rgbProfile);
    ASSERT_FALSE(icc.empty());
    PDFColorManager manager;
    // The tint function of Leaf is written for RGB: it runs from white to (0.2, 0.6, 0.1), and
    // that end colour gives the ink's equivalent.
    const std::string spaces = "/ColorSpace << /Lab [/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-128 127 -128 127] >>]"
                               " /ICC [/ICCBased 5 0 R] /Leaf [/Separation /Leaf /DeviceRGB << /FunctionType 2 "
                               "/Domain [0 1] /C0 [1 1 1] /C1 [0.2 0.6 0.1] /N 1 >>] >>";
    const std::string content = "0.2 0.4 0.6 rg" + kFilledSquare + "/Lab cs 50 20 -30 scn" + kFilledSquare + "/ICC cs 0.8 0.3 0.1 scn" +
                                kFilledSquare + "/Leaf cs 1 scn" + kFilledSquare;
    const Converted got = Convert(manager, spaces, content, {govfixture::Stream("/N 3", icc)});
    ASSERT_EQ(got.maps.size(), 4u);
    struct Row {
        const char* what;
        std::vector<double> cmyk;
    };
    // transicc answers in percent; dividing by 100 brings its values to the 0 to 1 range of the
    // entries.
    auto transicc = [&](const std::string& from, const std::string& to, const std::string& values) {
        std::vector<double> out = ovtest::TransiccValues(from, to, values, fScratch.File("transicc.txt"));
        for (double& v : out) v /= 100;
        return out;
    };
    // RGB goes in as 0 to 255, for example 0.2 × 255 = 51 and 0.3 × 255 = 76.5, while Lab goes in
    // unscaled. Lab is also converted to a different CMYK profile from the other two, so the rows
    // cannot share one target.
    const Row rows[] = {
        {"DeviceRGB", transicc(rgbProfile, cmykProfile, "51 102 153")},
        {"Lab", transicc(labProfile, genericCmyk, "50 20 -30")},
        {"ICCBased", transicc(rgbProfile, cmykProfile, "204 76.5 25.5")},
    };
    // The rows follow the first three paths of the content; Leaf, the fourth, is checked on its
    // own below.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(rows[i].cmyk.size(), 4u) << rows[i].what;
        const std::vector<double> values = Values(manager, got.colors[3 * i], 4);
        // One step of an 8-bit channel is allowed for rounding on either side.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(values[c], rows[i].cmyk[c], 1.0 / 255) << rows[i].what << " " << c;
        // RGB in overprint mode 1 is mode 1: converted, the rest not painted.
        EXPECT_EQ(manager.GetEntryValues(got.colors[3 * i + 2])[4], -1) << rows[i].what;
    }
    // The spot's equivalent is its alternate's RGB converted.
    const int32_t leaf = manager.FindSeparation(GBuffer("Leaf"));
    // The first position after the four process inks; the RGB and Lab colours before it must not
    // have added any.
    ASSERT_EQ(leaf, 4);
    // The end colour of the tint function on the 0 to 255 scale: 0.2, 0.6 and 0.1 give 51, 153 and
    // 25.5.
    const std::vector<double> expected = transicc(rgbProfile, cmykProfile, "51 153 25.5");
    ASSERT_EQ(expected.size(), 4u);
    double cmyk[4];
    manager.GetCMYK(leaf, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(cmyk[c], expected[c], 1.0 / 255) << c;
    // Path 1 is the Lab colour. Its map feeds the four process inks one to one, as for DeviceCMYK,
    // although Lab itself has three components.
    EXPECT_EQ(Values(manager, got.maps[1], 4), (std::vector<double>{1, 2, 3, 4}));
}

// 10^4 spot colorants on one page: the set takes 60 and refuses the next
// with a paint error; a DeviceN of 32 colorants fits and is grouped.
TEST_F(PDFColorEntriesTest, TooManyColorants) {
    std::string spaces = "/ColorSpace << ", content;
    for (int i = 0; i < 10000; ++i) {
        // The names differ while the tint function, object 5, is shared, so the set grows by name
        // alone.
        spaces += "/S" + std::to_string(i) + " [/Separation /Spot" + std::to_string(i) + " /DeviceCMYK 5 0 R] ";
        content += "/S" + std::to_string(i) + " cs 1 scn 0 0 1 1 re f\n";
    }
    std::string names;
    for (int i = 0; i < 32; ++i) names += "/N" + std::to_string(i) + " ";
    spaces += "/Big [/DeviceN [" + names + "] /DeviceCMYK 6 0 R] >>";
    std::string tints;
    for (int i = 0; i < 32; ++i) tints += "0.5 ";
    // The DeviceN is painted first, so its 32 colorants find room before the separations use up
    // the set.
    content = "/Big cs " + tints + "scn 0 0 1 1 re f\n" + content;
    // A Type 4 function needs a domain pair for each input and has to take all 32 tints off the
    // stack before it pushes its four results.
    std::string pops, domain;
    for (int i = 0; i < 32; ++i) {
        pops += "pop ";
        domain += "0 1 ";
    }
    // Objects 4, 5 and 6 in this order. The function of object 5 pushes three zeros over the tint
    // it was given, so the tint itself becomes cyan.
    fDocument = Pages({"/Contents 4 0 R /Resources << " + spaces + " >>"},
                      {govfixture::Stream("", content),
                       govfixture::Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", "{0 0 0}"),
                       govfixture::Stream("/FunctionType 4 /Domain [" + domain + "] /Range [0 1 0 1 0 1 0 1]",
                                          "{" + pops + "0 0 0 1}")});
    PDFColorManager manager;
    int converted = 0, refused = 0;
    int32_t big = -1;
    GSharedObject<GOPage> page = fDocument->GetPage(0);
    FillColors walk([&](const GOColorSpec& color) {
        try {
            const int32_t entry = manager.EntryForColor(color.GetColorSpace(), color.GetValue(), 0);
            // Keeps the entry of the first colour, which is the DeviceN, for the checks after the
            // walk.
            if (big < 0) big = entry;
            ++converted;
        } catch (const PDFPaintError& e) {
            // A full set is reported with this code and the walk goes on, so the remaining colours
            // are refused one by one.
            EXPECT_EQ(e.GetErrorCode(), 0x31u);
            ++refused;
        }
    });
    page->GetContent()->Accept(walk);
    // Four process inks and 60 spots. The DeviceN takes 32 of the 60, which leaves 28 for the
    // separations; the other 9,972 are refused.
    EXPECT_EQ(manager.GetInkCount(), 64);
    EXPECT_EQ(converted, 1 + 28);  // the DeviceN, then the spots that still fit
    EXPECT_EQ(refused, 10000 - 28);
    ASSERT_GE(big, 0);
    // Only the DeviceN's own colorants count as painted. In mode 0 the remaining inks are 0, so a
    // value of 0 is not counted here.
    EXPECT_EQ(manager.CountPaintedInks(big), 32);
    std::vector<GAObject> out;
    std::vector<int32_t> families;
    // The 32 painted inks are too many for one group and come back spread over four colour spaces.
    EXPECT_TRUE(manager.GetDeviceNSpaces(fDocument->GetGADoc(), big, out, families));
    EXPECT_EQ(out.size(), 4u);
}

// The RGB, Lab and ICC-based (RGB) fill colours of the corpus, each as
// transicc converts it under the editor's default profiles (sRGB for
// DeviceRGB and for the DeviceRGB alternate of an ICC-based space, the Lab
// profile for Lab) to the default CMYK profiles.
TEST_F(PDFColorEntriesTest, CorpusColoursAgreeWithTransicc) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("transicc")) GTEST_SKIP() << "no corpus or no transicc";
    const std::string rgbProfile = Profile("sRGB_IEC61966-2-1_noBPC.icc");
    const std::string cmykProfile = Profile("ISOcoated.icc");
    const std::string labProfile = Profile("GenLab.icm");
    const std::string genericCmyk = Profile("GenCMYK.icm");
    // Among them: ICC-based colours, Indexed ones and spot inks.
    int compared = 0, embedded = 0, indexedColours = 0, spots = 0;
    for (const std::string& file : files) {
        std::unique_ptr<GODocument> document;
        // Files that the engine refuses to open are passed over, since the test is about colours
        // and not about damaged files.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;
        }
        // A new manager for each file, so the spot inks of one document do not fill the set for
        // the next.
        PDFColorManager manager;
        int fromFile = 0;
        // At most three pages and six colours from a file, which keeps the number of transicc runs
        // small and stops one file from dominating the comparison.
        const int32_t pages = std::min<int32_t>(document->GetPageCount(), 3);
        for (int32_t index = 0; index < pages && fromFile < 6; ++index) {
            GSharedObject<GOPage> page = document->GetPage(index);
            if (!page || !page->GetContent()) continue;
            FillColors walk([&](const GOColorSpec& color) {
                GOColorSpaceResource* space = color.GetColorSpace();
                // The walk cannot be stopped from the callback, so once a file has given its six
                // colours the remaining paths return here.
                if (!space || !color.GetValue() || fromFile >= 6) return;
                const int32_t type = space->GetColorSpaceType();
                std::string from, to = cmykProfile, input;
                GTable<double> c;
                color.GetValue()->AppendComponents(c);
                std::ostringstream values;
                // The default of six digits would round the components before transicc sees them.
                values.precision(10);
                if (type == GOColorSpaceResource::kDeviceRGB && c.Count() == 3) {
                    from = rgbProfile;
                    values << c[0] * 255 << ' ' << c[1] * 255 << ' ' << c[2] * 255;
                } else if (type == GOColorSpaceResource::kLab && c.Count() == 3) {
                    from = labProfile;
                    // Lab is compared under its own pair of profiles, as in the test above.
                    to = genericCmyk;
                    values << c[0] << ' ' << c[1] << ' ' << c[2];
                } else if (type == GOColorSpaceResource::kICCBased && c.Count() == 3) {
                    // A flat colour of an ICC-based space is taken in its
                    // alternate: DeviceRGB, under the default RGB profile.
                    auto* icc = dynamic_cast<GOICCSpace*>(space);
                    GOColorSpaceResource* alternate = icc ? icc->GetAlternateSpace() : nullptr;
                    // Spaces with three components but another alternate, Lab for instance, are
                    // left out because the expected value is worked out from sRGB.
                    if (!alternate || alternate->GetColorSpaceType() != GOColorSpaceResource::kDeviceRGB) return;
                    from = rgbProfile;
                    // Counted before transicc has answered, so the number also includes colours
                    // that are dropped afterwards for want of a result.
                    ++embedded;
                    values << c[0] * 255 << ' ' << c[1] * 255 << ' ' << c[2] * 255;
                } else if (type == GOColorSpaceResource::kIndexed && c.Count() == 1) {
                    // The lookup's base colour, converted as its base is.
                    auto* indexed = dynamic_cast<GOIndexedSpace*>(space);
                    GOColorSpaceResource* base = indexed ? indexed->GetBaseSpace() : nullptr;
                    if (!base || base->GetColorSpaceType() != GOColorSpaceResource::kDeviceRGB) return;
                    // The single component of an Indexed colour is its index; the base colour
                    // found there is what gets compared.
                    const GOColorNValue* looked = indexed->GetColorForIndex(static_cast<int32_t>(c[0]));
                    if (!looked || looked->GetComponents().Count() != 3) return;
                    from = rgbProfile;
                    ++indexedColours;
                    const GTable<double>& b = looked->GetComponents();
                    values << b[0] * 255 << ' ' << b[1] * 255 << ' ' << b[2] * 255;
                } else if (type == GOColorSpaceResource::kSeparation && c.Count() == 1) {
                    // The ink's CMYK equivalent: its alternate at full tint,
                    // converted as the alternate's family is.
                    auto* separation = dynamic_cast<GOSeparationSpace*>(space);
                    GBuffer name;
                    separation->GetColorantName(name);
                    const std::string text = GBufferToStdString(name);
                    // These names do not become spot inks: the process names map to positions 0 to
                    // 3, and All and None have no position of their own. The check for an ink from
                    // 4 upwards would fail on them.
                    if (text == "All" || text == "all" || text == "None" || text == "none" || text == "Cyan" ||
                        text == "Magenta" || text == "Yellow" || text == "Black")
                        return;
                    // Full tint, because the equivalent describes the solid ink; the tint painted
                    // on the page plays no part in it.
                    std::unique_ptr<GOColorSpec> alternate(separation->GetAlternateColor(GOTintValue(1)));
                    if (!alternate || !alternate->GetColorSpace() || !alternate->GetValue()) return;
                    GTable<double> a;
                    alternate->GetValue()->AppendComponents(a);
                    const int32_t family = alternate->GetColorSpace()->GetColorSpaceType();
                    std::vector<double> equivalent;
                    if (family == GOColorSpaceResource::kDeviceCMYK && a.Count() == 4) {
                        // Scaled to percent, so that it can be compared in the same way as the
                        // answers of transicc.
                        equivalent = {a[0] * 100, a[1] * 100, a[2] * 100, a[3] * 100};
                    } else if (family == GOColorSpaceResource::kDeviceRGB && a.Count() == 3) {
                        std::ostringstream rgb;
                        rgb.precision(10);
                        rgb << a[0] * 255 << ' ' << a[1] * 255 << ' ' << a[2] * 255;
                        equivalent = ovtest::TransiccValues(rgbProfile, cmykProfile, rgb.str(),
                                                            fScratch.File("spot" + std::to_string(compared) + ".txt"));
                    } else if (family == GOColorSpaceResource::kLab && a.Count() == 3) {
                        std::ostringstream lab;
                        lab.precision(10);
                        lab << a[0] << ' ' << a[1] << ' ' << a[2];
                        equivalent = ovtest::TransiccValues(labProfile, genericCmyk, lab.str(),
                                                            fScratch.File("spot" + std::to_string(compared) + ".txt"));
                    }
                    // Alternates of another family leave the list empty, and a failed conversion
                    // has the wrong size; neither can be compared.
                    if (equivalent.size() != 4) return;
                    // Called for its effect and not for its result: converting the colour is what
                    // brings the ink into the set, so it has to come before FindSeparation.
                    manager.EntryForColor(space, color.GetValue(), 0);
                    const int32_t ink = manager.FindSeparation(name);
                    // Inside the callback a failed assertion only leaves this one call; the walk
                    // goes on with the next path.
                    ASSERT_GE(ink, 4) << file << " " << text;
                    double cmyk[4];
                    manager.GetCMYK(ink, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
                    for (int k = 0; k < 4; ++k)
                        EXPECT_NEAR(cmyk[k], equivalent[k] / 100, 1.0 / 255) << file << " spot " << text << " " << k;
                    ++spots;
                    ++compared;
                    ++fromFile;
                    // A spot is finished here. The code after the branches compares the painted
                    // colour, which for a spot is a tint at its own position and not CMYK.
                    return;
                } else {
                    return;
                }
                std::vector<double> expected = ovtest::TransiccValues(
                    from, to, values.str(), fScratch.File("corpus" + std::to_string(compared) + ".txt"));
                if (expected.size() != 4) return;  // a profile transicc does not take
                // Mode 0, in which the first four values are the converted CMYK.
                const int32_t entry = manager.EntryForColor(space, color.GetValue(), 0);
                const double* got = manager.GetEntryValues(entry);
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(got[k], expected[k] / 100, 1.0 / 255)
                        << file << " page " << index << " colour " << values.str() << " channel " << k;
                // Also numbers the scratch files passed to transicc, so it moves on only after a
                // finished comparison.
                ++compared;
                ++fromFile;
            });
            try {
                // An exception ends this page only; what its earlier paths compared still counts.
                page->GetContent()->Accept(walk);
            } catch (const GException&) {
                // A page the engine cannot read has no colours to compare.
            }
        }
    }
    // Colours are skipped for many reasons above, so without these two checks the test could pass
    // after comparing nothing.
    EXPECT_GT(compared, 20);
    EXPECT_GT(embedded, 0);
    RecordProperty("compared", compared);
    RecordProperty("spots", spots);
    RecordProperty("indexed", indexedColours);
    std::cout << "compared " << compared << " colours: " << embedded << " ICC-based, " << indexedColours
              << " Indexed, " << spots << " spot inks\n";
}
