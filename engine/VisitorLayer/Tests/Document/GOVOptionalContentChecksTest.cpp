// The layer checks: what the configuration rules report (names missing or
// repeated, groups missing from Order, AS entries), the default visibility
// and palette presence of chosen layers, the stored formats, and Order
// arrays that hold themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GOVCheckOCVisibility.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckPDFXOC.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GValue.h"

using govdoctest::Logged;
using govdoctest::Pending;
using govdoctest::RunVisitor;

namespace {

// A catalog with the properties given, the pages, then the further objects
// (the first of them is object 4).
std::vector<std::string> WithLayers(const std::string& properties, const std::vector<std::string>& more) {
    // `properties` becomes the whole value of OCProperties, so the caller must bring its own <<
    // and >>.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R /OCProperties " + properties + " >>",
                                       govfixture::kPagesObject, govfixture::kPageObject};
    bodies.insert(bodies.end(), more.begin(), more.end());
    return bodies;
}

// Groups 4 Red, 5 Blue, 6 Green.
const std::vector<std::string> kGroups = {"<< /Type /OCG /Name (Red) >>", "<< /Type /OCG /Name (Blue) >>",
                                          "<< /Type /OCG /Name (Green) >>"};
// These references hold only while kGroups comes first in the `more` given to WithLayers, which
// puts Red, Blue and Green at 4, 5 and 6.
const char kAllGroups[] = "/OCGs [4 0 R 5 0 R 6 0 R]";

// RunRules and RunProperties each write a document, run a fresh check over it and return the
// recorded values as sorted text. The tests compare whole lists, so a surplus record fails as
// surely as a missing one. fFile gives each document of a test its own file name.
class GOVOptionalContentChecksTest : public govfixture::FixtureTest {
protected:
    // The values recorded by the layer check, message slot first.
    std::vector<std::string> Reported(GOVCheckOptionalContent& check) {
        // Each value is prefixed with the slot it came from, so "2:ConfigName=[A]" is a value of
        // message slot 2. Repeated lines are kept: a slot hit twice shows "Instances=0" twice.
        std::vector<std::string> out;
        for (int32_t slot = 0; slot < 5; ++slot)
            for (const std::string& value : Logged(check, check.GetConfiguration(slot)))
                out.push_back(std::to_string(slot) + ":" + value);
        // A record keeps its values by name, not in the order of the hits.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> RunRules(int32_t rules, const std::vector<std::string>& bodies) {
        std::unique_ptr<GODocument> document = Open("layers" + std::to_string(fFile++) + ".pdf", bodies);
        GOVCheckOptionalContent check(rules);
        check.LinkNew();
        RunVisitor(check, *document);
        std::vector<std::string> reported = Reported(check);
        EXPECT_EQ(check.HasFailed(), !reported.empty());
        return reported;
    }
    // Runs the property check with named values set (others left default).
    std::vector<std::string> RunProperties(const std::vector<std::pair<const char*, GValue>>& values,
                                           const std::vector<std::string>& bodies, std::string* visible = nullptr,
                                           std::string* present = nullptr) {
        std::unique_ptr<GODocument> document = Open("props" + std::to_string(fFile++) + ".pdf", bodies);
        GOVCheckOCVisibility check;
        for (const auto& value : values) check.SetParameter(GBuffer(value.first), value.second);
        check.ApplyParameters();
        RunVisitor(check, *document);
        // Collects the visibility values and then the palette values; a configuration that is null
        // adds nothing. "Instances=" entries are left out, so the tests below compare layer names
        // alone.
        std::vector<std::string> out;
        for (GrRecordConfiguration* configuration : {check.GetVisibilityConfiguration(), check.GetPaletteConfiguration()})
            for (const std::string& value : configuration ? Logged(check, configuration) : std::vector<std::string>())
                if (value.rfind("Instances=", 0) != 0) out.push_back(value);
        if (visible) *visible = Pending(check.GetVisibilityConfiguration(), "Visible");
        if (present) *present = Pending(check.GetPaletteConfiguration(), "Present");
        std::sort(out.begin(), out.end());
        return out;
    }
    int32_t fFile = 0;
};

}  // namespace

