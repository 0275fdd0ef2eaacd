// The selection and check by the blending colour space of pages and
// transparency-group forms, over small one-page files: missing, Indexed and
// device spaces, forms with and without a group, the check's four messages
// and report lines, the stored settings and a group that refers to itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GODefaultExHandler.h"
#include "GOForm.h"
#include "GOVCheckPageHasBlendCS.h"
#include "GOVCheckTransparentPageBlendCS.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPageWithoutBlendCS.h"
#include "GOValueDict.h"
#include "GString.h"
#include "XAReportRecordCursor.h"
#include "OvTestSupport.h"

namespace {

// Hands the page, the forms and the paths of a walk to the selection's
// predicates; keeps the answer for the page and for each path.
class GOVBlendDriver : public GOVDefault {
public:
    explicit GOVBlendDriver(GOVSelectPageWithoutBlendCS& select) : fSelect(select) {
        // The strategy asks for any content, so the walk brings the forms and paths to the
        // overrides below.
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void BeginPage(GOPage* page) override {
        // The page is judged before the walk goes into its content, so its answer is the first
        // entry of the verdicts.
        verdicts.push_back(fSelect.SelectBeginPage(page));
        GOVDefault::BeginPage(page);
    }
    void BeginForm(GOForm* form) override {
        // The selection has to hear of the form before its paths come. The call adds no entry to
        // the verdicts; its effect shows only in the answers for the paths inside the form.
        fSelect.SelectBeginForm(form);
        GOVDefault::BeginForm(form);
    }
    void EndForm(GOForm* form) override {
        // Pairs with SelectBeginForm. Without it the paths after the form would still be judged by
        // the form's group instead of the page's.
        fSelect.SelectEndForm(form);
        GOVDefault::EndForm(form);
    }
    void VisitPath(GOPath* path) override { verdicts.push_back(fSelect.SelectObject(path)); }

    std::vector<bool> verdicts;

private:
    // Held by reference, so the selection must outlive the driver. One selection may serve several
    // walks, and SelectBeginPage then has to start each page without anything left from the last
    // one.
    GOVSelectPageWithoutBlendCS& fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// Copies the table in its order, so a comparison with a plain vector checks the order of the codes
// as well as their presence.
std::vector<int32_t> GOVBlendCodes(const GTable<int32_t>& table) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

GTable<int32_t> GOVBlendTable(std::initializer_list<int32_t> codes) {
    GTable<int32_t> table;
    for (int32_t code : codes) table.Append(code);
    return table;
}

// A form of a path, a transparency group when the group is given.
std::string GOVBlendForm(const std::string& group) {
    // An empty group leaves the /Group key out altogether, which is not the same as a group
    // without /CS. The text may also be a reference such as "6 0 R".
    return govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] " +
                                  (group.empty() ? std::string() : "/Group " + group),
                              "0 0 5 5 re f");
}

}  // namespace

class GOVBlendColorSpaceTest : public govcolortest::ColorRuleTest {
protected:
    // The page's answer, then one per path: one on the page, one in form 5
    // and one after it.
    std::vector<bool> Verdicts(GOVSelectPageWithoutBlendCS& select, const std::string& pageGroup,
                               const std::string& formGroup) {
        // The form becomes object 5, the number that the resources name. An empty page group
        // likewise leaves the /Group key out of the page.
        Load("/XObject << /Fm 5 0 R >>", "0 0 5 5 re f /Fm Do 0 0 5 5 re f", {GOVBlendForm(formGroup)},
             pageGroup.empty() ? "" : "/Group " + pageGroup);
        GOVBlendDriver driver(select);
        Walk(driver);
        return driver.verdicts;
    }
    void Walk(GOVisitor& visitor) {
        // Reads whatever document Load made last, so Load has to come first. The shared object
        // holds the page for the length of the walk.
        GSharedObject<GOPage> page = fDoc->GetPage(0);
        govwalktest::Walk(*fDoc, *page, visitor);
    }
};

