// The selection and check by rendering intent, over small one-page files:
// the six operators against elements with no intent, a standard one and one
// of another name; the purposes; the report words, the selection the check
// makes again from new settings, and the stored forms of both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOVCheckRenderingIntent.h"
#include "GOVColorRuleTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByRenderingIntent.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

// Paths without an intent, with Perceptual, with a name of no standard
// intent and with AbsoluteColorimetric; then an image and a text without one.
const char* const kGOVIntentContent =
    "0 0 5 5 re f q /Perceptual ri 0 0 5 5 re f Q q /Fancy ri 0 0 5 5 re f Q "
    "q /AbsoluteColorimetric ri 0 0 5 5 re f Q q 5 0 0 5 0 0 cm /Im Do Q BT /F1 9 Tf (A) Tj ET";
// The image is found through "5 0 R", so the one extra object that LoadIntents hands to Load has
// to become object 5.
const char* const kGOVIntentResources =
    "/XObject << /Im 5 0 R >> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

}  // namespace

class GOVRenderingIntentTest : public govcolortest::ColorRuleTest {
protected:
    // The image is a single gray pixel of 8 bits, hence one data byte. It is built by count,
    // because a literal holding a zero byte would be read as empty.
    void LoadIntents() {
        Load(kGOVIntentResources, kGOVIntentContent,
             {govcolortest::ImageXObject(1, 1, "/DeviceGray", 8, std::string(1, '\0'))});
    }
    // The selection's answer for the paths, image and text, in order.
    std::vector<bool> Verdicts(GOVSelectByRenderingIntent& select) {
        std::vector<bool> verdicts;
        govcolortest::ObjectWalk walk;
        // The three callbacks append to one vector, so the position in the result is the position
        // in the page content: 0 to 3 are the paths, 4 is the image and 5 the text. The expected
        // lists below rely on this order.
        walk.onPath = [&](GOPath* path) { verdicts.push_back(select.SelectElement(path)); };
        walk.onImage = [&](GOImageInterface* image) { verdicts.push_back(select.SelectElement(image->GetElement())); };
        walk.onText = [&](GOText* text) { verdicts.push_back(select.SelectElement(text)); };
        Walk(walk);
        return verdicts;
    }
};

