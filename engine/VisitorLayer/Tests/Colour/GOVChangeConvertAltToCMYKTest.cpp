// The alternate-to-CMYK fix: which spaces get a CMYK alternate and how
// finely their new transforms are sampled, NChannel attributes, Indexed
// images over a spot, one space converted once per side, the grid bound,
// its stored and named settings, and a converted Lab spot that
// Ghostscript's CMYK device paints as transicc converts the old colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAString.h"
#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GOColorTestSupport.h"
#include "GOContent.h"
#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOFunctionType0.h"
#include "GOImage.h"
#include "GOIndexedSpace.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSpecialColorSpace.h"
#include "GOVActor.h"
#include "GOVChangeConvertAltToCMYK.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

const char kGOVATCDefaultCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// "<alternate> sampled [sizes]" of a special space with a sampled
// transform, "<alternate> kind<code>" with another.
std::string GOVATCDescribe(GOColorSpaceResource* space) {
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return "no special space";
    std::string out;
    switch (special->GetAlternateSpace() ? special->GetAlternateSpace()->GetColorSpaceType() : 0) {
        case GOColorSpaceResource::kDeviceCMYK: out = "CMYK"; break;
        case GOColorSpaceResource::kDeviceGray: out = "Gray"; break;
        case GOColorSpaceResource::kDeviceRGB: out = "RGB"; break;
        case GOColorSpaceResource::kLab: out = "Lab"; break;
        default: out = "other"; break;
    }
    GOFunction* transform = special->GetTintTransform();
    if (!transform) return out + " no transform";
    auto* sampled = dynamic_cast<GOFunctionType0*>(transform);
    if (!sampled) return out + " kind" + std::to_string(transform->GetFunctionType());
    {
        out += " sampled [";
        for (int32_t i = 0; i < sampled->GetSize().Count(); ++i)
            out += (i ? " " : "") + std::to_string(sampled->GetSize()[i]);
        out += "]";
    }
    return out;
}

class GOVChangeConvertAltToCMYKTest : public govfixture::FixtureTest {
protected:
    // Spaces are objects 6 on (/CS0 on); each paint fills a square; the
    // extras follow the spaces. Object 5 is the image XObject /Im0 when one
    // is given, else a spare function.
    std::unique_ptr<GODocument> OpenSpaces(const std::string& name, const std::vector<std::string>& spaces,
                                           const std::vector<std::pair<int, std::string>>& paints,
                                           const std::vector<std::string>& extras, const std::string& image = "") {
        std::string resources, content;
        for (size_t i = 0; i < spaces.size(); ++i)
            resources += " /CS" + std::to_string(i) + " " + std::to_string(6 + i) + " 0 R";
        for (size_t i = 0; i < paints.size(); ++i)
            content += "/CS" + std::to_string(paints[i].first) + " cs " + paints[i].second + " scn " +
                       std::to_string(10 * i) + " 0 10 10 re f\n";
        if (!image.empty()) content += "q 20 0 0 20 50 50 cm /Im0 Do Q\n";
        std::vector<std::string> bodies{
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace <<" + resources +
                " >>" + (image.empty() ? "" : " /XObject << /Im0 5 0 R >>") + " >> /Contents 4 0 R >>",
            Stream("", content),
            image.empty() ? "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>" : image};
        bodies.insert(bodies.end(), spaces.begin(), spaces.end());
        bodies.insert(bodies.end(), extras.begin(), extras.end());
        return Open(name, bodies);
    }
    static GOPath* PathAt(GODocument& document, int32_t index) {
        GSharedObject<GOPage> page = document.GetPage(0);
        return dynamic_cast<GOPath*>(page->GetContent()->GetAt(index));
    }
    // The first image painted at the page's top level.
    static GOImage* FirstImage(GODocument& document) {
        GSharedObject<GOPage> page = document.GetPage(0);
        GOContent* content = page->GetContent();
        for (int32_t i = 0; i < content->GetCount(); ++i) {
            if (auto* image = dynamic_cast<GOImage*>(content->GetAt(i))) return image;
        }
        return nullptr;
    }
    static int32_t Hits(GOVisitorBase& fix) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
};

const char* const kGOVATCLab = "/Lab << /WhitePoint [0.9642 1 0.8249] /Range [-128 127 -128 127] >>";

