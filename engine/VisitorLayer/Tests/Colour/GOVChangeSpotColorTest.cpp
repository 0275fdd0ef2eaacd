// The fix that converts spot colours to CMYK: which spaces it converts (a
// spot colorant suffices, process names do not, the restriction to CMYK or
// gray alternates), alternate CMYK values taken exactly, one hit per object
// naming its spots, its stored restriction, and Ghostscript's separations
// of fixed files: the spot plates gone, their ink on the process plates.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVActor.h"
#include "GOVChangeSpotColor.h"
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
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// "K c m y k" for DeviceCMYK colours, else the space's family letter.
std::string SpotColorDescribe(const GOColorSpec& color) {
    // A colour with no space object gives "none", which no expected prefix in the table below
    // matches.
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return "none";
    // Spaces other than DeviceCMYK give only their family, without components. A spot left alone
    // is therefore recognised by "Sep" whatever its tint.
    if (space->GetColorSpaceType() != GOColorSpaceResource::kDeviceCMYK)
        return space->GetColorSpaceType() == GOColorSpaceResource::kSeparation ? "Sep"
               : space->GetColorSpaceType() == GOColorSpaceResource::kDeviceN  ? "DeviceN"
                                                                               : "other";
    // Components are read only when the colour holds a value. A CMYK colour without one gives a
    // bare "K" and no numbers.
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    std::string out = "K";
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        // Four significant digits hide binary rounding. Half of Gold's 0.2 prints as 0.1, so the
        // expected strings can be written by hand.
        std::snprintf(text, sizeof text, " %.4g", values[i]);
        out += text;
    }
    return out;
}

// The fixture offers two ways to apply the fix. Run visits the pages directly and reads the
// objects back from memory. RunAndCommit goes through the actor and is followed by Save where a
// file on disk is needed for InkedPlates or qpdf.
class GOVChangeSpotColorTest : public govfixture::FixtureTest {
protected:
    // One page whose resources name /Gold (alternate CMYK 0 0.2 1 0 at full
    // tint), /Rose (alternate Lab), /CG (DeviceN over Cyan and Gold) and
    // /Cy (a Separation named Cyan).
    std::vector<std::string> Objects(const std::string& content) {
        // The references count positions in this list: 1 is the catalog, 4 the content, 5 to 8 the
        // tint functions in the order Gold, Rose, CG, Cy. Inserting an entry shifts the later
        // ones, so new objects go at the end. For CG, inputs 0.5 1 go through "dup 0.2 mul exch 0"
        // as 0.5 1 1, 0.5 1 0.2, 0.5 0.2 1 and end as 0.5 0.2 1 0.
        return {"<< /Type /Catalog /Pages 2 0 R >>",
                govfixture::kPagesObject,
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace << "
                "/Gold [/Separation /Gold /DeviceCMYK 5 0 R] "
                "/Rose [/Separation /Rose [/Lab << /WhitePoint [0.9505 1 1.089] >>] 6 0 R] "
                "/CG [/DeviceN [/Cyan /Gold] /DeviceCMYK 7 0 R] "
                "/Cy [/Separation /Cyan /DeviceCMYK 8 0 R] >> "
                "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
                Stream("", content),
                "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>",
                "<< /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [60 50 10] /N 1 >>",
                Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                       "{ dup 0.2 mul exch 0 }"),
                "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1 >>"};
    }
    struct Outcome {
        std::vector<std::string> colours;  // fill (and "/" stroke) per object
        std::vector<std::string> names;    // the names of each hit
    };
    Outcome Run(const std::string& content, bool restricted) {
        // Each run builds its own document, so no colour converted by an earlier case can reach a
        // later one.
        std::unique_ptr<GODocument> document = Open("spot.pdf", Objects(content));
        GOVChangeSpotColor fix(restricted);
        govdoctest::RunVisitorOverPages(fix, *document);
        Outcome out;
        GSharedObject<GOPage> page = document->GetPage(0);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i) {
            GOContentObject* object = page->GetContent()->GetAt(i);
            if (auto* path = dynamic_cast<GOPath*>(object)) {
                // An unfilled path contributes an empty fill part, so a stroke alone reads "/K
                // ..." and a fill alone has no slash.
                std::string text = path->IsFilled() ? SpotColorDescribe(path->GetFillColor()) : "";
                if (path->IsStroked()) text += "/" + SpotColorDescribe(path->GetStrokeColor());
                out.colours.push_back(text);
            } else if (auto* shown = dynamic_cast<GOText*>(object)) {
                // For text both colours are listed whatever its rendering mode, unlike a path,
                // where only the painted ones count.
                out.colours.push_back(SpotColorDescribe(shown->GetFillColor()) + "/" +
                                      SpotColorDescribe(shown->GetStrokeColor()));
            }
        }
        out.names = govdoctest::LoggedValues(fix, "ActualSpotColor");
        return out;
    }
    // The selection stands before the fix in the chain and takes every object. The fix is built
    // unrestricted, so alternates other than CMYK and gray are converted too.
    static void RunAndCommit(GODocument& document) {
        GOVTable chain;
        chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
        chain.Append(new GOVChangeSpotColor(false));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
    }
    // The plates Ghostscript's separations of page 1 have ink on.
    std::string InkedPlates(const std::string& pdf, const std::string& stem) {
        // At 18 dpi the 100 point page becomes 25 pixels wide, enough to tell ink from no ink. The
        // caller must give each run its own stem, because plates left by an earlier run with the
        // same stem would match the search below.
        EXPECT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffsep", "-r18", "-o",
                                   fScratch.File(stem + "%d.tif"), pdf}),
                  0);
        std::string out;
        // In these gray plates 255 is bare paper, so a minimum below 255 means ink somewhere. The
        // "1(" in the pattern keeps to page 1 and skips the composite file, which has no
        // parentheses. Sorting the paths fixes the order of the names, as in "Magenta,Yellow".
        EXPECT_EQ(ovtest::RunToolCapture(
                      {govdoctest::kPython, "-c",
                       "import glob, sys, re\nfrom PIL import Image\nnames = []\n"
                       "for path in sorted(glob.glob(sys.argv[1] + '1(*).tif')):\n"
                       "    if Image.open(path).getextrema()[0] < 255: names.append(re.search(r'1\\((.*)\\)\\.tif$', path).group(1))\n"
                       "print(','.join(names))",
                       fScratch.File(stem)},
                      out),
                  0);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
};

}  // namespace