TEST_F(GOVOptionalContentChecksTest, LayersAreReportedByTheRulesAsked) {
    const auto empty = WithLayers("<< /OCGs [] /D << /Name (D) >> >>", {});
    EXPECT_EQ(RunRules(1, empty), std::vector<std::string>());
    // The rules are bits. Bit 1 alone is silent on an empty OCGs array, while 3, which adds bit 2,
    // reports the mere presence of OCProperties.
    EXPECT_EQ(RunRules(3, empty), std::vector<std::string>({"0:Instances=0"}));
    const auto some = WithLayers(std::string("<< ") + kAllGroups + " /D << /Name (D) >> >>", kGroups);
    EXPECT_EQ(RunRules(1, some), std::vector<std::string>({"0:Instances=0"}));
    // No OCProperties: nothing from any rule.
    const std::vector<std::string> none = {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                           govfixture::kPageObject};
    // 127 sets the seven bits from 1 to 64 together.
    EXPECT_EQ(RunRules(127, none), std::vector<std::string>());
}

TEST_F(GOVOptionalContentChecksTest, ConfigurationNamesMissingAndRepeated) {
    const auto unnamed = WithLayers(std::string("<< ") + kAllGroups + " /D << >> /Configs [<< >>] >>", kGroups);
    // D and the one entry of Configs are both nameless. Under rule 16 alone they count as two
    // configurations sharing the empty name, hence one record with [].
    EXPECT_EQ(RunRules(16, unnamed), std::vector<std::string>({"2:ConfigName=[]", "2:Instances=0"}));
    // 24 is 16 + 8. With bit 8 set, the nameless configurations are reported in slot 1 and no
    // longer as a repeated name in slot 2.
    EXPECT_EQ(RunRules(24, unnamed), std::vector<std::string>({"1:Instances=0"}));
    const auto triple = WithLayers(
        std::string("<< ") + kAllGroups + " /D << /Name (A) >> /Configs [<< /Name (A) >> << /Name (A) >> << /Name (B) >>] >>",
        kGroups);
    // A name used three times still gives one record, and B, used once, gives none. 120 is 8 + 16
    // + 32 + 64, but slots 3 and 4 stay empty because no configuration here has an Order or an AS
    // entry.
    EXPECT_EQ(RunRules(120, triple), std::vector<std::string>({"2:ConfigName=[A]", "2:Instances=0"}));
}

TEST_F(GOVOptionalContentChecksTest, GroupsMissingFromOrderAndAutoStates) {
    // D lists Blue only inside a labelled nested array; C1 has no Order; C2
    // lists Red alone and has an AS entry.
    const auto layers = WithLayers(std::string("<< ") + kAllGroups +
                                       " /D << /Name (D) /Order [4 0 R [(Inks) 5 0 R [6 0 R]]] >>"
                                       " /Configs [<< /Name (C1) >> << /Name (C2) /Order [4 0 R] /AS [] >>] >>",
                                   kGroups);
    // D is complete, since nested arrays are searched to the bottom, and C1 is passed over for
    // want of an Order. C2 lacks Blue and Green, which makes two records of three values each;
    // sorting groups them by value name.
    EXPECT_EQ(RunRules(32, layers), std::vector<std::string>({"3:ConfigName=[C2]", "3:ConfigName=[C2]", "3:Instances=0",
                                                              "3:Instances=0", "3:OCGroupName=Blue",
                                                              "3:OCGroupName=Green"}));
    // An AS entry counts even when its array is empty.
    EXPECT_EQ(RunRules(64, layers), std::vector<std::string>({"4:ConfigName=[C2]", "4:Instances=0"}));
}

