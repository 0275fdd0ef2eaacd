// The alternate-space remapping fix: which spaces it remaps and to what
// (the tint transforms evaluated after the walk), its calculator programs
// byte for byte, the order of its libraries, its stored and named settings,
// and a remapped two-colorant DeviceN space that Ghostscript renders on its
// CMYK device through the new alternate, with qpdf's check of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GODeviceNSpace.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOSpecialColorSpace.h"
#include "GOVActor.h"
#include "GOVCMYKColorLibrary.h"
#include "GOVChangeRemapAltCS.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// Decodes the bytes as UTF-8 explicitly, so a name with characters outside ASCII becomes those
// characters and not one per byte. The checks below convert back with the same encoding, which
// makes the comparison a true round trip.
GString GOVRAText(const char* text) { return GString(text, GUTF8Encoding::Instance()); }

// Entries are put in the order given. An empty list is valid and yields a library that has a name
// but no colours, which the settings test relies on.
GOVCMYKColorLibrary GOVRALibrary(const char* name, std::initializer_list<GOVCMYKColorEntry> entries) {
    GOVCMYKColorLibrary library;
    library.SetName(GOVRAText(name));
    for (const GOVCMYKColorEntry& entry : entries) library.Put(entry);
    return library;
}

// The four inks are fractions from 0 to 1, the scale the tint transforms return.
GOVCMYKColorEntry GOVRAEntry(const char* name, double c, double m, double y, double k) {
    return GOVCMYKColorEntry(GOVRAText(name), c, m, y, k);
}

// What a path's fill space is after the walk: "Separation|DeviceN
// <alternate kind> -> c m y k" for the given tints, each to two decimals.
std::string GOVRADescribe(GOPath& path, const std::vector<double>& tints) {
    // The cast gives null for a plain device space and for a missing one, so either shows up as a
    // text mismatch in the calling test instead of a crash.
    auto* space = dynamic_cast<GOSpecialColorSpace*>(path.GetFillColor().GetColorSpace());
    if (!space) return "no special space";
    // Whatever special space is not a Separation is labelled DeviceN here, so the label alone does
    // not prove the class; the DeviceN test adds its own cast for that.
    std::string out = space->GetColorSpaceType() == GOColorSpaceResource::kSeparation ? "Separation " : "DeviceN ";
    GOColorSpaceResource* alternate = space->GetAlternateSpace();
    // A missing alternate also prints as "other".
    out += alternate && alternate->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK ? "CMYK" : "other";
    GOFunction* transform = space->GetTintTransform();
    if (!transform) return out + " no transform";
    GTable<double> in, result;
    for (double tint : tints) in.Append(tint);
    // The function decides how many numbers follow: an untouched gray alternate prints one, as in
    // "Separation other -> 0.00", and a remapped space prints four.
    transform->Evaluate(in, result);
    out += " ->";
    for (int32_t i = 0; i < result.Count(); ++i) {
        char number[16];
        // A value from 0 to 1 needs six bytes with its space and terminator; a longer one would be
        // cut by snprintf, not written past the buffer.
        std::snprintf(number, sizeof number, " %.2f", result[i]);
        out += number;
    }
    return out;
}