// The spaces of the table test: a CMYK, a Lab and a gray spot, DeviceN
// spaces of four and seven colorants and an NChannel space.
std::vector<std::string> GOVATCSpaces() {
    return {"[/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.5 1 0] /N 1 >>]",
            std::string("[/Separation /Rose [") + kGOVATCLab +
                "] << /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [40 60 50] /N 1 >>]",
            "[/Separation /Ash /DeviceGray << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0.2] /N 1 >>]",
            "[/DeviceN [/A /B /C /D] /DeviceRGB 12 0 R]",
            "[/DeviceN [/A /B /C /D /E /F /G] /DeviceGray 13 0 R]",
            "[/DeviceN [/Cyan /Gold] /DeviceGray 14 0 R << /Subtype /NChannel /Colorants << /Gold 6 0 R >> "
            "/Process << /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >> "
            "/MixingHints << /Solidities << /Gold 0.5 >> >> >>]"};
}

std::vector<std::string> GOVATCFunctions() {
    return {Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1]",
                   "{ pop pop pop 1 exch sub dup dup }"),
            Stream("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1] /Range [0 1]",
                   "{ pop pop pop pop pop pop 1 exch sub }"),
            Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop 1 exch sub }")};
}

}  // namespace

TEST_F(GOVChangeConvertAltToCMYKTest, AlternatesBecomeCMYKWithSampledTransforms) {
    const std::vector<std::pair<int, std::string>> paints = {{0, "1"},         {1, "0.5"},           {2, "1"},
                                                             {3, "1 1 1 1"}, {4, "1 1 1 1 1 1 1"}, {5, "1 1"}};
    const struct {
        bool ignoreGray;
        std::vector<std::string> expected;
        int32_t hits;
    } runs[] = {
        {false,
         {"CMYK kind2", "CMYK sampled [256]", "CMYK sampled [256]", "CMYK sampled [4 4 4 4]",
          "CMYK sampled [2 2 2 2 2 2 2]", "CMYK sampled [16 16]"},
         5},
        {true,
         {"CMYK kind2", "CMYK sampled [256]", "Gray kind2", "CMYK sampled [4 4 4 4]", "Gray kind4", "Gray kind4"},
         2},
    };
    for (const auto& run : runs) {
        auto document = OpenSpaces(run.ignoreGray ? "ignore.pdf" : "all.pdf", GOVATCSpaces(), paints,
                                   GOVATCFunctions());
        GOVChangeConvertAltToCMYK fix(run.ignoreGray);
        govdoctest::RunVisitorOverPages(fix, *document);
        for (size_t i = 0; i < run.expected.size(); ++i) {
            GOPath* path = PathAt(*document, static_cast<int32_t>(i));
            ASSERT_TRUE(path) << i;
            EXPECT_EQ(GOVATCDescribe(path->GetFillColor().GetColorSpace()), run.expected[i])
                << i << (run.ignoreGray ? " ignoring gray" : "");
        }
        EXPECT_EQ(Hits(fix), run.hits) << run.ignoreGray;
        // The colour values stay.
        GTable<double> values;
        PathAt(*document, 1)->GetFillColor().GetValue()->AppendComponents(values);
        ASSERT_EQ(values.Count(), 1);
        EXPECT_DOUBLE_EQ(values[0], 0.5);
    }
    // The NChannel space became a plain DeviceN that keeps its colorants.
    auto document = OpenSpaces("nchannel.pdf", GOVATCSpaces(), paints, GOVATCFunctions());
    GOVChangeConvertAltToCMYK fix(false);
    govdoctest::RunVisitorOverPages(fix, *document);
    auto* deviceN = dynamic_cast<GODeviceNSpace*>(PathAt(*document, 5)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(deviceN);
    EXPECT_FALSE(deviceN->IsNChannel());
    EXPECT_NE(deviceN->GetProcess().GetType(), kGADict);
    EXPECT_NE(deviceN->GetMixingHints().GetType(), kGADict);
    EXPECT_EQ(deviceN->GetColorants().GetType(), kGADict);
    GTable<GBuffer> names;
    deviceN->GetColorantNames(names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[1], GBuffer("Gold"));
    // The gray spot's new transform gives its gray as CMYK black (device
    // formulas: colour management is off).
    auto* ash = dynamic_cast<GOSpecialColorSpace*>(PathAt(*document, 2)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(ash);
    GTable<double> in, out;
    in.Append(1.0);
    ash->GetTintTransform()->Evaluate(in, out);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_NEAR(out[3], 0.8, 0.01);
}

// An Indexed image over the spot and a path in the spot: the image gets a
// new Indexed space over a converted copy, with its palette as it was; the
// path gets a converted copy of its own (images convert on their side).
TEST_F(GOVChangeConvertAltToCMYKTest, ImagesAndPathsConvertTheSpotEachOnTheirSide) {
    const std::string image = Stream("/Type /XObject /Subtype /Image /Width 2 /Height 1 /BitsPerComponent 8 "
                                     "/ColorSpace [/Indexed 6 0 R 1 <00FF>]",
                                     std::string("\x00\x01", 2));
    auto document = OpenSpaces("image.pdf",
                               {std::string("[/Separation /Rose [") + kGOVATCLab +
                                "] << /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [40 60 50] /N 1 >>]"},
                               {{0, "0.5"}, {0, "1"}}, {}, image);
    GOVChangeConvertAltToCMYK fix(false);
    govdoctest::RunVisitorOverPages(fix, *document);
    GOImage* picture = FirstImage(*document);
    ASSERT_TRUE(picture);
    auto* indexed = dynamic_cast<GOIndexedSpace*>(picture->GetColorSpace());
    ASSERT_TRUE(indexed);
    EXPECT_EQ(GOVATCDescribe(indexed->GetBaseSpace()), "CMYK sampled [256]");
    EXPECT_EQ(indexed->GetHival(), 1);
    GBuffer lookup;
    GAString(indexed->GetLookup()).GetBytes(lookup);
    EXPECT_EQ(lookup, GBufferFromStdString(std::string("\x00\xFF", 2)));
    GOColorSpaceResource* painted = PathAt(*document, 0)->GetFillColor().GetColorSpace();
    EXPECT_EQ(GOVATCDescribe(painted), "CMYK sampled [256]");
    // Both squares share one converted space; the image has another.
    EXPECT_EQ(PathAt(*document, 1)->GetFillColor().GetColorSpace(), painted);
    EXPECT_NE(indexed->GetBaseSpace(), painted);
    EXPECT_EQ(Hits(fix), 3);
}

// A DeviceN space of 32 colorants would be sampled on 2^32 points: it is
// refused with the grid error and stays as it was.
TEST_F(GOVChangeConvertAltToCMYKTest, AGridBeyondTheBoundLeavesTheSpace) {
    std::string names, pops, domain, tints;
    for (int i = 0; i < 32; ++i) {
        names += " /S" + std::to_string(i);
        domain += " 0 1";
        tints += " 1";
        if (i) pops += "pop ";
    }
    auto document = OpenSpaces("wide.pdf", {"[/DeviceN [" + names + "] /DeviceGray 7 0 R]"}, {{0, tints}},
                               {Stream("/FunctionType 4 /Domain [" + domain + "] /Range [0 1]", "{ " + pops + "}")});
    GOVChangeConvertAltToCMYK fix(false);
    GOColorSpaceResource* wide = PathAt(*document, 0)->GetFillColor().GetColorSpace();
    EXPECT_EQ(gocolortest::ThrownId([&] { fix.ConvertAlternateToCMYK(wide, true, 1); }), 1121016);
    govdoctest::RunVisitorOverPages(fix, *document);
    EXPECT_EQ(GOVATCDescribe(PathAt(*document, 0)->GetFillColor().GetColorSpace()), "Gray kind4");
    EXPECT_EQ(Hits(fix), 0);
}

// An Indexed space that is its own base (object 6 names itself) stays, and
// the run over its page ends.
TEST_F(GOVChangeConvertAltToCMYKTest, ASpaceThatIsItsOwnBaseStays) {
    auto document = OpenSpaces("selfbase.pdf", {"[/Indexed 6 0 R 0 <00>]"}, {{0, "0"}}, {});
    GOVChangeConvertAltToCMYK fix(false);
    GOPath* path = PathAt(*document, 0);
    ASSERT_TRUE(path);
    if (GOColorSpaceResource* space = path->GetFillColor().GetColorSpace()) {
        EXPECT_FALSE(fix.ConvertAlternateToCMYK(space, true, 1));
    }
    govdoctest::RunVisitorOverPages(fix, *document);
    EXPECT_EQ(Hits(fix), 0);
}

TEST_F(GOVChangeConvertAltToCMYKTest, SettingsAreStoredByVersion) {
    const struct {
        bool ignoreGray;
        std::vector<int32_t> versions;
        bool hasKey;
    } cases[] = {{true, {2}, true}, {false, {1}, false}};
    for (const auto& c : cases) {
        GOVChangeConvertAltToCMYK fix(c.ignoreGray);
        govtest::GOVTStoredAction stored;
        fix.SaveIdentity(stored.values);
        EXPECT_EQ(govdoctest::StoredVersions(stored.values), c.versions) << c.ignoreGray;
        bool key = false;
        EXPECT_EQ(stored.values.GetBool(1, key), c.hasKey);
        GOVChangeConvertAltToCMYK back(!c.ignoreGray);
        back.LoadIdentity(stored.values);
        EXPECT_EQ(back.GetIgnoreGray(), c.ignoreGray);
    }
    // A version-1 action that carries the key anyway reads as "IgnoreGray" off.
    govtest::GOVTStoredAction old;
    GTable<int32_t> one;
    one.Append(1);
    old.values.PutLongTable(GOVisitorBase::kKeyVersions, one);
    old.values.PutBool(1, true);
    GOVChangeConvertAltToCMYK back(true);
    back.LoadParameters(old.values);
    EXPECT_FALSE(back.GetIgnoreGray());
    // The named parameter; a value of another type is ignored.
    back.SetParameter(GBuffer("IgnoreGray"), GValue(true));
    back.ApplyParameters();
    EXPECT_TRUE(back.GetIgnoreGray());
    back.SetParameter(GBuffer("IgnoreGray"), GValue(int32_t(0)));
    back.ApplyParameters();
    EXPECT_TRUE(back.GetIgnoreGray());
    EXPECT_EQ(back.DescribeArguments(), "(1)");
}

TEST_F(GOVChangeConvertAltToCMYKTest, ThePrototypeIsRegistered) {
    govdoctest::ExpectPrototype(GOVChangeConvertAltToCMYK::kIdentity, "Convert alternate color space to CMYK", 4096u);
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeConvertAltToCMYK::kIdentity));
    auto* fix = dynamic_cast<GOVChangeConvertAltToCMYK*>(made.get());
    ASSERT_TRUE(fix);
    EXPECT_FALSE(fix->GetIgnoreGray());
    EXPECT_EQ(fix->GetVersion(), 2);
    std::unique_ptr<GOVisitorBase> clone(GOVChangeConvertAltToCMYK(true).Clone());
    EXPECT_TRUE(static_cast<GOVChangeConvertAltToCMYK&>(*clone).GetIgnoreGray());
}

