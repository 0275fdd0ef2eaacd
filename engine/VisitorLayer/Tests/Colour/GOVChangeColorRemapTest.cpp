// Colour remapping: the colour types of spaces, the match test of a rule
// against colours of every family, the table walk (keep rules protecting
// colours, changed colours handed on, the catch-all), the fill and stroke
// modes, the stored table and the named parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GCSettingsContext.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include <filesystem>
#include <sstream>
#include <fstream>
#include "GOCMYKValue.h"
#include "GOColorConversion.h"
#include "GNumerics.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContextScope.h"
#include "GOObjectFactory.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeColorRemap.h"
#include "GOVColorRemapData.h"
#include "GOVColorRemapMatching.h"
#include "GOVColorRuleTestSupport.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAArray.h"
#include "GOContainerFile.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOTintValue.h"
#include "GOVPopCMMLevel.h"
#include "GOVPushCMMLevel.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOVChangeApplyDeviceLink.h"
#include "GOVChangeGrayToCMYKBlack.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GValue.h"
#include "GotPageContentSaver.h"

namespace {

// /Sp a spot, /Cy a Separation named Cyan, /DN DeviceN of Cyan and Black,
// /DS DeviceN of Cyan and a spot, /Ix Indexed over DeviceCMYK, /L Lab,
// /NA a DeviceN of None and All.
const char* const kRemapResources =
    "/ColorSpace << /Sp [/Separation /Spot /DeviceCMYK 5 0 R] /Cy [/Separation /Cyan /DeviceCMYK 5 0 R] "
    "/DN [/DeviceN [/Cyan /Black] /DeviceCMYK 6 0 R] /DS [/DeviceN [/Cyan /Spot] /DeviceCMYK 6 0 R] "
    "/Ix [/Indexed /DeviceCMYK 1 <00000000FF000000>] /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] "
    "/NA [/DeviceN [/None /All] /DeviceCMYK 6 0 R] >>";

// Load numbers these objects from 5, so the order matters: 5 0 R in the resources above is the
// first function and 6 0 R the second. The first maps a tint t to CMYK 0 0 0 t, so a full /Spot
// shows as black. The second drops its second input, so a two-colorant tint of 1 0.5 becomes CMYK
// 1 0 0 0.
const std::vector<std::string> kRemapFunctions = {
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>",
    govfixture::Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ pop 0 0 0 }")};

// One filled square per colour, in this order.
const char* const kRemapPaths[] = {
    "0 0 0 1 k",       // 0 CMYK black
    "0.5 0.2 0.1 0 k",  // 1 CMYK
    "1 0 0 rg",         // 2 RGB
    "0.5 g",            // 3 gray
    "/Sp cs 1 scn",     // 4 spot Separation
    "/Cy cs 1 scn",     // 5 Separation Cyan
    "/DN cs 1 0.5 scn", // 6 DeviceN Cyan Black
    "/DS cs 1 1 scn",   // 7 DeviceN Cyan Spot
    "/Ix cs 1 scn",     // 8 Indexed CMYK
    "/L cs 50 0 0 scn", // 9 Lab
    "/NA cs 1 1 scn",   // 10 DeviceN None All
};

// Each entry sets the fill colour and paints a square of its own, so path i of the loaded page
// carries kRemapPaths[i]. The match strings of the family test are read by that index, so an entry
// added in the middle shifts every string behind it.
std::string RemapContent() {
    std::string out;
    for (const char* colour : kRemapPaths) out += colour + std::string(" 0 0 10 10 re f\n");
    return out;
}

// Returns a new one-component value. The callers hand the raw pointer straight to a GOColorSpec
// and never delete it themselves.
GOColorValue* Gray(double g) {
    GTable<double> components;
    components.Append(g);
    return new GOColorNValue(components);
}

// Writes a colour as its family name and its components with two decimals, for example "DeviceCMYK
// 0.00 0.00 0.00 1.00", so a test can compare space and value in one string. A colour without a
// space starts with an empty name, and one without a value gives the name alone.
std::string Values(const GOColorSpec& colour) {
    GBuffer family;
    if (colour.GetColorSpace()) colour.GetColorSpace()->GetFamilyName(family);
    std::string out = GBufferToStdString(family);
    GTable<double> values;
    if (colour.GetValue()) colour.GetValue()->AppendComponents(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as
        // "-0.00" and fail the comparison. Rounding to two decimals also sets the precision of the
        // tests that compare these strings: 0.619 reads as 0.62.
        std::snprintf(text, sizeof text, " %.2f", values[i] + 0.0);
        out += text;
    }
    return out;
}

// Sets only the source space and leaves the rest at the record's defaults, so the rule keeps what
// it matches until a target is set. The types used below are 1 gray, 2 RGB, 3 CMYK, 6 Lab, 8
// Separation and 9 DeviceN. These are not the engine kinds of the device link mappings, where RGB
// is 3 and CMYK is 4.
GOVColorRemapData SpaceRule(int32_t type) {
    GOVColorRemapData rule;
    rule.SetSourceColorSpace(type);
    return rule;
}

// Both steps are needed: the kind says that the colour is converted, the space says into what. The
// two types may be equal, as in a CMYK to CMYK device link.
GOVColorRemapData ConvertRule(int32_t from, int32_t to) {
    GOVColorRemapData rule = SpaceRule(from);
    rule.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    rule.SetTargetColorSpace(to);
    return rule;
}

// Source kind kSourceAllOther takes every colour, and the default action leaves it as it is. Given
// kTargetColorSpace and no target space, the rule converts to the record's default space, which
// the image test below sees as DeviceCMYK.
GOVColorRemapData AllRule(int32_t action = GOVColorRemapData::kTargetKeep) {
    GOVColorRemapData rule;
    rule.SetSourceKind(GOVColorRemapData::kSourceAllOther);
    rule.SetTargetKind(action);
    return rule;
}

// Ties the loaded page to the fix under test: a test loads a page, runs a fix or a chain over it
// in place, then reads the changed colours through Paths. The document sits in fDoc, which Load
// replaces, so pointers from an earlier Paths call belong to the earlier page.
class GOVChangeColorRemapTest : public govcolortest::ColorRuleTest {
protected:
    // The paths of the loaded page, in order.
    std::vector<GOPath*> Paths() {
        // Each call walks the page afresh, so it has to drop the earlier result or the paths would
        // be listed twice. The tests call it again after a run to read the page as it then stands.
        fPaths.clear();
        govcolortest::ObjectWalk walk;
        walk.onPath = [this](GOPath* path) { fPaths.push_back(path); };
        Walk(walk);
        return fPaths;
    }
    // Runs the fix as a run would: prepared inside the document, over
    // every page, finished.
    void RunFix(GOVChangeColorRemap& fix) {
        {
            // The inner block ends the document scope once the fix is prepared. The walk over the
            // pages and FinishRun then run outside it.
            GOContextScope scope(fDoc.get());
            fix.PrepareRun();
        }
        govdoctest::RunVisitorOverPages(fix, *fDoc);
        fix.FinishRun();
    }
    // Runs the steps of an expansion over the loaded page as a chain does.
    void RunChain(GTable<GOVisitorBase*>& chain) {
        // Unlike in RunFix, the document scope stays open to the end of the chain, and the page
        // scope is opened inside it.
        GOContextScope scope(fDoc.get());
        // All steps are prepared before the first one visits the page, and none is finished until
        // the last one has visited it. A step therefore can't rely on an earlier step having
        // finished when its own PrepareRun is called.
        for (int32_t i = 0; i < chain.Count(); ++i) chain[i]->PrepareRun();
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        GOContextScope pageScope(page.Get());
        // The selection pass goes over the page before the first step, and Pop is called after the
        // last step has finished, so the whole chain runs between the two.
        page->Accept(all);
        // One step covers the whole page before the next begins. The expansions below need this:
        // the step that pushes a level and the one that sets its modes must be through before the
        // remap step starts, and the level may only be popped after it.
        for (int32_t i = 0; i < chain.Count(); ++i) page->Accept(*chain[i]);
        for (int32_t i = 0; i < chain.Count(); ++i) chain[i]->FinishRun();
        page->Pop();
    }
    std::vector<GOPath*> fPaths;
};

// The table holds pointers to the caller's records, and several tests pass a temporary vector that
// is gone by the next statement. The fix must therefore copy the records in its constructor. Mode
// 2, the default here, reaches fills, images and shadings, while mode 1 is the stroke mode that
// leaves them alone.
GOVChangeColorRemap MakeFix(const std::vector<GOVColorRemapData>& rules, int32_t mode = 2) {
    GTable<GOVColorRemapData*> table;
    for (const GOVColorRemapData& rule : rules) table.Append(const_cast<GOVColorRemapData*>(&rule));
    return GOVChangeColorRemap(table, mode);
}

}  // namespace