// Every group of the file counts, also one that "OCGs" leaves out: Green
// is only used by the page, a nameless group only by an annotation, and
// both are missing from Order.
TEST_F(GOVOptionalContentChecksTest, GroupsOutsideOCGsAreMissingFromOrderToo) {
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R] /D << /Name (D) /Order [4 0 R 5 0 R] "
        ">> >> >>",
        govfixture::kPagesObject,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Properties << /P0 6 0 R >> >> "
        "/Annots [7 0 R] >>"};
    // The three bodies above are objects 1 to 3, so the groups become 4 to 6, P0 in the page's
    // resources means Green, and the annotation pushed next is object 7.
    bodies.insert(bodies.end(), kGroups.begin(), kGroups.end());
    bodies.push_back("<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] /F 4 /OC << /Type /OCG >> >>");
    EXPECT_EQ(RunRules(32, bodies),
              std::vector<std::string>({"3:ConfigName=[D]", "3:ConfigName=[D]", "3:Instances=0", "3:Instances=0",
                                        "3:OCGroupName=", "3:OCGroupName=Green"}));
    // Listed in Order, the groups are complete.
    bodies[0] = "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R] /D << /Name (D) /Order [4 0 R 5 "
                "0 R 6 0 R 8 0 R] >> >> >>";
    // This becomes object 8. The annotation, bodies[6], is object 7 and now refers to it; the
    // direct dictionary used before had no object number, so Order could not have listed it.
    bodies.push_back("<< /Type /OCG /Name (Grey) >>");
    bodies[6] = "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] /F 4 /OC 8 0 R >>";
    EXPECT_EQ(RunRules(32, bodies), std::vector<std::string>());
}

TEST_F(GOVOptionalContentChecksTest, AnOrderArrayThatHoldsItselfEnds) {
    // Object 7 is an Order array that contains itself and Blue.
    std::vector<std::string> more = kGroups;
    // As the fourth entry of `more` this is object 7. It refers to itself at the top and again in
    // the nested array, yet Red and Blue must both be found, which leaves Green as the one
    // missing.
    more.push_back("[4 0 R 7 0 R [7 0 R 5 0 R]]");
    const auto layers = WithLayers(std::string("<< ") + kAllGroups + " /D << /Name (D) /Order 7 0 R >> >>", more);
    EXPECT_EQ(RunRules(32, layers), std::vector<std::string>({"3:ConfigName=[D]", "3:Instances=0", "3:OCGroupName=Green"}));
    std::string visible;
    // With InLayersPalette false the layers that do appear in the palette are reported. Red and
    // Blue come once each, although the array can be entered again through itself.
    EXPECT_EQ(RunProperties({{"CheckVisible", GValue(false)}, {"CheckLayersPalette", GValue(true)},
                             {"InLayersPalette", GValue(false)}, {"AllLayers", GValue(true)}},
                            layers),
              std::vector<std::string>({"LayerName2=Blue", "LayerName2=Red"}));
}

TEST_F(GOVOptionalContentChecksTest, StoredFormatFollowsTheRules) {
    // The lowest format that can hold the rules is stored: 1 for bit 1 alone, 2 once bit 2 is
    // added, 3 for the configuration rules from bit 8 up.
    const struct {
        int32_t rules;
        std::vector<int32_t> versions;
    } rows[] = {{1, {1}}, {3, {2}}, {120, {3}}, {8, {3}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rules);
        GOVCheckOptionalContent source(row.rules);
        govtest::GOVTStoredAction holder;
        source.SaveIdentity(holder.values);
        EXPECT_EQ(govdoctest::StoredVersions(holder.values), row.versions);
        std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckOptionalContent::kIdentity));
        loaded->LoadIdentity(holder.values);
        EXPECT_EQ(dynamic_cast<GOVCheckOptionalContent&>(*loaded).GetChecksToPerform(), row.rules);
    }
    // A stored table of several versions: the last one not above 3 counts.
    govtest::GOVTStoredAction several;
    GTable<int32_t> versions;
    // Of the versions 2 and 4, 4 is above 3 and is passed over, so the values are read as version
    // 2. There the true flag at key 1 means rules 3, which replace the 120 given to the
    // constructor below.
    versions.Append(2);
    versions.Append(4);
    several.values.PutLongTable(GOVisitorBase::kKeyVersions, versions);
    several.values.PutBool(1, true);
    GOVCheckOptionalContent loaded(static_cast<int32_t>(120));
    loaded.LoadParameters(several.values);
    EXPECT_EQ(loaded.GetChecksToPerform(), 3);
    GOVCheckOptionalContent flag(true);
    EXPECT_EQ(flag.GetChecksToPerform(), 3);
}