TEST_F(GOVRenderingIntentTest, EachOperatorComparesTheIntentOfTheElement) {
    LoadIntents();
    struct Case {
        int32_t comparison;
        std::vector<bool> verdicts;  // none, Perceptual, Fancy, Absolute, image, text
    } cases[] = {
        {6969, {false, true, false, false, false, false}}, {6970, {true, false, true, true, true, true}},
        {6971, {false, true, true, true, false, false}},   {6972, {true, false, false, false, true, true}},
        {6973, {true, true, false, true, true, true}},     {6974, {false, false, true, false, false, false}},
        {6975, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        GOVSelectByRenderingIntent select(GString("Perceptual"), 0x4ffc00, c.comparison);
        EXPECT_EQ(Verdicts(select), c.verdicts) << c.comparison;
    }
}

TEST_F(GOVRenderingIntentTest, ThePurposeChoosesTheElementsLookedAt) {
    LoadIntents();
    struct Case {
        int32_t purpose;
        std::vector<bool> verdicts;
    } cases[] = {
        {0x4800, {true, true, true, true, false, true}}, {0x8000, {false, false, false, false, true, false}},
        {0x4000, {false, false, false, false, false, true}}, {0x800, {true, true, true, true, false, false}},
        {0, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // No element on the page uses Saturation, so 6970 is true for all six and the purpose
        // alone decides the answers. 0x800 stands for paths, 0x4000 for text and 0x8000 for
        // images; 0x4800 joins the first two and so leaves out the image.
        GOVSelectByRenderingIntent select(GString("Saturation"), c.purpose, 6970);
        EXPECT_EQ(Verdicts(select), c.verdicts) << c.purpose;
    }
}

TEST_F(GOVRenderingIntentTest, TheCheckReportsWhatBreaksItsRule) {
    LoadIntents();
    struct Case {
        int32_t purpose;
        const char* intent;
        int32_t comparison;
        int32_t hits;
        std::vector<std::string> words;  // the ActualRenderingIntent words, sorted
    } cases[] = {
        // The prototype: images must use absolute colorimetric.
        {0x8000, "AbsoluteColorimetric", 6969, 1, {}},
        {0x800, "Perceptual", 6970, 1, {"#4300505"}},
        {0x4ffc00, "", 6972, 3, {"#4300503", "#4300505", "#4302044"}},
        {0x4ffc00, "", 6973, 1, {"#4302044"}},
        {0x4800, "", 6974, 4, {"#4300503", "#4300505", "#4302045", "#4302045"}},
        {0x800, "", 6971, 1, {}},
        {0x800, "Saturation", 7000, 0, {}},
    };
    for (const Case& c : cases) {
        GOVCheckRenderingIntent check(c.purpose, GString(c.intent), c.comparison);
        check.SetLevel(3);
        EXPECT_EQ(Hits(check), c.hits) << c.comparison;
        EXPECT_EQ(govdoctest::LoggedValues(check, "ActualRenderingIntent"), c.words) << c.comparison;
    }
    // The word of the required intent is put for the message.
    GOVCheckRenderingIntent check(0x8000, GString("AbsoluteColorimetric"), 6969);
    // The word is read after a run over the page. It equals the one logged above for the path with
    // AbsoluteColorimetric.
    Hits(check);
    EXPECT_EQ(govdoctest::Pending(check.GetConfiguration(), "RequiredRenderingIntent"), "#4300503");
}

TEST_F(GOVRenderingIntentTest, FetchedSettingsRebuildTheSelection) {
    GOVCheckRenderingIntent check(0x8000, GString("AbsoluteColorimetric"), 6969);
    // The check searches for what breaks its rule, so its selection holds the opposite operator:
    // 6969 becomes 6970, and further down 6971 becomes 6972.
    EXPECT_EQ(check.GetIntentSelection()->GetOperator(), 6970);
    check.ReplaceParameter(GBuffer("Operator"), GValue(int32_t(6971)));
    check.ReplaceParameter(GBuffer("Purpose"), GValue(int32_t(0x800)));
    check.ReplaceParameter(GBuffer("RenderingIntent"), GValue(GBuffer("Saturation")));
    check.ApplyParameters();
    // Fetched again after ApplyParameters, since the new settings reach the selection in that call
    // and not in ReplaceParameter.
    const GOVSelectByRenderingIntent* selection = check.GetIntentSelection();
    EXPECT_EQ(selection->GetOperator(), 6972);
    EXPECT_EQ(selection->GetPurpose(), 0x800);
    EXPECT_EQ(selection->GetWantedIntent(), GBuffer("Saturation"));
    // An operator of no rule keeps the selection there is.
    check.ReplaceParameter(GBuffer("Operator"), GValue(int32_t(42)));
    check.ApplyParameters();
    EXPECT_EQ(check.GetIntentSelection()->GetOperator(), 6972);
}

TEST_F(GOVRenderingIntentTest, StoredFormsFollowTheOperator) {
    struct Case {
        int32_t comparison, version;
    } cases[] = {{6969, 2}, {6972, 2}, {6973, 3}, {6974, 3}};
    // Operators 6973 and 6974 need version 3 of the stored form, while 6969 and 6972 still fit
    // version 2.
    for (const Case& c : cases) {
        GOVCheckRenderingIntent check(0x4000, GString("Perceptual"), c.comparison);
        GOValueDict stored = Fresh();
        check.SaveIdentity(stored);
        EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{c.version});
        int32_t code = 0;
        EXPECT_TRUE(stored.GetLong(2, code));
        // 698 is the check's code for Perceptual, one below the 699 that is read back as
        // Saturation further down.
        EXPECT_EQ(code, 698);
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(1154));
        loaded->LoadIdentity(stored);
        auto* back = dynamic_cast<GOVCheckRenderingIntent*>(loaded.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetOperator(), c.comparison);
        EXPECT_EQ(back->GetPurpose(), 0x4000);
        EXPECT_EQ(back->GetRenderingIntent(), GBuffer("Perceptual"));
        // The selection is not stored as such. After loading it has to match the operator that was
        // read, again as its opposite.
        EXPECT_EQ(back->GetIntentSelection()->GetOperator(), GOVCheckRenderingIntent::OppositeOperator(c.comparison));
    }
    // No intent is stored as a code of no standard intent and reads back as none.
    GOVCheckRenderingIntent none(0x4000, GString(""), 6970);
    GOValueDict stored = Fresh();
    none.SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(1154));
    loaded->LoadIdentity(stored);
    EXPECT_EQ(dynamic_cast<GOVCheckRenderingIntent*>(loaded.get())->GetRenderingIntent().Length(), 0);
    // The older form of the check: key 1 is the intent.
    GOValueDict older = Fresh();
    older.PutLong(1, 699);
    // The operator starts as 6970 and is not among the older values, so it must come through the
    // load unchanged while the intent is replaced.
    GOVCheckRenderingIntent check(0x800, GString("Perceptual"), 6970);
    check.LoadParameters(older);
    EXPECT_EQ(check.GetRenderingIntent(), GBuffer("Saturation"));
    EXPECT_EQ(check.GetOperator(), 6970);
    // A select of version 1 takes 6969.
    GOValueDict first = Fresh();
    first.PutLong(1, 0x8000);
    first.PutLong(2, 667);
    // Stored without a version list, so the values count as version 1 and this operator is passed
    // over.
    first.PutLong(3, 6974);
    GOVSelectByRenderingIntent select(GString("Perceptual"), 0x800, 6971);
    select.LoadParameters(first);
    EXPECT_EQ(select.GetOperator(), 6969);
    EXPECT_EQ(select.GetPurpose(), 0x8000);
    EXPECT_EQ(select.GetWantedIntent(), GBuffer("RelativeColorimetric"));
    // A select of version 3 reads the operator; an unknown code keeps the name.
    GOValueDict third = Fresh();
    // The same select is loaded a second time on purpose. Code 5 names no intent, so
    // RelativeColorimetric from the load before has to remain.
    third.PutLong(2, 5);
    third.PutLong(3, 6974);
    GTable<int32_t> versions;
    versions.Append(3);
    third.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    select.LoadParameters(third);
    EXPECT_EQ(select.GetOperator(), 6974);
    EXPECT_EQ(select.GetWantedIntent(), GBuffer("RelativeColorimetric"));
}