TEST(GOVColorTypeOfSpaceKindTest, EveryKindHasItsType) {
    const int32_t rows[][2] = {{16, 10},   {32, 8},     {64, 9},     {513, 2},   {514, 3},
                               {520, 1},   {1025, 5},   {1028, 6},   {1032, 4},  {1152, 7},
                               {2048, 11}, {4096, 11},  {8192, 11},  {0, 0},     {0x4000, 0},
                               {515, 0}};
    // Each row is a space kind and the colour type it should give. The low bits have to match
    // exactly: 513 and 514 have types of their own, but 515, which holds the bits of both, gives
    // 0, as an unknown kind does.
    for (const auto& row : rows) EXPECT_EQ(ColorTypeOfSpaceKind(row[0]), row[1]) << row[0];
    // The inverse of the rule table's kinds.
    for (int32_t type = 1; type <= 11; ++type) EXPECT_EQ(ColorTypeOfSpaceKind(ColorTypeToSpaceKinds(type)), type);
}

TEST_F(GOVChangeColorRemapTest, RulesMatchColoursOfEveryFamily) {
    Load(kRemapResources, RemapContent(), kRemapFunctions);
    const std::vector<GOPath*> paths = Paths();
    // Stops the test here if a square is missing, since every match string below would then be
    // read against the wrong paths.
    ASSERT_EQ(paths.size(), std::size(kRemapPaths));

    // The three flags narrow a Separation rule by colorant names. With process off, path 5 (Cyan)
    // and path 6 (Cyan and Black) drop out, while path 7 stays because it also holds a spot. With
    // None off, only path 10, the space of None and All, drops out.
    auto space = [](int32_t type, bool none = true, bool all = true, bool process = true) {
        GOVColorRemapData rule = SpaceRule(type);
        rule.SetIncludeNone(none);
        rule.SetIncludeAll(all);
        rule.SetIncludeProcess(process);
        return rule;
    };
    // A channel rule asks whether the space has the colorant, not whether the colour uses it.
    // Channel 0 takes path 0, 0 0 0 1 k, although its Cyan is 0, and channel 3 takes path 1, whose
    // Black is 0.
    auto channel = [](int32_t c) {
        GOVColorRemapData rule;
        rule.SetSourceKind(GOVColorRemapData::kSourceChannel);
        rule.SetChannel(c);
        return rule;
    };
    // The bounds come as a low and a high for each component, in percent. For path 1, 0.5 0.2 0.1
    // 0 k, the bounds 40-60, 10-30, 0-20 and 0-0 hold 50, 20, 10 and 0, so it matches. The ends
    // count as inside. A CMYK range leaves out the Indexed colour of path 8, which a DeviceCMYK
    // space rule does take.
    auto range = [](int32_t type, std::vector<double> bounds) {
        GOVColorRemapData rule;
        rule.SetSourceKind(GOVColorRemapData::kSourceColorRange);
        rule.SetRangeColorType(type);
        for (size_t i = 0; i < bounds.size(); ++i) rule.SetRange(static_cast<int32_t>(i), bounds[i]);
        return rule;
    };
    // The two special ranges tried are 3000 and 3001. No path falls in either: the only candidate,
    // path 0, is pure K, which counts neither as a gray made of CMYK nor as a special black.
    auto special = [](int32_t which) {
        GOVColorRemapData rule;
        rule.SetSourceKind(GOVColorRemapData::kSourceSpecialRange);
        rule.SetSpecialRange(which);
        return rule;
    };
    auto specific = [](const GOColorSpec& colour) {
        GOVColorRemapData rule;
        rule.SetSourceKind(GOVColorRemapData::kSourceSpecificColor);
        rule.SetSourceColor(colour);
        return rule;
    };
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // Differs from the 0 0 0 1 of path 0 by 0.005 in Yellow and 0.004 in Black, both within the
    // 0.01 a specific colour allows. Path 1 is far outside it, so the rule takes path 0 alone.
    const GOColorSpec nearlyBlack(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 0.005, 0.996));

    // The paths each rule takes, as a string of 0 and 1 in path order.
    const struct {
        const char* name;
        GOVColorRemapData rule;
        // Character i is for kRemapPaths[i]: "11000000100" means paths 0, 1 and 8.
        const char* matches;
    } cases[] = {
        {"DeviceCMYK, and Indexed over it", space(3), "11000000100"},
        {"DeviceRGB", space(2), "00100000000"},
        {"Lab", space(6), "00000000010"},
        {"Separation stands for DeviceN too", space(8), "00001111001"},
        {"DeviceN never matches", space(9), "00000000000"},
        {"Indexed and patterns never match", space(10), "00000000000"},
        {"no process names: the Cyan separation goes, a spot among them admits", space(8, true, true, false),
         "00001001001"},
        {"no None: the None and All space goes", space(8, false), "00001111000"},
        {"Cyan channel: CMYK, Indexed CMYK, Cyan colorants", channel(0), "11000111100"},
        {"Black channel", channel(3), "11000010100"},
        {"a spot channel without a Separation colour matches nothing", channel(4), "00000000000"},
        {"CMYK range in percent", range(3, {40, 60, 10, 30, 0, 20, 0, 0}), "01000000000"},
        {"an RGB range", range(2, {90, 100, 0, 0, 0, 0}), "00100000000"},
        {"a CMYK range never takes RGB", range(3, {0, 100, 0, 100, 0, 100, 0, 100}), "11000000000"},
        {"Lab ranges never match", range(6, {0, 100, 0, 100, 0, 100, 0, 100}), "00000000000"},
        {"gray made of RGB or CMYK", special(3000), "00000000000"},
        {"pure K is no special black", special(3001), "00000000000"},
        {"a specific colour within 0.01", specific(nearlyBlack), "10000000000"},
        {"all colours", AllRule(), "11111111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string got;
        // Rules are tested directly against the fill colour, without a table or a run, so the page
        // stays unchanged and one load serves all the cases.
        for (GOPath* path : paths) got += RuleMatches(c.rule, path, path->GetFillColor(), true) ? "1" : "0";
        EXPECT_EQ(got, c.matches);
    }
}

TEST_F(GOVChangeColorRemapTest, MatchingRestoresTheEngineTolerance) {
    Load(kRemapResources, "0 0 0 1 k 0 0 10 10 re f");
    GOPath* path = Paths().at(0);
    GOVColorRemapData rule;
    rule.SetSourceKind(GOVColorRemapData::kSourceSpecificColor);
    rule.SetSourceColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(),
                                    new GOCMYKValue(0, 0, 0, 0.995)));
    // The rule's Black of 0.995 is 0.005 away from the page's 1, far more than the 1e-9 set here.
    // The match can succeed only if RuleMatches puts a wider tolerance of its own in place, which
    // is what makes the check for restoring it worthwhile.
    GEngineToleranceScope before(GEngineTolerance{1e-9, true});
    EXPECT_TRUE(RuleMatches(rule, path, path->GetFillColor(), true));
    const GEngineTolerance after = GGetEngineTolerance();
    // Compared for exact equality, because the old setting has to be put back as it was, both the
    // number and the relative flag.
    EXPECT_EQ(after.tolerance, 1e-9);
    EXPECT_TRUE(after.relative);
}

