// The colour actions that the builders make: registered under their
// identities, and their rule tables, entries and name lists kept apart from
// the caller's and carried through clones and storage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GOVChangeColorRemap.h"
#include "GOVCheckNumSeparations.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GmInterpreterTestSupport.h"

namespace {

class GmColorDeclaredTest : public gmitest::InterpreterTest {};

TEST_F(GmColorDeclaredTest, TheInkCoveragePrototypeIsTheRealCheck) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(4731));
    ASSERT_TRUE(made);
    EXPECT_FALSE(dynamic_cast<const GOVDeclaredVisitor*>(made.get()));
    EXPECT_EQ(made->GetFamily(), GOVisitorBase::kFamilyCheck);
    EXPECT_EQ(GmDumpVisitor(*made), "GOVCheckInkCoverage 4731 (300, 6, 0, 1) highlight=2 level=1 signoff=0");
}

TEST_F(GmColorDeclaredTest, TheRemapFixCopiesItsRules) {
    GOVColorRemapData* rule = new GOVColorRemapData();
    GTable<GOVColorRemapData*> rules;
    rules.Append(rule);
    GOVChangeColorRemap fix(rules, 2);
    rule->SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    delete rule;
    std::unique_ptr<GOVisitorBase> copy(fix.Clone());
    const std::string dump =
        "GOVChangeColorRemap 2069 (2) rules: [1 source=1000 space=2 range=3001 rangeICC=1 target=2000 targetSpace=3 "
        "color=none none=1 all=1 process=1] level=1 signoff=0";
    EXPECT_EQ(GmDumpVisitor(fix), dump);
    EXPECT_EQ(GmDumpVisitor(*copy), dump);
}

TEST_F(GmColorDeclaredTest, SeparationNamesSurviveStorage) {
    // An empty name would end the stored list, so it is not stored.
    GOVCheckNumSeparations check(3, 2, 1, 0, 1, 1, {GString("Gold"), GString(""), GString("Silver")});
    GOValueDict stored = NewValues();
    check.SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(3159));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    EXPECT_EQ(GmDumpVisitor(*loaded),
              "GOVCheckNumSeparations 3159 (3, 2, 1, 0, 1, 1) names=[\"Gold\", \"Silver\"] level=1 signoff=0");
}

}  // namespace
