// The spot colour rules of a profile, run over small one-page files (qpdf
// accepts each) into the test's report database: the consistency of
// Separation definitions and DeviceN solidities, the selection and check by
// colorant name, by name suffix and by the kind of the alternate space, how
// each stores its settings, and hostile spaces that must end cleanly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODefaultExHandler.h"
#include "GOPath.h"
#include "GOColorSpaceChoices.h"
#include "GOVCheckSolidities.h"
#include "GOVCheckSpotAltSpace.h"
#include "GOVCheckSpotByName.h"
#include "GOVCheckSpotEquivalence.h"
#include "GOVCheckSpotSuffix.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectSpotAltSpace.h"
#include "GOVSelectSpotColor.h"
#include "GOVSelectSpotSuffix.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// Objects 5 and 6: two tint transforms into CMYK, 7 one into RGB, 8 one into
// Lab, 9 an ICC-based CMYK space.
const std::vector<std::string> kGOVSRObjects = {
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>",
    "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.3 1 0] /N 1 >>",
    "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0.5 0] /N 1 >>",
    "<< /FunctionType 2 /Domain [0 1] /C0 [100 0 0] /C1 [50 20 60] /N 1 >>",
    "[/ICCBased " + std::string("10 0 R]"),
    Stream("/N 4 /Alternate /DeviceCMYK", "not a profile"),
};

// Selects the space, sets its tint to 1 and fills a 10 by 10 rectangle. The trailing blank lets
// several such pieces be joined into one content stream, giving one painted path for each space.
std::string GOVSRFill(const std::string& space) { return "/" + space + " cs 1 scn 0 0 10 10 re f "; }

// Copies the table, order kept, into a vector that EXPECT_EQ can compare and print as a whole.
std::vector<int32_t> GOVSRCodes(const GTable<int32_t>& table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

// What the registered selection by spot colour answers for each path.
class GOVSRPathVerdicts : public GOVDefault {
public:
    // The strategy is set up here, before a walk can ask for it. It and the handler are members
    // handed out by plain pointer, so this object has to outlive the walk.
    GOVSRPathVerdicts() { fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent)); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // Adds one entry for each path visited, so a page with a single fill gives a vector of length
    // one and the tests check the number of paths along with the answer.
    void VisitPath(GOPath* path) override { verdicts.push_back(fSelect.SelectPath(path)); }
    std::vector<bool> verdicts;

private:
    // Default constructed, which means it selects every spot colour and not a given name.
    GOVSelectSpotColor fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

// Builds a one-page PDF from colour spaces and content, opens it and counts what a check records
// over it. One document is held at a time: each Load or LoadSpaces replaces fDoc, so a reference
// returned earlier is dead from then on. A test has to finish its checks on one document before it
// loads the next.
class GOVSpotColorRulesTest : public govfixture::FixtureTest {
protected:
    // Objects are numbered by their place in the list: catalog 1, page tree 2, page 3, content 4,
    // so the first entry of `more` is object 5. The references written in the tests, such as "5 0
    // R", depend on this. A new entry belongs at the end of kGOVSRObjects, and even there it
    // shifts the objects 11 and 12 that some tests append.
    GODocument& Load(const std::string& resources, const std::string& content,
                     const std::vector<std::string>& more = kGOVSRObjects) {
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4), Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("spots.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // A file that qpdf rejects is reported together with its content, but the load goes on.
        // The fatal ASSERT macros can't be used here, since they need a function that returns
        // void.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        return *fDoc;
    }
    // Names the spaces S0, S1 and so on in the order given. Without content of its own the page
    // fills one rectangle in each, in that same order, so the order of the vector is the order in
    // which a check meets the spaces.
    GODocument& LoadSpaces(const std::vector<std::string>& spaces, const std::string& content = std::string()) {
        std::string resources = "/ColorSpace <<", fills;
        for (size_t i = 0; i < spaces.size(); ++i) {
            resources += " /S" + std::to_string(i) + " " + spaces[i];
            fills += GOVSRFill("S" + std::to_string(i));
        }
        return Load(resources + " >>", content.empty() ? fills : content);
    }
    // How many hits the check recorded.
    int32_t Hits(GOVisitorBase& check, GODocument& document) {
        // PrepareRun comes before the pages are walked, and the log is read only after the walk.
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, document);
        fLogged = govdoctest::Logged(check);
        int32_t hits = 0;
        // Counts the logged entries that begin with the ten characters "Instances=". The
        // comparison yields a bool, so each such entry adds one and the others add nothing.
        for (const std::string& value : fLogged) hits += value.compare(0, 10, "Instances=") == 0;
        return hits;
    }
    // An empty direct dictionary made on the fixture's Doc(), not on fDoc, so the storage tests
    // can use it without loading a file first.
    GOValueDict Fresh() { return GOValueDict{GADict(Doc(), kGADirect)}; }
    std::unique_ptr<GODocument> fDoc;
    std::vector<std::string> fLogged;
};