// Runs whole tables over three squares and compares the colours and overprint afterwards. The
// rules are tried in order, a converted colour is handed on in its new form, and the last rule is
// a catch-all that is tried only for colours no rule above has matched.
TEST_F(GOVChangeColorRemapTest, TablesRemapByOrderAndCatchAll) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOColorSpec black(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 0, 1));
    const GOColorSpec red(factory->GetDeviceRGBSpace(), new GORGBValue(1, 0, 0));
    GOVColorRemapData keepBlack;
    keepBlack.SetSourceKind(GOVColorRemapData::kSourceSpecificColor);
    keepBlack.SetSourceColor(black);
    GOVColorRemapData replaceAll = AllRule(GOVColorRemapData::kTargetSpecificColor);
    replaceAll.SetTargetColor(red);
    // A keep rule that also carries an overprint action. It sets overprint on the CMYK colours but
    // does not end the walk for them, so the ConvertRule(3, 1) behind it still turns them gray.
    // The gray square is not touched by it, hence the overprint string "110".
    GOVColorRemapData keepCMYKOverprint = SpaceRule(3);
    keepCMYKOverprint.SetOverprintAction(GOVColorRemapData::kOverprintOn);
    // Catches RGB colours only, and the content below has none. It takes effect just on the gray
    // square, once the rule above it has made that 0.5 0.5 0.5 in RGB.
    GOVColorRemapData rgbReplaced = SpaceRule(2);
    rgbReplaced.SetTargetKind(GOVColorRemapData::kTargetSpecificColor);
    rgbReplaced.SetTargetColor(black);

    // The second square's 0.62 can be worked out both ways. Directly from CMYK it is 1 - (0.3*0.2
    // + 0.59*0.3 + 0.11*0.4 + 0.1) = 0.619. Through RGB, 0.7 0.6 0.5, it is 0.3*0.7 + 0.59*0.6 +
    // 0.11*0.5 = 0.619.
    const std::string content = "0 0 0 1 k 0 0 10 10 re f 0.2 0.3 0.4 0.1 k 0 0 10 10 re f 0.5 g 0 0 10 10 re f";
    const struct {
        const char* name;
        std::vector<GOVColorRemapData> rules;
        // Fill colours in path order, in the form Values gives them.
        std::vector<std::string> after;
        // One character per path, 1 where fill overprint is on after the run.
        std::string overprint;
    } cases[] = {
        {"keep black before a catch-all replace", {keepBlack, replaceAll},
         {"DeviceCMYK 0.00 0.00 0.00 1.00", "DeviceRGB 1.00 0.00 0.00", "DeviceRGB 1.00 0.00 0.00"}, "000"},
        {"the last rule is tried only when none above matched", {SpaceRule(1), replaceAll},
         {"DeviceRGB 1.00 0.00 0.00", "DeviceRGB 1.00 0.00 0.00", "DeviceGray 0.50"}, "000"},
        {"a keep rule with overprint on lets later rules run", {keepCMYKOverprint, ConvertRule(3, 1), AllRule()},
         {"DeviceGray 0.00", "DeviceGray 0.62", "DeviceGray 0.50"}, "110"},
        {"CMYK to RGB, then RGB to gray", {ConvertRule(3, 2), ConvertRule(2, 1), AllRule()},
         {"DeviceGray 0.00", "DeviceGray 0.62", "DeviceGray 0.50"}, "000"},
        {"a changed colour meets the later rules", {ConvertRule(1, 2), rgbReplaced, AllRule()},
         {"DeviceCMYK 0.00 0.00 0.00 1.00", "DeviceCMYK 0.20 0.30 0.40 0.10", "DeviceCMYK 0.00 0.00 0.00 1.00"},
         "000"},
    };
    GCColorManipulation& context = GCColorManipulation::Instance();
    // The settings object is shared by the whole process, so the test sets its modes on a level of
    // its own and PopLevel takes them away again. In mode 2 the conversions here follow the plain
    // device formulas, which need no profiles. Later tests use mode 1 to turn colour management
    // on.
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    context.SetCMMMode(2, GCColorManipulation::kImages);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fix changes the page in place, so each case needs a freshly loaded one.
        Load(kRemapResources, content);
        GOVChangeColorRemap fix = MakeFix(c.rules);
        RunFix(fix);
        std::vector<std::string> got;
        std::string overprint;
        for (GOPath* path : Paths()) {
            got.push_back(Values(path->GetFillColor()));
            overprint += path->GetFillOverprint() ? "1" : "0";
        }
        EXPECT_EQ(got, c.after);
        EXPECT_EQ(overprint, c.overprint);
    }
    context.PopLevel();
}

// Puts an image, a shading and a filled path, all in RGB, through the same tables. Rules that
// convert between spaces change all three, while a rule that replaces with one fixed colour can
// only apply to the path and passes the other two by.
TEST_F(GOVChangeColorRemapTest, ImagesAndShadingsMeetOnlyTheirRules) {
    const std::string resources = std::string(kRemapResources) +
                                  " /XObject << /Im 5 0 R >> /Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceRGB "
                                  "/Coords [0 0 10 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
                                  "/N 1 >> >> >>";
    // The green path gives the numbers to check: in gray it is 0.59, the weight of green alone,
    // and in CMYK it is 1 0 1 0.
    const std::string content = "q 10 0 0 10 0 0 cm /Im Do Q /Sh sh 0 1 0 rg 0 0 10 10 re f";
    // As the first extra object this becomes 5 0 R, the /Im of the resources. The Separation
    // entries taken over from kRemapResources name 5 0 R too, so content that uses those spaces
    // can't be added here without renumbering.
    const std::vector<std::string> image = {govcolortest::ImageXObject(1, 1, "/DeviceRGB", 8, "\xFF\x00\x00")};
    GOVColorRemapData replaceRGB = SpaceRule(2);
    replaceRGB.SetTargetKind(GOVColorRemapData::kTargetSpecificColor);
    replaceRGB.SetTargetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), Gray(0.5)));
    const struct {
        const char* name;
        std::vector<GOVColorRemapData> rules;
        int32_t mode;
        const char* imageSpace;
        const char* path;
        // The path is expected as a space with its value, but image and shading by family name
        // only. Their samples and functions are not compared.
        const char* shadingSpace;
    } cases[] = {
        {"a colour-space rule that converts takes the image", {ConvertRule(2, 1), AllRule()}, 2, "DeviceGray",
         "DeviceGray 0.59", "DeviceGray"},
        {"a replace rule passes the image by", {replaceRGB, AllRule()}, 2, "DeviceRGB", "DeviceGray 0.50", "DeviceRGB"},
        {"a converting catch-all takes the image", {SpaceRule(1), AllRule(GOVColorRemapData::kTargetColorSpace)}, 2,
         "DeviceCMYK", "DeviceCMYK 1.00 0.00 1.00 0.00", "DeviceCMYK"},
        {"a keeping catch-all leaves it", {SpaceRule(1), AllRule()}, 2, "DeviceRGB", "DeviceRGB 0.00 1.00 0.00",
         "DeviceRGB"},
        {"stroke mode leaves images, shadings and fills alone", {ConvertRule(2, 1), AllRule()}, 1, "DeviceRGB",
         "DeviceRGB 0.00 1.00 0.00", "DeviceRGB"},
    };
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    context.SetCMMMode(2, GCColorManipulation::kImages);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(resources, content, image);
        GOVChangeColorRemap fix = MakeFix(c.rules, c.mode);
        RunFix(fix);
        std::string imageSpace;
        govcolortest::ObjectWalk walk;
        // The page has one image. If the walk found none, the string would stay empty and the
        // comparison below would fail.
        walk.onImage = [&imageSpace](GOImageInterface* found) {
            GBuffer family;
            if (found->GetColorSpace()) found->GetColorSpace()->GetFamilyName(family);
            imageSpace = GBufferToStdString(family);
        };
        Walk(walk);
        EXPECT_EQ(imageSpace, c.imageSpace);
        EXPECT_EQ(Values(Paths().at(0)->GetFillColor()), c.path);
        std::string shadingSpace;
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        // The shading is looked up among the page's own content objects, so it is found only at
        // the top level, not inside a form. As with the image, no shading leaves the string empty
        // and fails the case.
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i)
            if (auto* shading = dynamic_cast<GOShading*>(page->GetContent()->GetAt(i))) {
                GBuffer family;
                shading->GetColorSpace()->GetFamilyName(family);
                shadingSpace = GBufferToStdString(family);
            }
        EXPECT_EQ(shadingSpace, c.shadingSpace);
    }
    context.PopLevel();
}