// Builds small one-page documents whose object numbers are fixed by position: 1 catalog, 2 page
// tree, 3 page, 4 content, 5 a shared tint function, then the spaces and after them the extras.
// The tests write these numbers into their space texts by hand, so a change of the order breaks
// those references.
class GOVChangeRemapAltCSTest : public govfixture::FixtureTest {
protected:
    // The spaces are objects 6 on, resources /CS0 on, and the extras follow
    // them; each paint fills one square with a space and its tints.
    std::unique_ptr<GODocument> OpenSpaces(const std::string& name, const std::vector<std::string>& spaces,
                                           const std::vector<std::pair<int, std::string>>& paints,
                                           const std::vector<std::string>& extras) {
        std::string resources, content;
        // The third space, for instance, becomes "/CS2 8 0 R".
        for (size_t i = 0; i < spaces.size(); ++i)
            resources += " /CS" + std::to_string(i) + " " + std::to_string(6 + i) + " 0 R";
        // Paint number i starts at x = 10 * i, so the squares stand side by side and up to ten fit
        // the page. A second paint {0, "0.5 0.5"} gives "/CS0 cs 0.5 0.5 scn 10 0 10 10 re f".
        for (size_t i = 0; i < paints.size(); ++i)
            content += "/CS" + std::to_string(paints[i].first) + " cs " + paints[i].second + " scn " +
                       std::to_string(10 * i) + " 0 10 10 re f\n";
        // Object 5, the last of these bodies, computes 1 - tint: full tint gives gray 0, which is
        // black, and tint 0.5 gives 0.5.
        std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << "
                                        "/ColorSpace <<" + resources + " >> >> /Contents 4 0 R >>",
                                        Stream("", content),
                                        "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"};
        // The first extra is therefore object 6 plus the number of spaces: 12 after six spaces, 7
        // after one.
        bodies.insert(bodies.end(), spaces.begin(), spaces.end());
        bodies.insert(bodies.end(), extras.begin(), extras.end());
        return Open(name, bodies);
    }
    // Each paint makes one path, so the index of a paint in OpenSpaces is also its index here.
    // Content that is not a path gives null, which callers assert on before use.
    static GOPath* PathAt(GODocument& document, int32_t index) {
        GSharedObject<GOPage> page = document.GetPage(0);
        return dynamic_cast<GOPath*>(page->GetContent()->GetAt(index));
    }
    // Counts only log values that equal "Instances=0" exactly; each comparison adds 0 or 1. A
    // remapped space and a path painted with it each count once.
    static int32_t Hits(GOVisitorBase& fix) {
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
};

// A gray two-input function for the DeviceN fixtures.
const char* const kGrayOfTwo = "{ add 2 div }";

}  // namespace

// The programs are compared as whole strings, so spacing, operand order and the six decimals are
// all fixed. With tints a b on the stack, each ink pushes its weighted sum, clamps it to 1, and "3
// 1 roll" moves it beneath the tints: a b c becomes c a b. After four rounds the stack is c m y k
// a b, and the two pops leave the inks.
TEST_F(GOVChangeRemapAltCSTest, ProgramsAreBuiltTextForText) {
    // Table order is tint order: the first entry weighs the deeper operand. "1 index" serves both
    // colorants, because the first product pushed on top brings the second tint to that same
    // depth.
    GTable<GOVCMYKColorEntry> two;
    two.Append(GOVRAEntry("Cyan", 1, 0, 0, 0));
    two.Append(GOVRAEntry("Half magenta", 0, 0.5, 0, 0));
    EXPECT_EQ(GOVChangeRemapAltCS::CalculatorProgram(two).ToStdString(GUTF8Encoding::Instance()),
              "{ 1 index 1.000000 mul 1 index 0.000000 mul add dup 1 gt { pop 1 } if 3 1 roll 1 index 0.000000 "
              "mul 1 index 0.500000 mul add dup 1 gt { pop 1 } if 3 1 roll 1 index 0.000000 mul 1 index 0.000000 "
              "mul add dup 1 gt { pop 1 } if 3 1 roll 1 index 0.000000 mul 1 index 0.000000 mul add dup 1 gt { "
              "pop 1 } if 3 1 roll pop pop }");
    // With one colorant there is nothing to add, "2 1 roll" merely swaps the ink with the tint,
    // and a single pop ends the program. The weight 1/3 shows the rounding to 0.333333.
    GTable<GOVCMYKColorEntry> one;
    one.Append(GOVRAEntry("Gold", 0.1, 0.25, 1.0 / 3, 0));
    EXPECT_EQ(GOVChangeRemapAltCS::CalculatorProgram(one).ToStdString(GUTF8Encoding::Instance()),
              "{ 0 index 0.100000 mul dup 1 gt { pop 1 } if 2 1 roll 0 index 0.250000 mul dup 1 gt { pop 1 } if "
              "2 1 roll 0 index 0.333333 mul dup 1 gt { pop 1 } if 2 1 roll 0 index 0.000000 mul dup 1 gt { pop 1 "
              "} if 2 1 roll pop }");
}