TEST_F(GOVOptionalContentChecksTest, PDFXLayerCheckRunsTheConfigurationRulesLinked) {
    GOVCheckPDFXOC check;
    check.LinkNew();
    check.SetLevel(3);
    check.SetAllowSignOff(true);
    GTable<GOVisitorBase*> expansion;
    check.AppendExpansion(expansion);
    // The count must be tested before expansion[0] is read. The entry belongs to the caller, who
    // deletes it at the end of the test.
    ASSERT_EQ(expansion.Count(), 1);
    auto* inner = dynamic_cast<GOVCheckOptionalContent*>(expansion[0]);
    ASSERT_TRUE(inner);
    // 120 is 8 + 16 + 32 + 64: the configuration rules without the presence bits 1 and 2. The
    // level and the sign-off setting are taken over from the outer check.
    EXPECT_EQ(inner->GetChecksToPerform(), 120);
    EXPECT_EQ(inner->GetLevel(), 3);
    EXPECT_TRUE(inner->GetAllowSignOff());
    EXPECT_EQ(inner->GetLinkCount(), 2);
    // Failing the inner check must show in the outer one, which ties the result of the expansion
    // back to the check that made it.
    inner->SetFailed();
    EXPECT_TRUE(check.HasFailed());
    delete expansion[0];
}

TEST_F(GOVOptionalContentChecksTest, VisibilityAndPaletteOfChosenLayers) {
    // Blue is off; Red is listed twice in the palette; Green is not listed.
    const auto layers = WithLayers(std::string("<< ") + kAllGroups +
                                       " /D << /Name (D) /OFF [5 0 R] /Order [4 0 R [(Inks) 5 0 R 4 0 R]] >> >>",
                                   kGroups);
    std::string visible, present;
    // The report names the layers that do not have the state asked for. By default that is Blue,
    // which is off; with Visible false it is Green and Red, which are on, and the pending text
    // changes with it.
    EXPECT_EQ(RunProperties({{"AllLayers", GValue(true)}}, layers, &visible), std::vector<std::string>({"LayerName=Blue"}));
    EXPECT_EQ(visible, "#494204");
    EXPECT_EQ(RunProperties({{"Visible", GValue(false)}, {"AllLayers", GValue(true)}}, layers, &visible),
              std::vector<std::string>({"LayerName=Green", "LayerName=Red"}));
    EXPECT_EQ(visible, "#494203");
    // InLayersPalette is left at its default here, which acts like false: the layers listed in
    // Order are reported, Red once despite its two places. With true, below, the unlisted Green is
    // reported.
    EXPECT_EQ(RunProperties({{"CheckVisible", GValue(false)}, {"CheckLayersPalette", GValue(true)},
                             {"AllLayers", GValue(true)}},
                            layers, nullptr, &present),
              std::vector<std::string>({"LayerName2=Blue", "LayerName2=Red"}));
    EXPECT_EQ(present, "#4305139");
    EXPECT_EQ(RunProperties({{"CheckVisible", GValue(false)}, {"CheckLayersPalette", GValue(true)},
                             {"InLayersPalette", GValue(true)}, {"AllLayers", GValue(true)}},
                            layers, nullptr, &present),
              std::vector<std::string>({"LayerName2=Green"}));
    EXPECT_EQ(present, "#4305140");
}