TEST_F(GOVChangeColorRemapTest, CanRunNeedsATargetForReplace) {
    GOVColorRemapData replace = AllRule(GOVColorRemapData::kTargetSpecificColor);
    GString message;
    // The fix has its own copy of the rule, so setting a target on the record afterwards does not
    // reach this one, and a second fix is needed for the ready case. A gray of 0 is enough there:
    // what counts is that a target colour is present, not its value.
    GOVChangeColorRemap without = MakeFix({replace});
    EXPECT_FALSE(without.IsReady(message));
    replace.SetTargetColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace(), Gray(0)));
    GOVChangeColorRemap with = MakeFix({replace});
    EXPECT_TRUE(with.IsReady(message));
}

TEST_F(GOVChangeColorRemapTest, AppliedTablesAreCopied) {
    // Starts with one rule, so a count of 3 later proves that the applied table has replaced the
    // first one rather than been added to it.
    GOVChangeColorRemap fix = MakeFix({AllRule()});
    {
        std::vector<std::unique_ptr<GOVColorRemapData>> owned;
        GTable<GOVColorRemapData*> table;
        for (int32_t type : {1, 2, 3}) {
            owned.push_back(std::make_unique<GOVColorRemapData>(ConvertRule(type, 3)));
            table.Append(owned.back().get());
        }
        // The parameter holds bare pointers to the caller's records. ApplyParameters has to run
        // while these still live, since it is the step that makes the fix's own copies.
        fix.SetParameter(GBuffer("RemapTable"), GValue(table));
        fix.ApplyParameters();
    }
    // The caller's records are gone; the fix still has its own.
    ASSERT_EQ(fix.GetRuleCount(), 3);
    EXPECT_EQ(fix.GetRule(2).GetSourceColorSpace(), 3);
    // Clone returns an object the caller owns. It must carry all the rules, not just the fix's
    // settings.
    std::unique_ptr<GOVisitorBase> clone(fix.Clone());
    EXPECT_EQ(static_cast<GOVChangeColorRemap&>(*clone).GetRuleCount(), 3);
    // The published table refers to the fix's records.
    const GTable<GOVColorRemapData*>* published =
        fix.FindParameter(GBuffer("RemapTable"))->PeekValue<GTable<GOVColorRemapData*>>();
    ASSERT_TRUE(published);
    // Checks addresses, not contents: reading the parameter gives the records the fix itself
    // holds. They are therefore valid only as long as the fix and its present rules.
    EXPECT_EQ((*published)[0], &fix.GetRule(0));
}

// Saves a table to an action list file, reads it back into a new fix and compares. The stored
// version follows from the contents: it is the highest that a feature in use asks for, and a table
// of plain rules stays at version 1.
TEST_F(GOVChangeColorRemapTest, StoredTablesComeBack) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOColorSpec black(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 0, 1));
    // A record starts with its ICC flag set, and that alone asks for version 4, as the case with a
    // bare AllRule shows. The rules for versions 1 to 3 therefore clear the flag. The channel rule
    // need not, because channels ask for version 5 anyway.
    GOVColorRemapData specific;
    specific.SetSourceKind(GOVColorRemapData::kSourceSpecificColor);
    specific.SetSourceColor(black);
    specific.SetOverprintAction(GOVColorRemapData::kOverprintOn);
    GOVColorRemapData spot = SpaceRule(8);
    // The cleared allowance that the case names speak of. It lifts the table to version 2, and
    // mode 0 on top of that lifts it to 3.
    spot.SetIncludeAll(false);
    spot.SetTargetKind(GOVColorRemapData::kTargetSpecificColor);
    spot.SetTargetColor(GOColorSpec(factory->GetDeviceGraySpace(), Gray(0.25)));
    spot.SetSpecialRangeIncludesICC(false);
    GOVColorRemapData ranged;
    ranged.SetSourceKind(GOVColorRemapData::kSourceColorRange);
    // A bound with a fraction, and only one of them set, so a reader that rounded to whole
    // percents would be noticed if the description shows the bound.
    ranged.SetRange(3, 42.5);
    ranged.SetSpecialRangeIncludesICC(false);
    specific.SetSpecialRangeIncludesICC(false);
    GOVColorRemapData last = AllRule();
    last.SetSpecialRangeIncludesICC(false);
    GOVColorRemapData channel;
    channel.SetSourceKind(GOVColorRemapData::kSourceChannel);
    channel.SetChannel(3);
    channel.SetTargetKind(GOVColorRemapData::kTargetMoveChannel);
    channel.SetTargetChannel(5);

    const struct {
        const char* name;
        std::vector<GOVColorRemapData> rules;
        int32_t mode;
        int32_t version;
    } cases[] = {
        {"a cleared allowance with mode 0 is version 3", {specific, spot, ranged, last}, 0, 3},
        {"a cleared allowance alone is version 2", {specific, spot, last}, 2, 2},
        {"the ICC flag is version 4", {AllRule()}, 2, 4},
        {"channels are version 5", {channel, last}, 2, 5},
        {"plain rules are version 1", {last}, 2, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GOVChangeColorRemap fix = MakeFix(c.rules, c.mode);
        EXPECT_EQ(fix.GetStoredValuesVersion(), c.version);
        // Every case writes a file of its own, so a failed write can't be hidden by the file of
        // the case before.
        const GPathName path(GString(fScratch.File("remap" + std::to_string(++n) + ".kxl").c_str(),
                                     GUTF8Encoding::Instance()));
        {
            GmActionListFile file(path, true);
            const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
            // The dictionary is put into the list before it is filled. SaveIdentity then writes
            // through stored into that same dictionary, which is how the values get into the file.
            file.GetActionList()->GetData().Append(action);
            GOValueDict stored(action);
            fix.SaveIdentity(stored, file.GetContainer());
            ASSERT_TRUE(file.WriteToFile());
        }
        // The writing object has gone out of scope by now, so this one reads what really reached
        // the disk.
        GmActionListFile file(path, false);
        ASSERT_TRUE(file.IsValid());
        GOValueDict stored;
        file.GetActionList()->GetAction(0, stored);
        // Loading goes the way a stored action does: the registry makes an empty fix from the
        // identity and LoadIdentity fills it. The cast further down depends on the registry
        // returning this class for kIdentity.
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVChangeColorRemap::kIdentity));
        ASSERT_TRUE(loaded);
        loaded->LoadIdentity(stored, file.GetContainer());
        auto& back = static_cast<GOVChangeColorRemap&>(*loaded);
        EXPECT_EQ(back.GetMode(), c.mode);
        // Compares the rules by their description, so a field that the description leaves out is
        // not covered here.
        EXPECT_EQ(back.DescribeArguments(), fix.DescribeArguments());
    }
}