TEST_F(GOVChangeRemapAltCSTest, UserLibrariesComeFirstInTheirOrderThenTheBuiltInOne) {
    GTable<GOVCMYKColorLibrary> mapping;
    // Cyan has values unlike the built-in ones, to show that a user library overrides them, and
    // Gold stands in both user libraries, to show that the first match wins.
    mapping.Append(GOVRALibrary("First", {GOVRAEntry("Cyan", 0.9, 0.1, 0, 0), GOVRAEntry("Gold", 0, 0.2, 0.8, 0)}));
    mapping.Append(GOVRALibrary("Second", {GOVRAEntry("Gold", 1, 1, 1, 1), GOVRAEntry("Silver", 0, 0, 0, 0.4)}));
    GOVChangeRemapAltCS fix(mapping);
    // The ink values count only where found is true; the rows for missing names fill them with
    // zeros.
    const struct {
        const char* name;
        bool found;
        double c, m, y, k;
    } cases[] = {
        {"Cyan", true, 0.9, 0.1, 0, 0},   {"Gold", true, 0, 0.2, 0.8, 0}, {"Silver", true, 0, 0, 0, 0.4},
        {"Magenta", true, 0, 1, 0, 0},    {"All", true, 1, 1, 1, 1},      {"None", true, 0, 0, 0, 0},
        {"cyan", false, 0, 0, 0, 0},      {"Copper", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        GOVCMYKColorEntry values;
        // A miss is reported by the return value and not by zero inks: "None" is found with four
        // zeros, while "cyan" is not found because the match respects case.
        ASSERT_EQ(fix.FindValues(GBuffer(c.name), values), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_DOUBLE_EQ(values.cyan, c.c) << c.name;
        EXPECT_DOUBLE_EQ(values.magenta, c.m) << c.name;
        EXPECT_DOUBLE_EQ(values.yellow, c.y) << c.name;
        EXPECT_DOUBLE_EQ(values.black, c.k) << c.name;
    }
    // Compares the complete list in order, so a colour added to, removed from or moved within the
    // built-in library fails here.
    std::vector<std::string> builtIn;
    GTable<GString> names;
    GOVChangeRemapAltCS::BuiltInLibrary().GetColorNames(names);
    for (int32_t i = 0; i < names.Count(); ++i) builtIn.push_back(names[i].ToStdString(GUTF8Encoding::Instance()));
    EXPECT_EQ(builtIn, (std::vector<std::string>{"None", "Cyan", "Magenta", "Yellow", "Black", "All"}));
}

TEST_F(GOVChangeRemapAltCSTest, SpacesWhoseColorantsAllHaveValuesGetCMYKAlternates) {
    // The six spaces are objects 6 to 11, which makes the two-input gray function object 12. The
    // last DeviceN names object 8, the page's own Gold Separation, as its Gold colorant, so one
    // object is reached by two routes.
    auto document = OpenSpaces(
        "spaces.pdf",
        {"[/Separation /All /DeviceGray 5 0 R]", "[/Separation /None /DeviceGray 5 0 R]",
         "[/Separation /Gold /DeviceGray 5 0 R]", "[/Separation /gold /DeviceGray 5 0 R]",
         "[/DeviceN [/Cyan /Mystery] /DeviceGray " + std::to_string(6 + 6) + " 0 R]",
         "[/DeviceN [/Cyan /Gold] /DeviceGray 12 0 R << /Subtype /NChannel /Colorants << /Gold 8 0 R >> "
         "/Process << /ColorSpace /DeviceCMYK /Components [/Cyan /Magenta /Yellow /Black] >> "
         "/MixingHints << /Solidities << /Gold 0.5 >> >> >>]"},
        {{0, "1"}, {1, "1"}, {2, "0.5"}, {3, "1"}, {4, "1 1"}, {5, "1 0.5"}},
        {Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", kGrayOfTwo)});
    GTable<GOVCMYKColorLibrary> mapping;
    mapping.Append(GOVRALibrary("Metals", {GOVRAEntry("Gold", 0.7, 0.3, 0.9, 0.2)}));
    // Only Gold comes from the user library; All, None and Cyan get their values from the built-in
    // one.
    GOVChangeRemapAltCS fix(mapping);
    govdoctest::RunVisitorOverPages(fix, *document);
    // These tints go straight into the transform and need not match those painted on the page, so
    // one path can be tested at several points. For Gold at 0.5 the inks 0.7, 0.3, 0.9, 0.2 are
    // halved to 0.35, 0.15, 0.45, 0.10.
    const struct {
        int32_t path;
        std::vector<double> tints;
        const char* expected;
    } cases[] = {
        {0, {1}, "Separation CMYK -> 1.00 1.00 1.00 1.00"},
        {0, {0.5}, "Separation CMYK -> 0.50 0.50 0.50 0.50"},
        {1, {1}, "Separation CMYK -> 0.00 0.00 0.00 0.00"},
        {2, {0.5}, "Separation CMYK -> 0.35 0.15 0.45 0.10"},
        // Exact names: "gold" is no colorant of any library.
        {3, {1}, "Separation other -> 0.00"},
        // One unknown colorant leaves the DeviceN space alone.
        {4, {1, 1}, "DeviceN other -> 1.00"},
        // Cyan 1 plus Gold's 0.7 is clamped at 1.
        {5, {1, 1}, "DeviceN CMYK -> 1.00 0.30 0.90 0.20"},
        {5, {0.5, 0.5}, "DeviceN CMYK -> 0.85 0.15 0.45 0.10"},
    };
    for (const auto& c : cases) {
        GOPath* path = PathAt(*document, c.path);
        // Stops the test here, since the next line dereferences the path.
        ASSERT_TRUE(path) << c.path;
        EXPECT_EQ(GOVRADescribe(*path, c.tints), c.expected) << c.path;
    }
    // The remapped DeviceN lost its NChannel entries; its Gold Separation
    // got the library's alternate too.
    auto* deviceN = dynamic_cast<GOSpecialColorSpace*>(PathAt(*document, 5)->GetFillColor().GetColorSpace());
    ASSERT_TRUE(deviceN);
    auto* remapped = dynamic_cast<GODeviceNSpace*>(deviceN);
    ASSERT_TRUE(remapped);
    EXPECT_FALSE(remapped->IsNChannel());
    // Only the dictionary type is ruled out; the check does not fix which type stands for an
    // absent entry.
    EXPECT_NE(remapped->GetProcess().GetType(), kGADict);
    EXPECT_NE(remapped->GetMixingHints().GetType(), kGADict);
    // The colorant can still be looked up by name although the space is no longer NChannel.
    auto* gold = dynamic_cast<GOSpecialColorSpace*>(remapped->FindColorant(GBuffer("Gold")));
    ASSERT_TRUE(gold);
    ASSERT_TRUE(gold->GetAlternateSpace());
    EXPECT_EQ(gold->GetAlternateSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // Four spaces remapped (the DeviceN's Gold is the Gold Separation of the
    // page) and the four squares painted with them.
    EXPECT_EQ(Hits(fix), 8);
}

TEST_F(GOVChangeRemapAltCSTest, SettingsTravelAsOneListTextAndAsATableParameter) {
    GTable<GOVCMYKColorLibrary> mapping;
    mapping.Append(GOVRALibrary("Metals \xe2\x82\xac", {GOVRAEntry("Gold", 0.7, 0.3, 0.9, 0.2)}));
    // A library without colours must survive saving and loading too, and keep its place in the
    // list.
    mapping.Append(GOVRALibrary("Empty", {}));
    GOVChangeRemapAltCS fix(mapping);
    govtest::GOVTStoredAction stored;
    // The whole mapping goes into value 0 as one text, however many libraries it holds.
    fix.SaveParameters(stored.values);
    GBuffer text;
    ASSERT_TRUE(stored.values.GetBytes(0, text));
    const std::string written(reinterpret_cast<const char*>(text.Data()), text.Length());
    // rfind with start 0 is a test for a prefix. The outer table has real line ends, while the
    // dictionary nested in it is a quoted string whose line ends are written as a backslash and an
    // n.
    EXPECT_EQ(written.rfind("#BEGINTABLE\r\n\"#BEGINDICT\\n", 0), 0u) << written;
    // Names outside ASCII are kept as UTF-8.
    EXPECT_NE(written.find("Metals \xe2\x82\xac"), std::string::npos) << written;

    GOVChangeRemapAltCS back;
    back.LoadParameters(stored.values);
    // Asserted because the lines below index both libraries.
    ASSERT_EQ(back.GetUserMapping().Count(), 2);
    EXPECT_EQ(back.GetUserMapping()[0].GetName().ToStdString(GUTF8Encoding::Instance()), "Metals \xe2\x82\xac");
    GOVCMYKColorEntry gold;
    ASSERT_TRUE(back.GetUserMapping()[0].Get(GOVRAText("Gold"), gold));
    EXPECT_DOUBLE_EQ(gold.yellow, 0.9);
    EXPECT_EQ(back.GetUserMapping()[1].GetCount(), 0);

    // A text that is no list text leaves no libraries.
    stored.values.PutBytes(0, GBuffer("#BEGINDICT\r\n#ENDDICT\r\n"), true);
    // The object still holds two libraries from the load above, so a count of 0 shows that
    // unreadable text clears the mapping and does not keep the old one.
    back.LoadParameters(stored.values);
    EXPECT_EQ(back.GetUserMapping().Count(), 0);

    // The parameter hands over a copy; a value of another type is ignored.
    const GValue* published = fix.FindParameter(GBuffer("UserMapping"));
    ASSERT_TRUE(published);
    EXPECT_EQ(published->GetType(), 1031u);
    // The mapping was just emptied, so the count of 2 must come from the parameter. It is read
    // after ApplyParameters, which follows SetParameter here.
    back.SetParameter(GBuffer("UserMapping"), *published);
    back.ApplyParameters();
    EXPECT_EQ(back.GetUserMapping().Count(), 2);
    // Unlike unreadable stored text, a parameter of the wrong type leaves the present libraries in
    // place.
    back.SetParameter(GBuffer("UserMapping"), GValue(int32_t(3)));
    back.ApplyParameters();
    EXPECT_EQ(back.GetUserMapping().Count(), 2);
}

TEST_F(GOVChangeRemapAltCSTest, ThePrototypeIsRegisteredWithOneEmptyLibrary) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeRemapAltCS::kIdentity));
    // The cast is null both when nothing is created for the identity and when the created object
    // is of another class.
    const auto* fix = dynamic_cast<const GOVChangeRemapAltCS*>(made.get());
    ASSERT_NE(fix, nullptr);
    ASSERT_EQ(fix->GetUserMapping().Count(), 1);
    EXPECT_EQ(fix->GetUserMapping()[0].GetCount(), 0);
    EXPECT_EQ(fix->GetUserMapping()[0].GetName().ToStdString(GUTF8Encoding::Instance()), "CMYK Color Library");
    EXPECT_EQ(fix->GetCertifyCategory(), 4096u);
    EXPECT_EQ(fix->GetVersion(), 1);
    GString name;
    fix->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Remap alternate color space to CMYK");
    // The clone must carry the mapping along with the class; the unique_ptr owns it and frees it.
    std::unique_ptr<GOVisitorBase> clone(fix->Clone());
    EXPECT_EQ(static_cast<GOVChangeRemapAltCS&>(*clone).GetUserMapping().Count(), 1);
}

// A DeviceN space of two library colorants whose own alternate is gray:
// after the fix Ghostscript's CMYK device paints the clamped sums of the
// library values at both tint pairs, and qpdf finds the file sound.
TEST_F(GOVChangeRemapAltCSTest, GhostscriptPaintsTheLibrarySums) {
    // Skips before any work is done: gs renders, qpdf checks the file and PIL reads the pixels.
    if (!ovtest::HaveTool("gs") || !ovtest::HaveTool("qpdf") || !govdoctest::HavePython("PIL"))
        GTEST_SKIP() << "gs, qpdf or PIL missing";
    // There is one space, object 6, so its gray function is object 7. Both squares use this space
    // and differ only in their tints.
    auto document = OpenSpaces(
        "render.pdf",
        {"[/DeviceN [/Gold /Silver] /DeviceGray 7 0 R]"}, {{0, "1 0.5"}, {0, "0.5 0.5"}},
        {Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", kGrayOfTwo)});
    GTable<GOVCMYKColorLibrary> mapping;
    // Gold and Silver come from different libraries, so the one space has to draw on both.
    mapping.Append(GOVRALibrary("Metals", {GOVRAEntry("Gold", 0.2, 0.6, 0.9, 0.1)}));
    mapping.Append(GOVRALibrary("More", {GOVRAEntry("Silver", 0.5, 0.4, 0.3, 0.8)}));
    GOVTable chain;
    // The selection goes into the chain ahead of the fix. This test runs the fix through an actor,
    // where the earlier one walks the pages with the visitor directly.
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeRemapAltCS(mapping));
    GOVDefaultActor actor;
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    const std::string saved = Save(*document, "render-fixed.pdf");
    // A failed check is noted but rendering goes on, while a failed rendering ends the test
    // because there would be no image to read.
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::string tiff = fScratch.File("render.tif");
    // The tiff32nc device writes CMYK with eight bits per ink, and 72 dpi makes one pixel one
    // point, so the pixel positions below can be read as page coordinates.
    ASSERT_EQ(ovtest::RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiff32nc", "-r72", "-o", tiff,
                               saved}),
              0);
    // Receives eight numbers, C M Y K of the left square and then of the right. Image rows count
    // from the top, so row h - 5, which is 95 on this page, lies five points above the foot.
    std::string out;
    // The middle of the two squares, 10 points wide at the page's foot.
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c",
                                      "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                      "h = im.size[1]; print(*im.getpixel((5, h - 5)), *im.getpixel((15, h - 5)))",
                                      tiff},
                                     out),
              0);
    std::vector<int> inks;
    // strtol skips the blanks between numbers. At the final line end it converts nothing and
    // leaves end at p, which ends the loop.
    for (const char* p = out.c_str(); *p;) {
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) break;
        inks.push_back(int(value));
        p = end;
    }
    // Gold at 1 and Silver at 0.5: 0.45, 0.8, 1 (clamped from 1.05), 0.5;
    // both at 0.5: 0.35, 0.5, 0.6, 0.45.
    const double expected[] = {0.45, 0.8, 1.0, 0.5, 0.35, 0.5, 0.6, 0.45};
    // Guards the indexing below, and prints the raw output if the script gave more or fewer
    // numbers.
    ASSERT_EQ(inks.size(), 8u) << out;
    // Inks are scaled to 0 to 255, and the tolerance of 2 absorbs rounding: 0.45 becomes 114.75,
    // so 113 to 116 pass.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(inks[i], expected[i] * 255, 2.0) << i << ": " << out;
}