TEST_F(GOVChangeSpotColorTest, SpotColoursBecomeTheirCMYKEquivalents) {
    // Expected colours are prefixes, expected names are the complete list of hits. Half a tint of
    // Gold is 0.5 times 0 0.2 1 0, that is 0 0.1 0.5 0. For the Lab alternate only "K" is given,
    // since its numbers depend on the colour conversion.
    const struct {
        const char* name;
        const char* content;
        bool restricted;
        std::vector<std::string> colours;
        std::vector<std::string> names;
    } cases[] = {
        {"a CMYK alternate is taken exactly", "/Gold cs 1 scn 0 0 10 10 re f", false, {"K 0 0.2 1 0"}, {"[Gold]"}},
        {"half a tint", "/Gold cs 0.5 scn 0 0 10 10 re f", false, {"K 0 0.1 0.5 0"}, {"[Gold]"}},
        {"one spot colorant suffices, the report names it alone", "/CG cs 0.5 1 scn 0 0 10 10 re f", false,
         {"K 0.5 0.2 1 0"}, {"[Gold]"}},
        {"a Separation of a process colorant stays", "/Cy cs 1 scn 0 0 10 10 re f", false, {"Sep"}, {}},
        {"a Lab alternate is left alone when restricted", "/Rose cs 1 scn 0 0 10 10 re f", true, {"Sep"}, {}},
        {"and converted otherwise", "/Rose cs 1 scn 0 0 10 10 re f", false, {"K"}, {"[Rose]"}},
        {"a path without spots", "0 0 0 1 k 0 0 10 10 re f", false, {"K 0 0 0 1"}, {}},
        {"fill and stroke give one hit naming both", "/Gold cs 1 scn /Rose CS 1 SCN 0 0 10 10 re B", false,
         {"K 0 0.2 1 0/K"}, {"[Gold,Rose]"}},
    };
    for (const auto& c : cases) {
        Outcome out = Run(c.content, c.restricted);
        ASSERT_EQ(out.colours.size(), c.colours.size()) << c.name;
        // Comparing only the expected length lets "K 0 0.2 1 0/K" pin the fill's components but
        // just the family of the stroke.
        for (size_t i = 0; i < out.colours.size(); ++i)
            EXPECT_EQ(out.colours[i].substr(0, c.colours[i].size()), c.colours[i]) << c.name << ": " << out.colours[i];
        // An empty list demands that no hit was logged, so a colour that stays must also go
        // unreported.
        EXPECT_EQ(out.names, c.names) << c.name;
    }
}