// Builds a stored dictionary by hand. Key 1 holds the rule count, and rule i has its fields at
// 1000 + 50 * i, with overprint at offset 8. Reading must cope with a wrong count, a missing field
// and odd values.
TEST_F(GOVChangeColorRemapTest, StoredRulesReadSoundly) {
    GOValueDict stored = Fresh();
    // A count no file holds: the rules end at the first one absent.
    stored.PutLong(1, 2000000000);
    stored.PutBytes(2147483632, GBuffer("none"), true);
    // Only rules 0 and 1 are written, against a count of two thousand million. A reader that
    // trusted the count would run out of keys: rule 42949653 would start at 2147483650, beyond the
    // largest int32_t. It must stop at rule 2, the first that is absent.
    AllRule().Save(stored, 0);
    ConvertRule(1, 3).Save(stored, 1);
    // Rule 1 without its overprint key keeps overprint.
    stored.Remove(1000 + 50 + 8);
    // The list of versions lies under key 100005. AllRule has the ICC flag set, so the check below
    // that it reads off shows that the version decides, not the record's default.
    GTable<int32_t> versions;
    versions.Append(1);
    stored.PutLongTable(100005, versions);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVChangeColorRemap::kIdentity));
    loaded->LoadIdentity(stored);
    auto& fix = static_cast<GOVChangeColorRemap&>(*loaded);
    ASSERT_EQ(fix.GetRuleCount(), 2);
    EXPECT_EQ(fix.GetRule(1).GetOverprintAction(), GOVColorRemapData::kOverprintKeep);
    EXPECT_EQ(fix.GetRule(1).GetTargetColorSpace(), 3);
    // Version 1 knows no ICC flag: it reads off.
    EXPECT_FALSE(fix.GetRule(0).GetSpecialRangeIncludesICC());
    // An odd overprint value reads as keep, 0 and 2 as themselves.
    for (const auto& [storedValue, read] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {2, 2}, {7, 1}}) {
        // Key 1008 is the overprint field of rule 0: 1000 + 50 * 0 + 8. The same fix is loaded
        // again each time, so LoadIdentity also has to replace the rules it read before.
        stored.PutLong(1008, storedValue);
        loaded->LoadIdentity(stored);
        EXPECT_EQ(fix.GetRule(0).GetOverprintAction(), read) << storedValue;
    }
}

TEST_F(GOVChangeColorRemapTest, DeviceLinkMappingsBecomeRules) {
    // Engine kinds and remapping colour types number the same spaces differently: RGB is 3 there
    // and 2 here, CMYK 4 and 3. Kinds 2 and 15 both become type 1, so the mapping can't be turned
    // round.
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(3), 2);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(4), 3);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(6), 4);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(7), 5);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(8), 6);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(9), 7);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(2), 1);
    EXPECT_EQ(GOVChangeApplyDeviceLink::ColorTypeOfEngineKind(15), 1);

    GOVChangeApplyDeviceLink empty;
    GString message;
    EXPECT_FALSE(empty.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No DeviceLink profile selected");

    GCDeviceLinkMapping mapping;
    // A reader without any data is enough, because building the rules looks only at the pair of
    // kinds. The mapping takes the pointer, and the test does not delete it.
    mapping.Add(4, 4, new GICCProfileReader(nullptr, false));
    GOVChangeApplyDeviceLink fix;
    fix.SetMapping(mapping);
    fix.SetConvertFillStroke(1);
    EXPECT_TRUE(fix.IsReady(message));
    GTable<GOVisitorBase*> chain;
    fix.AppendExpansion(chain);
    // The expansion comes in a fixed order: open a level, set the device links on it, remap, close
    // the level. The remap step can only find the links because management has set them just
    // before it, and the pop keeps them from reaching the steps that follow.
    ASSERT_EQ(chain.Count(), 4);
    EXPECT_TRUE(dynamic_cast<GOVPushCMMLevel*>(chain[0]));
    auto* management = dynamic_cast<GOVChangeColorManagement*>(chain[1]);
    ASSERT_TRUE(management);
    EXPECT_FALSE(management->GetDeviceLinkMapping(GOVChangeColorManagement::kObjects).IsEmpty());
    EXPECT_TRUE(management->GetAllObjectsSame());
    auto* remap = dynamic_cast<GOVChangeColorRemap*>(chain[2]);
    ASSERT_TRUE(remap);
    EXPECT_EQ(remap->GetMode(), 1);
    EXPECT_NE(remap->GetLevel(), 1);
    ASSERT_EQ(remap->GetRuleCount(), 1);
    // A link from CMYK to CMYK still becomes a converting rule, from type 3 to type 3. Treating
    // equal spaces as nothing to do would leave the link without effect.
    EXPECT_EQ(remap->GetRule(0).GetSourceColorSpace(), 3);
    EXPECT_EQ(remap->GetRule(0).GetTargetColorSpace(), 3);
    EXPECT_EQ(remap->GetRule(0).GetTargetKind(), GOVColorRemapData::kTargetColorSpace);
    EXPECT_TRUE(dynamic_cast<GOVPopCMMLevel*>(chain[3]));
    // AppendExpansion hands new objects to the caller, who has to delete them.
    for (int32_t i = 0; i < chain.Count(); ++i) delete chain[i];
}

TEST_F(GOVChangeColorRemapTest, ChainedDeviceLinksConvertAColourOnce) {
    // Gray to RGB, RGB to CMYK, CMYK to CMYK: each link's rule stands above
    // the rule whose result it would take, so none converts a colour that
    // another has just converted.
    const struct {
        // Pairs of engine kinds, source first. In {2, 3}, {3, 4}, {4, 4} a gray would be converted
        // three times if the rules kept that order, since a changed colour meets the later rules.
        // Turned round to 3, 2, 1, the gray rule comes last and its RGB result meets no further
        // rule.
        std::vector<std::pair<int32_t, int32_t>> links;
        std::vector<int32_t> sources;  // of the rules, as remapping colour types
    } cases[] = {
        {{{2, 3}, {3, 4}, {4, 4}}, {3, 2, 1}},
        {{{3, 4}, {8, 4}}, {2, 6}},
        {{{2, 4}, {4, 4}}, {3, 1}},
        // A ring cannot be ordered: the mapping's order stays.
        {{{3, 4}, {4, 3}}, {2, 3}},
    };
    // The second case has two links into CMYK and none out of it, so nothing has to move and the
    // order stays. The third shows that a link from a space to itself does not count as a ring: it
    // is simply placed above the rule that produces CMYK.
    for (const auto& c : cases) {
        GCDeviceLinkMapping mapping;
        for (const auto& link : c.links) mapping.Add(link.first, link.second, new GICCProfileReader(nullptr, false));
        GOVChangeApplyDeviceLink fix;
        fix.SetMapping(mapping);
        GTable<GOVisitorBase*> chain;
        fix.AppendExpansion(chain);
        std::vector<int32_t> sources;
        for (int32_t i = 0; i < chain.Count(); ++i)
            if (auto* remap = dynamic_cast<GOVChangeColorRemap*>(chain[i]))
                for (int32_t r = 0; r < remap->GetRuleCount(); ++r) sources.push_back(remap->GetRule(r).GetSourceColorSpace());
        EXPECT_EQ(sources, c.sources) << c.links.size();
        for (int32_t i = 0; i < chain.Count(); ++i) delete chain[i];
    }
}

TEST_F(GOVChangeColorRemapTest, EveryDeviceLinkIsStored) {
    const std::string profile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::filesystem::exists(profile)) GTEST_SKIP() << "CMYK profile missing";
    const std::string bytes = ovtest::ReadFileBytes(profile);
    const GPathName path(GString(profile.c_str(), GUTF8Encoding::Instance()));
    GCDeviceLinkMapping mapping;
    // Both entries use the same profile, as only the storing is tested. The pairs differ, so each
    // must come back under its own key.
    mapping.Add(4, 4, new GICCProfileReader(path));
    mapping.Add(3, 4, new GICCProfileReader(path));
    GOVChangeApplyDeviceLink fix;
    fix.SetMapping(mapping);
    fix.SetConvertFillStroke(0);
    GOValueDict stored = Fresh();
    fix.SaveIdentity(stored);
    GAObject links;
    ASSERT_TRUE(stored.GetObject(1, links));
    // Key 1 holds an array with one entry for each link, key 2 the fill and stroke mode.
    EXPECT_EQ(GAArray(links).GetCount(), 2);
    GOVChangeApplyDeviceLink back;
    back.LoadIdentity(stored);
    EXPECT_EQ(back.GetConvertFillStroke(), 0);
    ASSERT_TRUE(back.GetMapping().Find(4, 4));
    ASSERT_TRUE(back.GetMapping().Find(3, 4));
    // The profile is stored in full: its length after loading equals that of the file on disk.
    EXPECT_EQ(back.GetMapping().Find(3, 4)->GetData().Length(), static_cast<int32_t>(bytes.size()));
    // A mode outside 0 to 2 and a key 1 that is no array leave the defaults.
    stored.PutLong(2, 7);
    stored.PutLong(1, 3);
    // This object still holds mode 0 and two links from the load before. Loading has to reset both
    // to the defaults, mode 2 and no links, rather than keep what was there.
    back.LoadIdentity(stored);
    EXPECT_EQ(back.GetConvertFillStroke(), 2);
    EXPECT_TRUE(back.GetMapping().IsEmpty());
}