TEST_F(GOVSpotColorRulesTest, SeparationsOfOneNameMustShareTheirDefinition) {
    const std::string gold = "[/Separation /Gold /DeviceCMYK 5 0 R]";
    const std::string other = "[/Separation /Gold /DeviceCMYK 6 0 R]";
    // Repeats the values of object 5 as an inline dictionary. Since no hit is expected against
    // `gold`, the comparison has to go by content and not by object number.
    const std::string copy = "[/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
                             "/C1 [0 0.2 1 0] /N 1 >>]";
    // The tint transform of the DeviceN itself is object 5, as in `gold`. Only the Separation
    // inside Colorants uses object 6, so the hit expected below can come from that entry alone.
    const std::string deviceN = "[/DeviceN [/Gold] /DeviceCMYK 5 0 R << /Colorants << /Gold " + other + " >> >>]";
    // The first definition met for a name stays the reference. In the third row both uses of
    // `other` differ from `gold`, which gives 2; if the latest definition took over, the third
    // space would match the second and the count would be 1. The last row shows that the base of
    // an Indexed space counts as a definition too.
    struct Case {
        std::vector<std::string> spaces;
        int32_t hits;
    } cases[] = {
        {{gold, copy}, 0},                      // the same definition written twice
        {{gold, copy, other}, 1},               // another tint transform
        {{gold, other, other}, 2},              // a third that matches only the second
        {{gold, deviceN}, 1},                   // a Colorants entry of another definition
        {{gold, "[/Separation /GOLD /DeviceRGB 7 0 R]"}, 0},  // case makes another name
        {{"[/Indexed " + gold + " 0 <00>]", other}, 1},
    };
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces(c.spaces);
        // A new check for each case, so that no definition remembered from an earlier document can
        // add a hit.
        GOVCheckSpotEquivalence check;
        EXPECT_EQ(Hits(check, document), c.hits) << c.spaces.back();
    }
}