// A Lab spot converted under colour management into the CMYK profile:
// Ghostscript's CMYK device paints the new alternate's values, which match
// transicc's conversion of the old Lab colour within 2/255 at three tints.
TEST_F(GOVChangeConvertAltToCMYKTest, GhostscriptPaintsWhatTransiccGivesForTheOldColour) {
    if (!ovtest::HaveTool("gs") || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("transicc") ||
        !govdoctest::HavePython("PIL") || !std::filesystem::exists(kGOVATCDefaultCMYK))
        GTEST_SKIP() << "gs, qpdf, transicc, PIL or the CMYK profile missing";
    auto document = OpenSpaces("lab.pdf",
                               {std::string("[/Separation /Rose [") + kGOVATCLab +
                                "] << /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [40 60 50] /N 1 >>]"},
                               {{0, "0.25"}, {0, "0.5"}, {0, "1"}}, {});
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    context.SetProfile(4, 1, new GICCProfileReader(GPathName(kGOVATCDefaultCMYK)), GCColorManipulation::kObjects);
    context.SetProfileMode(4, 1, 1, GCColorManipulation::kObjects);
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeConvertAltToCMYK(false));
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    context.PopLevel();
    const std::string saved = Save(*document, "lab-fixed.pdf");
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::string tiff = fScratch.File("lab.tif");
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiff32nc", "-r72", "-o", tiff,
                               saved}),
              0);
    std::string painted;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c",
                                      "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                      "h = im.size[1]; print(*[v for x in (5, 15, 25) for v in im.getpixel((x, h - 5))])",
                                      tiff},
                                     painted),
              0);
    // The old colours: Lab from (100 0 0) at tint 0 to (40 60 50) at 1.
    {
        std::ofstream input(fScratch.File("lab.txt"));
        for (double t : {0.25, 0.5, 1.0}) input << 100 - 60 * t << " " << 60 * t << " " << 50 * t << "\n";
    }
    ovtest::ToolStreams streams;
    streams.input = fScratch.File("lab.txt");
    streams.output = fScratch.File("cmyk.txt");
    ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t1", "-i*Lab", std::string("-o") + kGOVATCDefaultCMYK},
                              streams),
              0);
    std::istringstream got(painted), expected(ovtest::ReadFileBytes(fScratch.File("cmyk.txt")));
    for (int i = 0; i < 12; ++i) {
        double ink = 0, tool = 0;
        ASSERT_TRUE(got >> ink) << painted;
        ASSERT_TRUE(expected >> tool);
        EXPECT_NEAR(ink, tool / 100 * 255, 2.0) << "square " << i / 4 << " ink " << i % 4;
    }
}