TEST_F(GOVBlendColorSpaceTest, PagesAndGroupsAreSelectedByTheirBlendingSpace) {
    const std::string none = "<< /S /Transparency >>";
    const std::string rgb = "<< /S /Transparency /CS /DeviceRGB >>";
    const std::string indexed = "<< /S /Transparency /CS [/Indexed /DeviceRGB 0 <FF0000>] >>";
    const std::string cmyk = "<< /S /Transparency /CS /DeviceCMYK >>";
    // A selection made without arguments picks what has no blending space.
    GOVSelectPageWithoutBlendCS missing;
    // A page whose group names no space, a form of no group: all selected.
    EXPECT_EQ(Verdicts(missing, none, ""), (std::vector<bool>{true, true, true, true}));
    // A page without any /Group answers just like one whose group lacks /CS.
    EXPECT_EQ(Verdicts(missing, "", ""), (std::vector<bool>{true, true, true, true}));
    // A group form decides for its own content only.
    EXPECT_EQ(Verdicts(missing, none, cmyk), (std::vector<bool>{true, true, false, true}));
    // The reverse nesting: the page names a space, so it and its own paths are not selected, while
    // the form's group names none and its path is. The last false shows that the page's answer is
    // back in force after the form.
    EXPECT_EQ(Verdicts(missing, rgb, none), (std::vector<bool>{false, false, true, false}));
    GOVSelectPageWithoutBlendCS deviceRGB(GOVBlendTable({2}), false);
    // An Indexed space is judged by its base, here DeviceRGB, so code 2 matches. The form has no
    // group and takes the page's answer.
    EXPECT_EQ(Verdicts(deviceRGB, indexed, ""), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Verdicts(deviceRGB, cmyk, rgb), (std::vector<bool>{false, false, true, false}));
    // The second constructor argument was false, so a missing space is no match and nothing is
    // selected.
    EXPECT_EQ(Verdicts(deviceRGB, none, ""), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GOVBlendColorSpaceTest, TheDefaultCheckWantsASpaceOnEveryPageAndGroup) {
    // Neither the page's group nor the form's names a space, so each gives one hit, and the two
    // are counted in different configurations.
    Load("/XObject << /Fm 5 0 R >>", "/Fm Do", {GOVBlendForm("<< /S /Transparency >>")},
         "/Group << /S /Transparency >>");
    GOVCheckPageHasBlendCS check;
    Run(check);
    EXPECT_EQ(Count(check, check.GetConfiguration(false, false)), 1);
    EXPECT_EQ(Count(check, check.GetConfiguration(true, false)), 1);
    // A form of no group is no group to judge.
    Load("/XObject << /Fm 5 0 R >>", "/Fm Do", {GOVBlendForm("")}, "/Group << /S /Transparency /CS /DeviceRGB >>");
    // A new check, so the hits of the first run cannot enter these counts.
    GOVCheckPageHasBlendCS again;
    Run(again);
    for (bool form : {false, true})
        for (bool second : {false, true}) EXPECT_EQ(Count(again, again.GetConfiguration(form, second)), 0);
}

TEST_F(GOVBlendColorSpaceTest, AcceptedSpacesAreNamedInTheMessage) {
    Load("", "0 0 5 5 re f", {}, "/Group << /S /Transparency /CS /DeviceRGB >>");
    GOVCheckPageHasBlendCS check;
    // Code 0 and a missing space are accepted; the page's DeviceRGB, code 2, is not.
    check.SetAccepted(GOVBlendTable({0}), true);
    // The check turns the accepted list round for its selection: the eight codes 0, 1, 2, 7, 8, 3,
    // 4, 5 without the accepted 0, in that order. A missing space is accepted, so it is not
    // selected either.
    EXPECT_EQ(GOVBlendCodes(check.GetBlendSelection()->GetChosen()), (std::vector<int32_t>{1, 2, 7, 8, 3, 4, 5}));
    EXPECT_FALSE(check.GetBlendSelection()->GetNotDefined());
    Run(check);
    GrRecordConfiguration* second = check.GetConfiguration(false, true);
    EXPECT_EQ(Count(check, second), 1);
    // The accepted names are split for the message: all but the last go into the bracketed list,
    // the last into LastBlendCS. A missing space counts as a name and comes last, so here each
    // part has one.
    EXPECT_EQ(govdoctest::Pending(second, "BlendCS"), "[#4310891]");
    EXPECT_EQ(govdoctest::Pending(second, "LastBlendCS"), "#4310888");
    // ICC gray, RGB and CMYK are never "ICC tagged": Lab cannot be accepted.
    GOVCheckPageHasBlendCS icc;
    icc.SetAccepted(GOVBlendTable({3, 4, 5, 6}), false);
    // Code 6 is dropped when the list is set; the others keep their order.
    EXPECT_EQ(GOVBlendCodes(icc.GetAccepted()), (std::vector<int32_t>{3, 4, 5}));
    // The document is still the DeviceRGB page loaded above, which none of the three codes
    // accepts.
    Run(icc);
    EXPECT_EQ(govdoctest::Pending(icc.GetConfiguration(false, true), "BlendCS"), "[#4310895,#4310896]");
    EXPECT_EQ(govdoctest::Pending(icc.GetConfiguration(false, true), "LastBlendCS"), "#4310897");
    // Nothing accepted at all cannot run.
    GOVCheckPageHasBlendCS nothing;
    // An empty list is refused only together with false. With true it is a valid setting that
    // wants no blending space at all, as the report lines in the next test show.
    nothing.SetAccepted(GTable<int32_t>(), false);
    GString message;
    EXPECT_FALSE(nothing.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No color spaces selected");
}

TEST_F(GOVBlendColorSpaceTest, EachKindOfHitHasALineOfItsOwn) {
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    struct Case {
        std::vector<int32_t> accepted;
        // Together with the accepted codes this picks the wording. All codes and false give "has
        // no", no codes and true give "has a", and the mixed settings name what is accepted.
        bool notDefined;
        bool form;
        const char* line;
    } cases[] = {
        {{0, 1, 2, 7, 8, 3, 4, 5}, false, false, "301002 Page 3 has no blending color space"},
        {{0, 1, 2, 7, 8, 3, 4, 5}, false, true, "301002 Form has no blending color space"},
        {{}, true, false, "301002 Page has a blending color space"},
        {{}, true, true, "301002 Form has a blending color space"},
        {{2}, false, false, "301002 Page blending color space is not equal to Device RGB"},
        {{0, 2}, true, true, "301002 Form blending color space is not equal to Device CMYK, Device RGB or not defined"},
    };
    for (const Case& c : cases) {
        GOVCheckPageHasBlendCS check;
        GTable<int32_t> accepted;
        for (int32_t code : c.accepted) accepted.Append(code);
        check.SetAccepted(accepted, c.notDefined);
        govdoctest::LineCollector lines;
        // The report goes to the current interpreter, so a collector takes its place for the
        // length of the call.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        GADict record(Doc(), kGADirect);
        record.Put(key(7), GANumber(Doc(), 14, kGADirect));
        // Pages count from zero in the record: the 2 appears as "Page 3" in the first line.
        record.Put(key(16), GANumber(Doc(), 2, kGADirect));
        // The presence of this field makes the line speak of a form instead of a page; the name
        // itself does not appear in it.
        if (c.form) record.Put(key(17), GAString(Doc(), govdoctest::Text("Fm0"), kGADirect));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        check.WriteRecordReport(cursor);
        // The old interpreter goes back before the collector leaves scope, or the current one
        // would point to a dead object.
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(lines.lines, std::vector<std::string>({c.line}));
    }
}

TEST_F(GOVBlendColorSpaceTest, StoredSettingsRoundTrip) {
    GOVCheckPageHasBlendCS plain;
    GOValueDict stored = Fresh();
    plain.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    // Default settings are written as version 1 without key 1, and loading such a dictionary has
    // to give all eight codes again.
    EXPECT_FALSE(stored.Has(1));
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(3144));
    loaded->LoadIdentity(stored);
    // Points into the object that loaded owns, so it stays valid through the second LoadIdentity
    // below.
    auto* back = dynamic_cast<GOVCheckPageHasBlendCS*>(loaded.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(GOVBlendCodes(back->GetAccepted()), (std::vector<int32_t>{0, 1, 2, 7, 8, 3, 4, 5}));
    EXPECT_FALSE(back->GetAcceptsNotDefined());
    GOVCheckPageHasBlendCS some;
    some.SetAccepted(GOVBlendTable({0, 4}), true);
    GOValueDict changed = Fresh();
    some.SaveIdentity(changed);
    EXPECT_EQ(govdoctest::StoredVersions(changed), std::vector<int32_t>{2});
    // Loaded over the same object: the two stored codes replace the eight it held and are not
    // added to them.
    loaded->LoadIdentity(changed);
    EXPECT_EQ(GOVBlendCodes(back->GetAccepted()), (std::vector<int32_t>{0, 4}));
    EXPECT_TRUE(back->GetAcceptsNotDefined());
    GOVSelectPageWithoutBlendCS select(GOVBlendTable({7}), false);
    GOValueDict selected = Fresh();
    select.SaveIdentity(selected);
    // Starts out selecting missing spaces, so the false read back below must come from the stored
    // settings.
    GOVSelectPageWithoutBlendCS read;
    read.LoadIdentity(selected);
    EXPECT_EQ(GOVBlendCodes(read.GetChosen()), std::vector<int32_t>{7});
    EXPECT_FALSE(read.GetNotDefined());
}

TEST_F(GOVBlendColorSpaceTest, AGroupThatRefersToItselfEndsCleanly) {
    // Object 6 is the group of both the page and the form, and its /CS is object 6 again.
    // Following the reference without a stop would never end.
    Load("/XObject << /Fm 5 0 R >>", "/Fm Do", {GOVBlendForm("6 0 R"), "<< /S /Transparency /CS 6 0 R >>"},
         "/Group 6 0 R");
    GOVCheckPageHasBlendCS check;
    Run(check);
    GOVSelectPageWithoutBlendCS select;
    GOVBlendDriver driver(select);
    Walk(driver);
    // What the answers are is left open; the test asks only that the check and the walk return and
    // that something was judged.
    EXPECT_FALSE(driver.verdicts.empty());
}

// Without a PDF/A output intent a page that uses transparency names its
// blending space in its group; an opaque page, and any page of a file with
// an intent, need not.
TEST_F(GOVBlendColorSpaceTest, TransparentPagesWithoutAnIntentNameTheirBlendingSpace) {
    // A fill alpha of 0.5, which makes a page transparent once its content sets /G0.
    const std::string alpha = "/ExtGState << /G0 << /ca 0.5 >> >>";
    const std::string intent =
        "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) /DestOutputProfile 5 "
        "0 R >>]";
    struct Case {
        const char* name;
        std::string catalog, resources, content, group;
        bool hit;
    } cases[] = {
        {"transparent without a group", "", alpha, "/G0 gs 0 0 5 5 re f", "", true},
        {"a group without CS", "", alpha, "/G0 gs 0 0 5 5 re f", "/Group << /S /Transparency >>", true},
        {"a group with CS", "", alpha, "/G0 gs 0 0 5 5 re f", "/Group << /S /Transparency /CS /DeviceRGB >>", false},
        {"opaque", "", "", "0 0 5 5 re f", "", false},
        {"an intent", intent, alpha, "/G0 gs 0 0 5 5 re f", "", false},
    };
    int32_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, because fDoc still holds the previous file while the next one
        // is written.
        const std::string path = fScratch.File("blend" + std::to_string(++n) + ".pdf");
        // The objects are numbered in list order: catalog 1, pages 2, page 3, content 4, profile
        // 5. The profile is in each file, but only the intent case refers to it. It is read from
        // the system's colour directory, so the test needs that file on the machine.
        govfixture::WriteFile(
            path, govfixture::PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R " + c.catalog + " >>",
                                            govfixture::kPagesObject,
                                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << " +
                                                c.resources + " >> /Contents 4 0 R " + c.group + " >>",
                                            govfixture::Stream("", c.content),
                                            govfixture::Stream("/N 3", ovtest::ReadFileBytes(
                                                                           "/usr/share/color/icc/sRGB.icc"))}));
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        GOVCheckTransparentPageBlendCS check;
        check.LinkNew();
        // The hit is for the page as a whole, so a failing case gives exactly one.
        EXPECT_EQ(Hits(check), c.hit ? 1 : 0);
        EXPECT_EQ(check.HasFailed(), c.hit);
    }
    govdoctest::ExpectPrototype(GOVCheckTransparentPageBlendCS::kIdentity,
                                "Check blending color space of transparent pages without output intent", 0x1f000u);
}