TEST_F(GOVChangeSpotColorTest, TheRestrictionIsStoredAtVersionTwo) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeSpotColor::kIdentity));
    auto* fix = dynamic_cast<GOVChangeSpotColor*>(made.get());
    ASSERT_NE(fix, nullptr);
    EXPECT_FALSE(fix->GetIfAlternateIsCMYKOrGray());
    GString name;
    fix->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Convert spot color to equivalent CMYK color");
    // An integer is not accepted for this flag, not even 1. The value stays false until a real
    // boolean arrives.
    fix->SetParameter(GBuffer("IfAlternateIsCMYKOrGray"), GValue(int32_t(1)));
    fix->ApplyParameters();
    EXPECT_FALSE(fix->GetIfAlternateIsCMYKOrGray());
    fix->SetParameter(GBuffer("IfAlternateIsCMYKOrGray"), GValue(true));
    fix->ApplyParameters();
    EXPECT_TRUE(fix->GetIfAlternateIsCMYKOrGray());
    // Both settings are saved, because the version written depends on the flag: 2 with the
    // restriction, 1 without it.
    for (bool restricted : {true, false}) {
        GOVChangeSpotColor saving(restricted);
        govtest::GOVTStoredAction stored;
        saving.SaveIdentity(stored.values);
        bool flag = false;
        EXPECT_EQ(stored.values.GetBool(1, flag), restricted);
        GTable<int32_t> versions;
        stored.values.GetLongTable(GOVisitorBase::kKeyVersions, versions);
        ASSERT_EQ(versions.Count(), 1);
        EXPECT_EQ(versions[0], restricted ? 2 : 1);
        // The receiving fix starts with the opposite setting, so loading has to change it each
        // time. Data of version 1 must switch the restriction off, not merely leave it as it was.
        GOVChangeSpotColor loaded(!restricted);
        loaded.LoadIdentity(stored.values);
        EXPECT_EQ(loaded.GetIfAlternateIsCMYKOrGray(), restricted);
    }
}

// On a fixture and on corpus files with Separation spaces, the saved file's
// separations have no spot plate left, and process plates carry the ink.
TEST_F(GOVChangeSpotColorTest, GhostscriptShowsTheSpotInkOnTheProcessPlates) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    std::unique_ptr<GODocument> document = Open("plates.pdf", Objects("/Gold cs 1 scn 0 0 50 50 re f"));
    // Before the fix the square inks the Gold plate alone. This shows that the plates do tell a
    // spot from its CMYK alternate.
    EXPECT_EQ(InkedPlates(fScratch.File("plates.pdf"), "before"), "Gold");
    RunAndCommit(*document);
    const std::string saved = Save(*document, "plates-fixed.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    // Gold's equivalent 0 0.2 1 0 has no cyan and no black, so just two process plates may carry
    // ink afterwards.
    EXPECT_EQ(InkedPlates(saved, "after"), "Magenta,Yellow");
    std::string json;
    // The QDF form writes the content streams uncompressed, so the colour operator can be searched
    // for as plain text. The variable holds that PDF text, not JSON.
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, json), 0);
    EXPECT_NE(json.find("0 0.2 1 0 k"), std::string::npos);

    const std::string corpus = ovtest::CorpusDir();
    // Without a corpus the test ends here as passed, since the fixture part has already been
    // checked.
    if (corpus.empty()) return;
    // issue6127 paints with a spot; issue925's only Separation is Black, a
    // process colorant, which stays.
    const struct {
        const char* name;
        bool changes;
    } files[] = {{"issue6127", true}, {"issue925", false}};
    for (const auto& entry : files) {
        const char* name = entry.name;
        SCOPED_TRACE(name);
        const std::string original = corpus + "/" + name + ".pdf";
        const std::string before = InkedPlates(original, std::string(name) + "-before");
        GODocument file(GPathName(original.c_str()));
        RunAndCommit(file);
        const std::string fixed = Save(file, std::string(name) + "-fixed.pdf");
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", fixed}), 0);
        const std::string after = InkedPlates(fixed, std::string(name) + "-after");
        // Once the process names are cut out, just commas may remain: "Magenta,Yellow" becomes
        // ",", while "Gold,Yellow" would leave "Gold," and fail.
        std::string spots = after;
        for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
            const size_t at = spots.find(process);
            if (at != std::string::npos) spots.erase(at, std::string(process).size());
        }
        EXPECT_EQ(spots.find_first_not_of(','), std::string::npos) << before << " -> " << after;
        // The lists of inked plates must differ where a spot was converted, and stay equal for the
        // file whose Separation is a process colorant.
        EXPECT_EQ(before != after, entry.changes) << before << " -> " << after;
    }
}