TEST_F(GOVSpotColorRulesTest, SolidityOfAColorantMustAgreeWithinATenth) {
    // Writes a DeviceN space whose solidities stand under MixingHints. Names and solidities are
    // separate arguments so that a case can give a solidity to a name that isn't a colorant, or
    // cover colorants by /Default.
    auto deviceN = [](const std::string& names, const std::string& solidities) {
        return "[/DeviceN [" + names + "] /DeviceCMYK 5 0 R << /MixingHints << /Solidities << " + solidities +
               " >> >> >>]";
    };
    // 0.5 against 0.55 differs by 0.05 and passes, while 0.5 against 0.65 differs by 0.15 and is a
    // hit. In the fourth row Silver takes 0.3 from /Default and agrees with 0.35; the 0.9 for Gold
    // is ignored because the second space has no such colorant. A name in other case is another
    // colorant, a string in place of a number is no solidity, and a space without hints has
    // nothing to compare.
    struct Case {
        std::vector<std::string> spaces;
        int32_t hits;
    } cases[] = {
        {{deviceN("/Gold", "/Gold 0.5"), deviceN("/Gold", "/Gold 0.55")}, 0},
        {{deviceN("/Gold", "/Gold 0.5"), deviceN("/Gold", "/Gold 0.65")}, 1},
        {{deviceN("/Gold /Silver", "/Default 0.3"), deviceN("/Gold /Silver", "/Default 0.8")}, 1},
        {{deviceN("/Gold /Silver", "/Default 0.3"), deviceN("/Silver", "/Silver 0.35 /Gold 0.9")}, 0},
        {{deviceN("/Gold", "/Gold 0.5"), deviceN("/gold", "/gold 0.9")}, 0},
        {{deviceN("/Gold", "/Gold 0.5"), deviceN("/Gold", "/Gold (0.9)")}, 0},
        {{deviceN("/Gold", "/Gold 0.5"), "[/DeviceN [/Gold] /DeviceCMYK 5 0 R]"}, 0},
        // Two mismatching colorants in one space give one hit.
        {{deviceN("/A /B", "/A 0.1 /B 0.1"), deviceN("/A /B", "/A 0.9 /B 0.9")}, 1},
    };
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces(c.spaces);
        GOVCheckSolidities check;
        EXPECT_EQ(Hits(check, document), c.hits) << c.spaces.back();
    }
    GODocument& document = LoadSpaces({deviceN("/Gold /Silver", "/Default 0.3")});
    GOVCheckSolidities check;
    // Run only to fill the check's memory; the count doesn't matter here. Silver has no entry of
    // its own, so the 0.3 read back below shows that /Default is stored under the colorant's name.
    Hits(check, document);
    double solidity = 0;
    EXPECT_TRUE(check.GetSolidity(GBuffer("Silver"), solidity));
    EXPECT_DOUBLE_EQ(solidity, 0.3);
}

TEST_F(GOVSpotColorRulesTest, SelectAllPicksSpotAndAllColorants) {
    // One colorant that isn't a process colour is enough: Orange makes the first space a spot
    // space though Cyan stands beside it, while Cyan with Magenta is not selected. /None is never
    // a spot colour here, /All is.
    struct Case {
        std::string space;
        bool selected;
    } cases[] = {
        {"[/DeviceN [/Cyan /Orange] /DeviceCMYK 5 0 R]", true},
        {"[/DeviceN [/Cyan /Magenta] /DeviceCMYK 5 0 R]", false},
        {"[/Separation /None /DeviceCMYK 5 0 R]", false},
        {"[/Separation /All /DeviceCMYK 5 0 R]", true},
        {"/DeviceCMYK", false},
    };
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces({c.space});
        GOVSRPathVerdicts verdicts;
        govwalktest::Walk(document, *document.GetPage(0), verdicts);
        EXPECT_EQ(verdicts.verdicts, std::vector<bool>{c.selected}) << c.space;
    }
}