TEST_F(GOVChangeColorRemapTest, GrayBecomesCMYKBlackThroughItsChain) {
    GOVChangeGrayToCMYKBlack fix;
    GTable<GOVisitorBase*> chain;
    fix.AppendExpansion(chain);
    ASSERT_EQ(chain.Count(), 4);
    auto* management = dynamic_cast<GOVChangeColorManagement*>(chain[1]);
    ASSERT_TRUE(management);
    EXPECT_EQ(management->GetCMMMode(GOVChangeColorManagement::kObjects), 2);
    EXPECT_EQ(management->GetCMMMode(GOVChangeColorManagement::kImages), 2);
    EXPECT_EQ(management->GetRenderingIntent(GOVChangeColorManagement::kObjects), -2);
    EXPECT_EQ(management->GetEngineType(), -1);
    auto* remap = dynamic_cast<GOVChangeColorRemap*>(chain[2]);
    ASSERT_TRUE(remap);
    ASSERT_EQ(remap->GetRuleCount(), 1);
    EXPECT_EQ(remap->GetRule(0).GetSourceColorSpace(), 1);
    EXPECT_EQ(remap->GetRule(0).GetTargetColorSpace(), 3);

    // The operator B fills and strokes, so one path checks both colours. Gray g becomes Black 1 -
    // g with the other inks at 0: the fill 0.25 gives 0.75 and the stroke 0.75 gives 0.25. The
    // blue square shows that other spaces are left alone.
    Load(kRemapResources, "0.25 g 0.75 G 0 0 10 10 re B 0 0 1 rg 0 0 10 10 re f");
    // The chain has to run as a whole, because the remap step converts under the modes that the
    // management step has set.
    RunChain(chain);
    const std::vector<GOPath*> paths = Paths();
    EXPECT_EQ(Values(paths.at(0)->GetFillColor()), "DeviceCMYK 0.00 0.00 0.00 0.75");
    EXPECT_EQ(Values(paths.at(0)->GetStrokeColor()), "DeviceCMYK 0.00 0.00 0.00 0.25");
    EXPECT_EQ(Values(paths.at(1)->GetFillColor()), "DeviceRGB 0.00 0.00 1.00");
    for (int32_t i = 0; i < chain.Count(); ++i) delete chain[i];
}

TEST_F(GOVChangeColorRemapTest, DeviceLinksConvertAsTheColourEngineDoes) {
    const std::string from = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    const std::string to = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";
    if (!std::filesystem::exists(from) || !std::filesystem::exists(to)) GTEST_SKIP() << "CMYK profiles missing";
    const std::string link = fScratch.File("link.icc");
    // Makes a real CMYK to CMYK link out of the two profiles. The expected numbers then come from
    // the command line tool transicc and not from this program's own conversion.
    if (ovtest::RunTool({"linkicc", "-o", link, from, to}) != 0) GTEST_SKIP() << "linkicc is not installed";
    GCColorManagement::Start();
    GCConverterFactory::Install(1);

    const std::vector<std::vector<double>> colours = {{20, 40, 60, 10}, {0, 0, 0, 100}, {100, 0, 50, 0}, {5, 5, 5, 5}};
    std::string content;
    {
        // The inner block closes the stream, so the whole input is on disk before transicc opens
        // it. The tool takes CMYK in percent and the page takes 0 to 1, hence the division by 100:
        // 20 is written as 0.2 in the content.
        std::ofstream input(fScratch.File("in.txt"));
        for (const auto& colour : colours) {
            for (double v : colour) {
                content += std::to_string(v / 100) + " ";
                input << v << " ";
            }
            content += "k 0 0 10 10 re f\n";
            input << "\n";
        }
    }
    ovtest::ToolStreams streams;
    streams.input = fScratch.File("in.txt");
    streams.output = fScratch.File("out.txt");
    // With -n the tool writes bare numbers, which lets the result be read back with a plain
    // stream.
    ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-l", link}, streams), 0);
    std::istringstream expected(ovtest::ReadFileBytes(streams.output));

    // A run with colour management on, as device links need.
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    // Counted after the test's own PushLevel and before the chain runs, so the check at the end
    // sees whether the chain's push and pop balance.
    const int32_t levels = context.GetLevelCount();
    GCDeviceLinkMapping mapping;
    mapping.Add(4, 4, new GICCProfileReader(GPathName(GString(link.c_str(), GUTF8Encoding::Instance()))));
    GOVChangeApplyDeviceLink fix;
    fix.SetMapping(mapping);
    GTable<GOVisitorBase*> chain;
    fix.AppendExpansion(chain);
    Load("", content);
    RunChain(chain);
    for (int32_t i = 0; i < chain.Count(); ++i) delete chain[i];

    const std::vector<GOPath*> paths = Paths();
    ASSERT_EQ(paths.size(), colours.size());
    for (GOPath* path : paths) {
        GTable<double> values;
        ASSERT_TRUE(path->GetFillColor().GetValue());
        path->GetFillColor().GetValue()->AppendComponents(values);
        ASSERT_EQ(values.Count(), 4);
        for (int32_t k = 0; k < 4; ++k) {
            double tool = 0;
            // The tool's output is read on from path to path, four numbers each, so it relies on
            // the paths coming in the order of the colours. A short output fails here instead of
            // being compared as 0.
            ASSERT_TRUE(expected >> tool);
            EXPECT_NEAR(values[k], tool / 100, 0.001) << Values(path->GetFillColor()) << " component " << k;
        }
    }
    // The level of the chain is closed again.
    EXPECT_EQ(context.GetLevelCount(), levels);
    context.PopLevel();
}

TEST_F(GOVChangeColorRemapTest, EveryChangeIsARecordOfItsOwn) {
    // Changes nothing but overprint on CMYK, while the next rule converts RGB and sets overprint
    // off. The two must be logged differently: the first under an overprint message, the second
    // under the fix's own.
    GOVColorRemapData overprintOnly = SpaceRule(3);
    overprintOnly.SetOverprintAction(GOVColorRemapData::kOverprintOn);
    GOVColorRemapData gray = ConvertRule(2, 1);
    gray.SetOverprintAction(GOVColorRemapData::kOverprintOff);
    Load(kRemapResources, "0.2 0.3 0.4 0.1 k 0 0 10 10 re f 1 0 0 rg 0 0 10 10 re f 0.5 g 0 0 10 10 re f");
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    GOVChangeColorRemap fix = MakeFix({overprintOnly, gray, AllRule()});
    RunFix(fix);
    context.PopLevel();
    // The RGB colour: converted with overprint set off, under the fix's
    // own message.
    const std::vector<std::string> remapped = govdoctest::Logged(fix);
    // One "Instances=0" line stands for one record. Of the three squares only the RGB one may be
    // here: the gray was kept without a change, and the CMYK one is looked for among the overprint
    // configurations below.
    EXPECT_EQ(std::count(remapped.begin(), remapped.end(), "Instances=0"), 1);
    EXPECT_NE(std::find(remapped.begin(), remapped.end(), "ActualColorType=RGB"), remapped.end());
    EXPECT_NE(std::find(remapped.begin(), remapped.end(), "RequiredColorType=Gray"), remapped.end());
    EXPECT_NE(std::find(remapped.begin(), remapped.end(), "OverprintAction=#4309549"), remapped.end());
    // The CMYK colour kept, its overprint set on: a record of the
    // overprint-on message.
    int32_t onlyOverprint = 0;
    // Goes through all the overprint configurations and counts their records together. A total of
    // 1 shows that the converted RGB square, which also had its overprint set, was not logged a
    // second time here.
    for (GrRecordConfiguration* configuration : fix.GetOverprintConfigurations())
        for (const std::string& value : govdoctest::Logged(fix, configuration)) onlyOverprint += value == "Instances=0";
    EXPECT_EQ(onlyOverprint, 1);
    GString name;
    fix.GetName(name);
    EXPECT_EQ(govdoctest::UTF8(name), "Remap color");
}