TEST_F(GOVOptionalContentChecksTest, LayersChosenByName) {
    std::vector<std::string> more = kGroups;
    more.push_back("<< /Type /OCG /Name () >>");
    // Everything off, so each chosen group is reported.
    const auto layers = WithLayers("<< /OCGs [4 0 R 5 0 R 6 0 R 7 0 R] /D << /Name (D) /BaseState /OFF >> >>", more);
    // An empty pattern matches just the nameless layer when whole names are compared, but is a
    // substring of each name. "re" is found in Green; Red has a capital R and joins only when case
    // is ignored. With "Not" set, "Red" picks the other three layers, the nameless one included.
    const struct {
        const char* pattern;
        bool ignoreCase, subString, invert;
        std::vector<std::string> reported;
    } rows[] = {
        {"", false, false, false, {"LayerName="}},
        {"", false, true, false, {"LayerName=", "LayerName=Blue", "LayerName=Green", "LayerName=Red"}},
        {"re", false, true, false, {"LayerName=Green"}},
        {"re", true, true, false, {"LayerName=Green", "LayerName=Red"}},
        {"Red", false, false, true, {"LayerName=", "LayerName=Blue", "LayerName=Green"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(RunProperties({{"LayerName", GValue(GString(row.pattern))},
                                 {"IgnoreCase", GValue(row.ignoreCase)},
                                 {"SubString", GValue(row.subString)},
                                 {"Not", GValue(row.invert)}},
                                layers),
                  row.reported);
    }
    // No Order at all: every group under test is missing from the palette.
    EXPECT_EQ(RunProperties({{"CheckVisible", GValue(false)}, {"CheckLayersPalette", GValue(true)},
                             {"InLayersPalette", GValue(true)}, {"AllLayers", GValue(true)}},
                            layers),
              std::vector<std::string>({"LayerName2=", "LayerName2=Blue", "LayerName2=Green", "LayerName2=Red"}));
}

TEST_F(GOVOptionalContentChecksTest, PropertiesSurviveStorage) {
    GOVCheckOCVisibility source;
    source.SetParameter(GBuffer("LayerName"), GValue(GString("Ink")));
    source.SetParameter(GBuffer("SubString"), GValue(true));
    source.SetParameter(GBuffer("CheckLayersPalette"), GValue(true));
    source.SetParameter(GBuffer("Visible"), GValue(static_cast<int32_t>(1)));  // wrong type: ignored
    source.ApplyParameters();
    govtest::GOVTStoredAction holder;
    source.SaveIdentity(holder.values);
    bool flag = true;
    // flag starts out true, so a key that is absent has to show through the return value of
    // GetBool; the second half of the test then catches a stored false.
    EXPECT_TRUE(holder.values.GetBool(1, flag) && flag);
    EXPECT_TRUE(holder.values.GetBool(2, flag) && flag);
    EXPECT_TRUE(holder.values.GetBool(6, flag) && flag);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckOCVisibility::kIdentity));
    loaded->LoadIdentity(holder.values);
    // The name is looked up as a named value of the loaded check, so loading must restore the
    // named values as well as the stored keys.
    const GValue* name = loaded->FindParameter(GBuffer("LayerName"));
    ASSERT_TRUE(name);
    GString text;
    name->GetValue(text);
    EXPECT_EQ(text, GString("Ink"));
    govdoctest::ExpectPrototype(GOVCheckOCVisibility::kIdentity, "Check layer properties", 0x10000000u);
    govdoctest::ExpectPrototype(GOVCheckOptionalContent::kIdentity, "Check for layers", 0x10000000u);
    govdoctest::ExpectPrototype(GOVCheckPDFXOC::kIdentity, "Check if layer is PDF/X-4 compliant", 0x10000000u);
}