TEST_F(GOVSpotColorRulesTest, TheNameMatchesAcrossEncodingsButNotAcrossCase) {
    // The name given is UTF-8 and the names in the file are bare bytes: FC, 9F and the pair C3 BC
    // all have to be read as the same letter. Colorants are also found in the base of an Indexed
    // space and among several in a DeviceN. An empty name matches nothing, and doesn't stand for
    // all spot colours.
    struct Case {
        const char* name;
        std::string space;
        bool selected;
    } cases[] = {
        {"Gr\xC3\xBCn", "[/Separation /Gr#FCn /DeviceCMYK 5 0 R]", true},  // WinAnsi bytes
        {"Gr\xC3\xBCn", "[/Separation /Gr#9Fn /DeviceCMYK 5 0 R]", true},  // MacRoman bytes
        {"Gr\xC3\xBCn", "[/Separation /Gr#C3#BCn /DeviceCMYK 5 0 R]", true},
        {"gold", "[/Separation /Gold /DeviceCMYK 5 0 R]", false},
        {"Gold", "[/Indexed [/Separation /Gold /DeviceCMYK 5 0 R] 0 <00>]", true},
        {"Gold", "[/DeviceN [/Cyan /Gold] /DeviceCMYK 5 0 R]", true},
        {"", "[/Separation /Gold /DeviceCMYK 5 0 R]", false},
    };
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces({c.space});
        GOVCheckSpotByName check(GString(c.name, GUTF8Encoding::Instance()));
        EXPECT_EQ(Hits(check, document), c.selected ? 1 : 0) << c.name << " " << c.space;
    }
    // A text stroked in the spot colour and filled in CMYK; an image of an
    // Indexed space over the Separation.
    const std::string gold = "[/Separation /Gold /DeviceCMYK 5 0 R]";
    // Text mode 2 fills and then strokes. The fill is plain CMYK, so the hit can come only from
    // the stroke colour; in the default mode 0 the stroke colour wouldn't be painted at all.
    GODocument& text = Load("/ColorSpace << /SG " + gold + " >> /Font << /F1 << /Type /Font /Subtype /Type1 "
                            "/BaseFont /Helvetica >> >>",
                            "/SG CS 1 SCN 0 0 0 1 k BT /F1 12 Tf 2 Tr 10 10 Td (Gold) Tj ET");
    GOVCheckSpotByName stroked(GString("Gold"));
    EXPECT_EQ(Hits(stroked, text), 1);
    std::vector<std::string> more = kGOVSRObjects;
    // Becomes object 11, after the six shared objects 5 to 10. The one sample byte is index 0,
    // whose palette entry is a Gold tint of 0, so the hit rests on the colour space used and not
    // on the amount of ink.
    more.push_back(Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                          "/ColorSpace [/Indexed " + gold + " 0 <00>]",
                          std::string(1, '\0')));
    GODocument& image = Load("/XObject << /Im 11 0 R >>", "q 10 0 0 10 0 0 cm /Im Do Q", more);
    GOVCheckSpotByName painted(GString("Gold"));
    EXPECT_EQ(Hits(painted, image), 1);
    EXPECT_EQ(govdoctest::Pending(painted.GetConfiguration(), "SpotColorName"), "Gold");
}

TEST_F(GOVSpotColorRulesTest, SpotNameSettingsAreStoredAndShown) {
    GOVSelectSpotColor named(GString("Gr\xC3\xBCn", GUTF8Encoding::Instance()));
    GString description;
    named.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select spot color Gr\xC3\xBCn");
    // The settings are saved from the clone and not from the original, so a clone that lost the
    // name would fail here as well.
    std::unique_ptr<GOVisitorBase> copy(named.Clone());
    GOValueDict stored = Fresh();
    copy->SaveIdentity(stored);
    EXPECT_TRUE(stored.Has(1));
    // Takes key 2 out of the stored settings. `read` starts by selecting all, so loading must
    // actively switch it to selection by name when the key is absent.
    stored.Remove(2);
    GOVSelectSpotColor read;
    ASSERT_TRUE(read.GetSelectAll());
    read.LoadIdentity(stored);
    EXPECT_FALSE(read.GetSelectAll());  // no key 2: select by name
    EXPECT_EQ(govdoctest::UTF8(read.GetColorNameText()), "Gr\xC3\xBCn");
    // Publishing and fetching keep a name outside ASCII as it was.
    read.ApplyParameters();
    EXPECT_EQ(GBufferToStdString(read.GetColorName()), "Gr\xC3\xBCn");
    // An integer where a string is expected clears the name; the earlier one isn't kept.
    read.SetParameter(GBuffer("ColorName"), GValue(int32_t(3)));
    read.ApplyParameters();
    EXPECT_EQ(read.GetColorName().Length(), 0);

    GOVCheckSpotByName check(GString("Gold"));
    check.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Check for spot color Gold");
    GOValueDict checkStored = Fresh();
    check.SaveIdentity(checkStored);
    // The braces matter: with round brackets around `GString()` this would declare a function and
    // not an object.
    GOVCheckSpotByName back{GString()};
    back.LoadIdentity(checkStored);
    EXPECT_EQ(back.DescribeArguments(), "(\"Gold\")");
    EXPECT_EQ(GBufferToStdString(back.GetSpotSelection().GetColorName()), "Gold");
    // The check publishes its name as SpotName, the selection above as ColorName. Applying the new
    // value has to reach both the check's own arguments and the selection inside it, which does
    // the matching.
    back.SetParameter(GBuffer("SpotName"), GValue(GString("Silver")));
    back.ApplyParameters();
    EXPECT_EQ(back.DescribeArguments(), "(\"Silver\")");
    EXPECT_EQ(GBufferToStdString(back.GetSpotSelection().GetColorName()), "Silver");
}