// Moves one channel of a colour to another plate and checks the new colorants, their tints and the
// log. The moved tint keeps its place and its amount unless the target is already there. A space
// left with a single colorant becomes a Separation, otherwise it is a DeviceN.
TEST_F(GOVChangeColorRemapTest, ChannelRulesMoveOneChannel) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GSharedObject<GOColorSpaceResource> gold(
        factory->CreateCMYKSeparationSpace(GADoc::GetScratchDoc(), GString("Gold"), 0, 0.3, 1, 0));
    using R = GOVColorRemapData;
    // A move onto one process plate puts the channel on that plate's
    // Separation; a channel landing on a colorant the space has already
    // merges into it, its tint printed over the other.
    const struct {
        const char* name;
        const char* content;
        int32_t channel;
        int32_t target;
        const char* colorants;
        // Null in this field or the two below it means that the case does not check it. The merged
        // tints are 1 - (1 - a) * (1 - b): Cyan 0.5 into Magenta 0.2 gives 0.60, and Cyan 1 into
        // Black 0.5 gives 1.00.
        const char* values;
        const char* actual;
        const char* required;
    } cases[] = {
        {"the Cyan channel onto a spot", "/DS cs 0.6 0.4 scn", R::kChannelCyan, R::kChannelSpot, "Gold Spot",
         "DeviceN 0.60 0.40", "Cyan channel", nullptr},
        {"the Cyan channel onto the four process inks", "/DS cs 0.6 0.4 scn", R::kChannelCyan, R::kChannelProcess,
         "Cyan Magenta Yellow Black Spot", nullptr, "Cyan channel", "CMYK"},
        {"the Cyan channel onto the Magenta plate", "/DS cs 0.6 0.4 scn", R::kChannelCyan, R::kChannelMagenta,
         "Magenta Spot", "DeviceN 0.60 0.40", "Cyan channel", "Magenta channel"},
        {"a spot onto the Magenta plate", "/Sp cs 0.6 scn", R::kChannelSpot, R::kChannelMagenta, "Magenta",
         "Separation 0.60", nullptr, "Magenta channel"},
        {"CMYK Cyan merges into Magenta", "0.5 0.2 0.1 0 k", R::kChannelCyan, R::kChannelMagenta,
         "Magenta Yellow Black", "DeviceN 0.60 0.10 0.00", "Cyan channel", "Magenta channel"},
        {"Cyan merges into the Black a DeviceN has", "/DN cs 1 0.5 scn", R::kChannelCyan, R::kChannelBlack, "Black",
         "Separation 1.00", "Cyan channel", "Black channel"},
        {"a Separation named Cyan onto the Yellow plate", "/Cy cs 0.7 scn", R::kChannelCyan, R::kChannelYellow,
         "Yellow", "Separation 0.70", "Cyan channel", "Yellow channel"},
    };
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kRemapResources, std::string(c.content) + " 0 0 10 10 re f 1 0 0 rg 0 0 10 10 re f", kRemapFunctions);
        GOVColorRemapData move;
        move.SetSourceKind(GOVColorRemapData::kSourceChannel);
        move.SetChannel(c.channel);
        // A spot channel is the spot of the rule's colour: the file's own.
        if (c.channel == R::kChannelSpot) move.SetSourceColor(Paths().at(0)->GetFillColor());
        move.SetTargetKind(GOVColorRemapData::kTargetMoveChannel);
        move.SetTargetChannel(c.target);
        // Set in every case, but it matters only when the target is a spot. In the moves onto
        // process plates, the expected colorants do not mention Gold.
        move.SetTargetColor(GOColorSpec(gold.Get(), new GOTintValue(1)));
        GOVChangeColorRemap fix = MakeFix({move, AllRule()});
        RunFix(fix);
        const std::vector<GOPath*> paths = Paths();
        // Only a special space has colorant names. A colour that had stayed DeviceCMYK would fail
        // here instead of being read through a null pointer.
        auto* special = dynamic_cast<GOSpecialColorSpace*>(paths.at(0)->GetFillColor().GetColorSpace());
        ASSERT_TRUE(special);
        GTable<GBuffer> names;
        special->GetColorantNames(names);
        std::string joined;
        for (int32_t i = 0; i < names.Count(); ++i) joined += (i ? " " : "") + GBufferToStdString(names[i]);
        EXPECT_EQ(joined, c.colorants);
        if (c.values) {
            EXPECT_EQ(Values(paths.at(0)->GetFillColor()), c.values);
        }
        // An RGB colour has no Cyan channel.
        EXPECT_EQ(Values(paths.at(1)->GetFillColor()), "DeviceRGB 1.00 0.00 0.00");
        // One record, naming the channels.
        const std::vector<std::string> logged = govdoctest::Logged(fix);
        // The page has two squares, and only the first is changed, so the red one must not leave a
        // record.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "Instances=0"), 1);
        if (c.actual) {
            EXPECT_NE(std::find(logged.begin(), logged.end(), std::string("ActualColorType=") + c.actual), logged.end());
        }
        if (c.required) {
            EXPECT_NE(std::find(logged.begin(), logged.end(), std::string("RequiredColorType=") + c.required),
                      logged.end());
        }
    }
    context.PopLevel();
}

// With colour management on, the Separation a moved channel lands on shows
// its plate's ink through its alternate too, for renderers that do not
// separate: the solid comes back through the profiles as that ink.
TEST_F(GOVChangeColorRemapTest, AChannelOnAProcessPlateShowsThatInk) {
    const char* rgbProfile = "/usr/share/color/icc/ghostscript/srgb.icc";
    const char* cmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::ifstream(rgbProfile) || !std::ifstream(cmykProfile)) GTEST_SKIP() << "needs the Ghostscript profiles";
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(1, GCColorManipulation::kObjects);
    // Both sides get the same RGB and CMYK profiles, so a colour taken through the profiles and
    // back should come out close to where it started.
    for (int32_t side = 0; side < 2; ++side) {
        context.SetProfile(3, side, new GICCProfileReader(GPathName(rgbProfile)), GCColorManipulation::kObjects);
        context.SetProfileMode(3, side, 1, GCColorManipulation::kObjects);
        context.SetProfile(4, side, new GICCProfileReader(GPathName(cmykProfile)), GCColorManipulation::kObjects);
        context.SetProfileMode(4, side, 1, GCColorManipulation::kObjects);
    }
    // The plate number also serves as the index into the ink arrays below, so the four process
    // channels have to stay 0 to 3 in the order Cyan, Magenta, Yellow, Black.
    for (int32_t plate = GOVColorRemapData::kChannelCyan; plate <= GOVColorRemapData::kChannelBlack; ++plate) {
        SCOPED_TRACE(plate);
        Load(kRemapResources, "/Sp cs 0.6 scn 0 0 10 10 re f", kRemapFunctions);
        GOVColorRemapData move;
        move.SetSourceKind(GOVColorRemapData::kSourceChannel);
        move.SetChannel(GOVColorRemapData::kChannelSpot);
        move.SetSourceColor(Paths().at(0)->GetFillColor());
        move.SetTargetKind(GOVColorRemapData::kTargetMoveChannel);
        move.SetTargetChannel(plate);
        GOVChangeColorRemap fix = MakeFix({move, AllRule()});
        RunFix(fix);
        GOColorSpaceResource* space = Paths().at(0)->GetFillColor().GetColorSpace();
        ASSERT_TRUE(space);
        EXPECT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kSeparation);
        // Full tint in the new space, turned into the alternate colour that a renderer without
        // separations would show. GetAlternateColor returns a new object, which the unique_ptr
        // deletes.
        std::unique_ptr<GOColorSpec> solid(GOColorSpec(space, new GOTintValue(1)).GetAlternateColor());
        ASSERT_TRUE(solid && solid->GetValue());
        GTable<double> inks;
        solid->GetValue()->AppendComponents(inks);
        ASSERT_EQ(inks.Count(), 4);
        // The same colour as the plate's ink alone, within the 8-bit samples
        // of the transform (Black comes back as the profile's rich black).
        double ink[4] = {0, 0, 0, 0};
        ink[plate] = 1;
        const GOColorSpec alone(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(),
                                new GOCMYKValue(ink[0], ink[1], ink[2], ink[3]));
        double want[3] = {}, got[3] = {};
        // Compared as XYZ, because different ink mixtures can look the same: Black comes back with
        // other inks in it, and an ink by ink comparison would fail it.
        ASSERT_TRUE(ConvertToXYZ(alone, want));
        ASSERT_TRUE(ConvertToXYZ(*solid, got));
        for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 0.03) << Values(*solid) << " " << i;
        // The other three plates must come back nearly pure as well: more than 0.98 of their own
        // ink and less than 0.03 of the remaining three together.
        if (plate != GOVColorRemapData::kChannelBlack) {
            EXPECT_GT(inks[plate], 0.98) << Values(*solid);
            EXPECT_LT(inks[0] + inks[1] + inks[2] + inks[3] - inks[plate], 0.03) << Values(*solid);
        }
    }
    context.PopLevel();
}