TEST_F(GOVRenderingIntentTest, ReportLinesNameTheIntent) {
    auto key = [](int32_t field) { return GName(XAReportRecordCursor::EncodeKey(field)); };
    struct Case {
        int32_t level, comparison, field, code;
        const char* line;
    } cases[] = {
        {14, 6969, 20, 697, "301002 Rendering intent is not used: relative colorimetric"},
        {13, 6971, 0, 0, "301001 Graphic element does not use any rendering intent"},
        {14, 6974, 17, 12, "301002 Rendering intent is used: unknown"},
        {14, 6970, 17, 699, "301002 Rendering intent is used: saturation"},
    };
    // One check serves all cases, although its own intent and operator differ from most records:
    // the lines must come from the record and not from the check's settings.
    GOVCheckRenderingIntent check(0x8000, GString("AbsoluteColorimetric"), 6969);
    for (const Case& c : cases) {
        govdoctest::LineCollector lines;
        // The collector lives for one pass of the loop, so the previous interpreter is put back
        // before the pass ends; otherwise the current one would point to a destroyed object.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&lines);
        GADict record(Doc(), kGADirect);
        record.Put(key(7), GANumber(Doc(), c.level, kGADirect));
        record.Put(key(16), GANumber(Doc(), c.comparison, kGADirect));
        if (c.field) record.Put(key(c.field), GANumber(Doc(), c.code, kGADirect));
        XAReportRecordCursor cursor;
        cursor.SetRecord(record, Doc());
        const bool warning = check.WriteRecordReport(cursor);
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(lines.lines, std::vector<std::string>({c.line}));
        // The return value tells a warning from an error: it is true for level 13 and false for
        // level 14.
        EXPECT_EQ(warning, c.level == 13);
    }
}