TEST_F(GOVSpotColorRulesTest, SuffixesAreRecognisedAfterASeparatorOrDigit) {
    // Only a recognised suffix can be wrong: "Orange 21" passes under code 0 though it lacks CV,
    // and "OrangeCV" has no separator or digit before the letters. Under code 5, CVC is wrong
    // while "-C" and "21C" pass. Codes 8 and 12 let plain "Orange" through but report the names
    // that carry a suffix.
    struct Case {
        int32_t code;
        const char* name;
        bool wrong;
    } cases[] = {
        {0, "Orange 21 CV", false}, {0, "Orange 21 C", true},   {0, "Orange 21", false},
        {0, "Orange 21 cv", false}, {0, "CV", false},           {0, "OrangeCV", false},
        {1, "Orange 21 CVC", false}, {1, "Orange 21 C", true},  {5, "Orange 21 CVC", true},
        {5, "Orange-21-C", false},  {5, "Orange21C", false},    {8, "Orange 21 C", true},
        {8, "Orange_EC", true},     {8, "Orange", false},       {12, "Orange 21 CV", true},
        {12, "Orange", false},
    };
    for (const Case& c : cases) {
        GOVSelectSpotSuffix select(c.code);
        EXPECT_EQ(select.HasWrongSuffix(GBuffer(c.name)), c.wrong) << c.code << " " << c.name;
    }
    EXPECT_EQ(govdoctest::UTF8(GOVSelectSpotSuffix::SuffixText(1)), "CVC");
    EXPECT_EQ(GOVSelectSpotSuffix::SuffixText(12).ByteLength(), 0);
    // A code below the range gives an empty text just as one above it does, so callers needn't
    // check the range first.
    EXPECT_EQ(GOVSelectSpotSuffix::SuffixText(-1).ByteLength(), 0);
}

TEST_F(GOVSpotColorRulesTest, TheSuffixCheckNamesTheWrongColorantsOnce) {
    // "#20" is the escape for a blank, so the names end in " C", " U" and " CV". The two wrong
    // ones share one hit and are listed in colorant order.
    GODocument& document = LoadSpaces({"[/DeviceN [/Orange#20C /Blue#20U /Green#20CV] /DeviceCMYK 5 0 R]"});
    GOVCheckSpotSuffix check(0);
    EXPECT_EQ(Hits(check, document), 1);
    EXPECT_EQ(govdoctest::LoggedValues(check, "SpotColorName"), std::vector<std::string>{"[Orange C,Blue U]"});
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "ReferenceSpotColorSuffix"), "CV");
    // A code outside the table requires nothing that can be named.
    GOVCheckSpotSuffix odd(12);
    EXPECT_EQ(Hits(odd, document), 1);
    EXPECT_EQ(govdoctest::Pending(odd.GetConfiguration(), "ReferenceSpotColorSuffix"), "");
    // Stroked and filled with such a space: two hits.
    GODocument& both = LoadSpaces({"[/Separation /Orange#20C /DeviceCMYK 5 0 R]"},
                                  "/S0 cs /S0 CS 1 scn 1 SCN 0 0 10 10 re B");
    GOVCheckSpotSuffix twice(0);
    EXPECT_EQ(Hits(twice, both), 2);
}