// Spaces moved onto one process plate share that plate's Separation: the
// saved file holds one Separation object for the plate (and one sampled
// tint transform), which every moved colour uses, and Ghostscript's plates
// show each colour's tint on that plate as a plain Magenta Separation does.
TEST_F(GOVChangeColorRemapTest, SpacesMovedOntoOnePlateShareItsSeparation) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs missing";
    // The common part of the tint functions. Each space adds its own /C1, so the spaces start with
    // separate transforms and the single one found at the end must come from the remapping.
    const std::string tint = "/FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /N 1";
    // Two spots and a second object of the first spot, each with its own
    // tint transform and a rule of its own; the Silver square is painted by
    // a form with resources of its own.
    const std::string gold = "[/Separation /Gold /DeviceCMYK << " + tint + " /C1 [0 0.3 1 0] >>]";
    const std::string silver = "[/Separation /Silver /DeviceCMYK << " + tint + " /C1 [0.2 0 0 0.3] >>]";
    const std::string gold2 = "[/Separation /Gold /DeviceCMYK << " + tint + " /C1 [0 0.2 0.9 0] >>]";
    const std::string form = govfixture::Stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /ColorSpace << /B " + silver + " >> >>",
        "/B cs 0.4 scn 30 0 30 30 re f");
    Load("/ColorSpace << /A " + gold + " /C " + gold2 + " >> /XObject << /Fm 5 0 R >>",
         "/A cs 0.6 scn 0 0 30 30 re f /Fm Do /C cs 0.8 scn 60 0 30 30 re f", {form});
    std::vector<GOVColorRemapData> rules;
    // The numbers are path positions: Gold, then Silver inside the form, then the second Gold. The
    // colours are all read before the fix runs, while they are still in their spots.
    for (int32_t spot : {0, 1, 2}) {
        GOVColorRemapData move;
        move.SetSourceKind(GOVColorRemapData::kSourceChannel);
        move.SetChannel(GOVColorRemapData::kChannelSpot);
        move.SetSourceColor(Paths().at(spot)->GetFillColor());
        move.SetTargetKind(GOVColorRemapData::kTargetMoveChannel);
        move.SetTargetChannel(GOVColorRemapData::kChannelMagenta);
        rules.push_back(move);
    }
    rules.push_back(AllRule());
    GOVChangeColorRemap fix = MakeFix(rules);
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.PushLevel();
    context.SetCMMMode(2, GCColorManipulation::kObjects);
    RunFix(fix);
    context.PopLevel();
    const std::vector<GOPath*> paths = Paths();
    ASSERT_EQ(paths.size(), 3u);
    for (GOPath* path : paths) {
        GTable<GBuffer> names;
        // The cast is not checked, so this relies on the move having put every path into a special
        // space.
        static_cast<GOSpecialColorSpace*>(path->GetFillColor().GetColorSpace())->GetColorantNames(names);
        ASSERT_EQ(names.Count(), 1);
        EXPECT_EQ(GBufferToStdString(names[0]), "Magenta");
    }
    // Equal names are not enough here. All three colours must refer to the very same PDF object,
    // even the one whose space came from the form's own resources.
    for (GOPath* path : paths)
        EXPECT_TRUE(path->GetFillColor().GetColorSpace()->GetObject().IsSameObject(
            paths[0]->GetFillColor().GetColorSpace()->GetObject()))
            << path->GetFillColor().GetColorSpace()->GetObject().GetObjectNumber();
    EXPECT_EQ(Values(paths[0]->GetFillColor()), "Separation 0.60");
    EXPECT_EQ(Values(paths[1]->GetFillColor()), "Separation 0.40");
    EXPECT_EQ(Values(paths[2]->GetFillColor()), "Separation 0.80");
    {
        // Written back, as a run does at the end of a page.
        GOContextScope scope(fDoc.get());
        // The run has changed only the objects in memory. The page content has to be written back
        // before Save, or the file would still paint with the old spots.
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        GOContextScope pageScope(page.Get());
        GotPageContentSaver::Instance().SavePageContent(page.Get());
    }
    const std::string saved = Save(*fDoc, "one-plate.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    // The Separation arrays naming the plate and the sampled functions
    // among the file's objects, and the resource names the page uses.
    const char* const count =
        "import pikepdf, sys\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "plates = sum(1 for o in pdf.objects if isinstance(o, pikepdf.Array) and len(o) == 4 and\n"
        "             o[0] == pikepdf.Name.Separation and o[1] == pikepdf.Name('/Magenta'))\n"
        "sampled = sum(1 for o in pdf.objects if isinstance(o, pikepdf.Stream) and o.get('/FunctionType') == 0)\n"
        "print(plates, sampled)\n";
    std::string counted;
    // pikepdf lists the file's indirect objects, so the plate's Separation must be one of these to
    // be counted. The old Gold and Silver spaces do not disturb the count, as they have other
    // names and functions of type 2.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", count, saved}, counted), 0);
    EXPECT_EQ(counted, "1 1\n");
    // The same squares painted on the Magenta plate directly.
    const std::string reference = fScratch.File("magenta.pdf");
    // Paints the same squares with the same tints, 0.6, 0.4 and 0.8, in a plain Magenta
    // Separation. It needs no form, since only the rendered plates are compared.
    govfixture::WriteFile(
        reference,
        govfixture::PdfOfObjects({govwalktest::kCatalog, govfixture::kPagesObject,
                                  govwalktest::Page("/ColorSpace << /M [/Separation /Magenta /DeviceCMYK << " + tint +
                                                        " /C1 [0 1 0 0] >>] >>",
                                                    4, ""),
                                  govfixture::Stream("", "/M cs 0.6 scn 0 0 30 30 re f /M cs 0.4 scn 30 0 30 30 re f "
                                                         "/M cs 0.8 scn 60 0 30 30 re f")}));
    const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVRenderCompare.py");
    std::string compared;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", script, "tiffsep", "36", reference, saved}, compared), 0);
    int images = 0, largest = 255;
    ASSERT_EQ(std::sscanf(compared.c_str(), "%d %d", &images, &largest), 2) << compared;
    // The tiffsep device writes a composite and one image for each of the four process inks, which
    // makes at least five. With fewer, some plate would not have been compared and a small
    // difference would prove little.
    EXPECT_GE(images, 5);
    // The shared transform is sampled at 8 bits.
    EXPECT_LE(largest, 2) << compared;
}