TEST_F(GOVSpotColorRulesTest, SuffixVersionsFollowTheCode) {
    // The stored version depends on the code: 8 raises it by one for the selection and for the
    // check, and the check's version is one above the selection's in each row.
    struct Case {
        int32_t code;
        int32_t selectVersion, checkVersion;
    } cases[] = {{0, 1, 2}, {5, 1, 2}, {8, 2, 3}};
    for (const Case& c : cases) {
        GOVSelectSpotSuffix select(c.code);
        GOValueDict stored = Fresh();
        select.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.selectVersion}) << c.code;
        GOVCheckSpotSuffix check(c.code);
        GOValueDict checked = Fresh();
        check.SaveIdentity(checked);
        EXPECT_EQ(govdoctest::StoredVersions(checked), std::vector<int32_t>{c.checkVersion}) << c.code;
        // Starts from code 3, which none of the cases uses, so a load that changed nothing would
        // show up as "(3)".
        GOVCheckSpotSuffix read(3);
        read.LoadIdentity(checked);
        EXPECT_EQ(read.DescribeArguments(), "(" + std::to_string(c.code) + ")");
    }
    GOVCheckSpotSuffix fetched(3);
    // A boolean is no valid code and falls back to 0, not to the 3 set before.
    fetched.SetParameter(GBuffer("Suffix"), GValue(true));
    fetched.ApplyParameters();
    EXPECT_EQ(fetched.GetSuffix(), 0);
}

TEST_F(GOVSpotColorRulesTest, AlternateSpacesOutsideTheAllowedKindsAreReported) {
    // The two counts are for the default settings and for a list that also holds code 5. Only the
    // fourth row differs between them. Its profile stream holds no real profile, so the space must
    // be known as CMYK from its dictionary. Process colorants don't exempt a DeviceN with an RGB
    // alternate, while plain DeviceRGB has no alternate space to judge.
    struct Case {
        std::string space;
        int32_t hits;
        int32_t hitsWithICCCMYK;
    } cases[] = {
        {"[/Separation /Gold /DeviceCMYK 5 0 R]", 0, 0},
        {"[/Separation /Gold [/Lab << /WhitePoint [0.9505 1 1.089] >>] 8 0 R]", 1, 1},
        {"[/Separation /Gold /DeviceRGB 7 0 R]", 1, 1},
        {"[/Separation /Gold 9 0 R 5 0 R]", 1, 0},  // ICC-tagged CMYK is not DeviceCMYK
        {"[/DeviceN [/Cyan /Magenta] /DeviceRGB 7 0 R]", 1, 1},
        {"[/Indexed [/Separation /Gold [/Lab << /WhitePoint [0.9505 1 1.089] >>] 8 0 R] 0 <00>]", 1, 1},
        {"/DeviceRGB", 0, 0},
    };
    GTable<int32_t> withICC;
    for (int32_t code : {0, 1, 5}) withICC.Append(code);
    for (const Case& c : cases) {
        GODocument& document = LoadSpaces({c.space});
        GOVCheckSpotAltSpace check;
        EXPECT_EQ(Hits(check, document), c.hits) << c.space;
        GOVCheckSpotAltSpace tagged;
        tagged.SetAllowed(withICC);
        EXPECT_EQ(Hits(tagged, document), c.hitsWithICCCMYK) << c.space;
    }
    // Stroked in a bad spot colour, filled in a good one: one hit.
    GODocument& document = LoadSpaces({"[/Separation /Gold /DeviceRGB 7 0 R]", "[/Separation /Gold /DeviceCMYK 5 0 R]"},
                                      "/S0 CS /S1 cs 1 SCN 1 scn 0 0 10 10 re B");
    GOVCheckSpotAltSpace check;
    EXPECT_EQ(Hits(check, document), 1);
    // The names of the allowed kinds are published as message ids in two parts: the last one
    // stands alone and those before it form a list.
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "RequiredColorSpace"), "[#4310891]");
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "LastRequiredColorSpace"), "#4310892");
}

TEST_F(GOVSpotColorRulesTest, AlternateSpaceSettingsValidateAndStore) {
    GOVCheckSpotAltSpace check;
    GOValueDict stored = Fresh();
    check.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Default settings are stored as version 1 without key 1. Changed ones, further down, need
    // version 2 and the key.
    EXPECT_FALSE(stored.Has(1));
    GOVSelectSpotAltSpace select;
    GOValueDict selected = Fresh();
    select.SaveIdentity(selected);
    EXPECT_EQ(govdoctest::StoredVersions(selected), std::vector<int32_t>{1});
    EXPECT_FALSE(selected.Has(1));

    // Allowing ICC-tagged CMYK: key 1 holds the allowed kinds in order.
    check.SetParameter(GBuffer("ICCTaggedCMYK"), GValue(true));
    check.SetParameter(GBuffer("LabSpace"), GValue(int32_t(1)));  // no boolean: not allowed
    check.ApplyParameters();
    GOValueDict changed = Fresh();
    check.SaveIdentity(changed);
    EXPECT_EQ(govdoctest::StoredVersions(changed), std::vector<int32_t>{2});
    GTable<int32_t> allowed;
    ASSERT_TRUE(changed.GetLongTable(1, allowed));
    EXPECT_EQ(allowed.Count(), 3);
    GOVCheckSpotAltSpace read;
    read.LoadIdentity(changed);
    EXPECT_EQ(read.GetAllowed().Count(), 3);
    // The selection inside the check holds the kinds that are not allowed. Allowing code 5 must
    // therefore take it out of the chosen ones, and this must still hold after loading.
    EXPECT_EQ(read.GetAltSpaceSelection().GetChosen().IndexOf(5), -1);

    GString message;
    GOVSelectSpotAltSpace none{GTable<int32_t>()};
    EXPECT_FALSE(none.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No color spaces selected");
    GTable<int32_t> every;
    // With every code allowed nothing is left for the inner selection to look for, so the check
    // refuses to run with the same message as an empty selection.
    for (int32_t code = 0; code < 10; ++code) every.Append(code);
    GOVCheckSpotAltSpace all;
    all.SetAllowed(every);
    // Both messages have the same text, so without this reset the old one could pass for the new.
    message = GString();
    EXPECT_FALSE(all.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No color spaces selected");
}

TEST_F(GOVSpotColorRulesTest, ColourSpaceChoicesComplementAndName) {
    GTable<int32_t> table, out;
    table.Append(1);
    GOColorSpaceChoices::Complement(table, out, false);
    // The result follows the order of the choices and not that of the numbers: 7 and 8 come before
    // 3. Code 1 is missing because it was given, and 6 isn't offered when the last argument is
    // false.
    EXPECT_EQ(GOVSRCodes(out), (std::vector<int32_t>{0, 2, 7, 8, 3, 4, 5}));
    GTable<int32_t> icc, ids;
    for (int32_t code : {3, 4, 5, 6, 0}) icc.Append(code);
    GOColorSpaceChoices::MessageIds(icc, ids);
    // Five codes give only two ids, so kinds that share a message are named once.
    EXPECT_EQ(GOVSRCodes(ids), (std::vector<int32_t>{4310891, 4310894}));
    GTable<int32_t> plain, tagged;
    GOColorSpaceChoices::ToSpaceTypes(icc, plain, tagged);
    // The five codes are split without loss: one plain space type and four ICC-tagged ones.
    EXPECT_EQ(plain.Count(), 1);
    EXPECT_EQ(tagged.Count(), 4);
}

TEST_F(GOVSpotColorRulesTest, HostileSpacesEndCleanly) {
    // Tint transforms that refer to themselves and to each other.
    std::vector<std::string> loops = kGOVSRObjects;
    // These two become objects 11 and 12. Each lists itself and the other among its functions, so
    // a comparison that follows the references without a limit would never return.
    loops.push_back("<< /FunctionType 3 /Domain [0 1] /Functions [11 0 R 12 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>");
    loops.push_back("<< /FunctionType 3 /Domain [0 1] /Functions [12 0 R 11 0 R] /Bounds [0.5] /Encode [0 1 0 1] >>");
    GODocument& looped = Load("/ColorSpace << /A [/Separation /Gold /DeviceCMYK 11 0 R] /B [/Separation /Gold "
                              "/DeviceCMYK 12 0 R] >>",
                              GOVSRFill("A") + GOVSRFill("B"), loops);
    GOVCheckSpotEquivalence equivalence;
    // Ending with a GException is accepted as well as ending normally; what counts is that the run
    // returns. Both spaces are named Gold, so one remembered definition is expected either way.
    try {
        Hits(equivalence, looped);
    } catch (const GException&) {
    }
    EXPECT_EQ(equivalence.GetRememberedCount(), 1);

    // DeviceN with 10,000 colorants, each with a solidity.
    std::string names, solidities;
    for (int32_t i = 0; i < 10000; ++i) {
        names += "/S" + std::to_string(i) + "#20C ";
        solidities += "/S" + std::to_string(i) + "#20C 0.5 ";
    }
    // The content has no scn, so the fill uses the initial colour of the space and needn't list
    // 10,000 tints.
    GODocument& wide = LoadSpaces({"[/DeviceN [" + names + "] /DeviceCMYK 5 0 R << /MixingHints << /Solidities << " +
                                   solidities + " >> >> >>]"},
                                  "/S0 cs 0 0 10 10 re f");
    GOVCheckSolidities solidity;
    EXPECT_EQ(Hits(solidity, wide), 0);
    GOVCheckSpotSuffix suffix(0);
    EXPECT_EQ(Hits(suffix, wide), 1);
    // Looks for the last of the colorants, so the search has to go through the whole list.
    GOVCheckSpotByName byName(GString("S9999 C"));
    EXPECT_EQ(Hits(byName, wide), 1);

    // A colorant name of 65,535 bytes.
    const std::string huge(65532, 'A');
    GODocument& longName = LoadSpaces({"[/Separation /" + huge + "#20CV /DeviceCMYK 5 0 R]"});
    GOVCheckSpotSuffix cv(5);
    EXPECT_EQ(Hits(cv, longName), 1);
    GOVCheckSpotByName absent(GString("Gold"));
    EXPECT_EQ(Hits(absent, longName), 0);
}

TEST_F(GOVSpotColorRulesTest, EveryIdentityHasItsPrototype) {
    govdoctest::ExpectPrototype(4377, "Check spot color equivalence", 0x1000);
    govdoctest::ExpectPrototype(4375, "Check if solidities of DeviceN colorants are consistent", 0x1000);
    govdoctest::ExpectPrototype(2006, "Select spot color", 0x1000);
    govdoctest::ExpectPrototype(3156, "Check spot color by name", 0x1000);
    govdoctest::ExpectPrototype(4723, "Select by spot color suffix", 0x1000);
    govdoctest::ExpectPrototype(3158, "Check spot color suffix", 0x1000);
    govdoctest::ExpectPrototype(4221, "Select spot color by alternate color space", 0x1000);
    govdoctest::ExpectPrototype(3157, "Check spot color by alternate color space", 0x1000);
    const GOVisitorBase* select = GOVRegistry::Find(2006);
    // Stops the test here if nothing is registered, since the pointer is used next. The prototype
    // is in the default state, which is why its description speaks of all spot colors and not of a
    // name.
    ASSERT_NE(select, nullptr);
    GString description;
    select->GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select all spot colors");
}
