// The font and text actions that profiles name and this build only
// declares: registered under their identities, cloned and stored with their
// arguments, and failing when they meet a document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GAFlateFilterImp.h"
#include "GException.h"
#include "GOTypeSet.h"
#include "GOVChangeImageCompression.h"
#include "GOVChangeSubstituteFont.h"
#include "GOVCheckFontType.h"
#include "GOVCheckTextPointSize.h"
#include "GOVRegistry.h"
#include "GOVSelectColorRange.h"
#include "GOVSelectType.h"
#include "GOValueDict.h"
#include "GmInterpreterTestSupport.h"

namespace {

// Constructs font, text, image and selection visitors directly, without a profile, and compares
// their identity codes, dumps and settings with fixed values. Copies are made in two ways, through
// Clone and through a value dictionary that a registry-made visitor loads, and both must keep what
// the original was given.
class GmGraphicsDeclaredTest : public gmitest::InterpreterTest {};

TEST_F(GmGraphicsDeclaredTest, IdentitiesFollowTheArguments) {
    const struct {
        int32_t type;
        int32_t identity;
    } types[] = {{1, 1129}, {2, 1132}, {3, 1128}, {4, 1130}, {5, 1131}, {6, 3304}, {7, 3305}, {8, -1}};
    // The codes do not rise with the type (1 gives 1129, 3 gives 1128), so they cannot be computed
    // by an offset. Type 8 has no code and yields -1.
    for (const auto& row : types) EXPECT_EQ(GOVCheckFontType(row.type, 0, 0).GetIdentityCode(), row.identity);
    EXPECT_EQ(GOVCheckTextPointSize(5, 1, -1).GetIdentityCode(), 1121);
    EXPECT_EQ(GOVCheckTextPointSize(5, 3, 2).GetIdentityCode(), 1147);
}

// Names go to the fix in the platform encoding and survive a clone and
// the stored form.
TEST_F(GmGraphicsDeclaredTest, SubstitutionTableSurvivesCloneAndStorage) {
    // The table holds the single byte E9, while the dump prints it as the UTF-8 pair C3 A9. The
    // empty replacement for Times must survive as an entry.
    const GOVChangeSubstituteFont::RemapTable table{{"Caf\xE9", "Arial"}, {"Times", ""}};
    GOVChangeSubstituteFont fix(table);
    fix.SetLevel(3);
    std::unique_ptr<GOVisitorBase> copy(fix.Clone());
    EXPECT_EQ(GmDumpVisitor(*copy),
              "GOVChangeSubstituteFont 1040 (\"Caf\xC3\xA9\" -> \"Arial\", \"Times\" -> \"\") level=3 signoff=0");

    GOValueDict stored = NewValues();
    fix.SaveIdentity(stored);
    // The registry knows only the code 1040, so the table has to come entirely from LoadIdentity.
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(1040));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    EXPECT_EQ(dynamic_cast<GOVChangeSubstituteFont&>(*loaded).GetRemapTable(), table);
}

TEST_F(GmGraphicsDeclaredTest, CompressionFixClonesShareItsFilters) {
    const GAFilter zip(new GAFlateFilterImp(1, 1, 1, 8));
    GOVChangeImageCompression fix(zip, zip, GAFilter(), GAFilter(), 1, 1, 0);
    fix.SetSourceFilters({zip});
    std::unique_ptr<GOVisitorBase> copy(fix.Clone());
    auto& cloned = dynamic_cast<GOVChangeImageCompression&>(*copy);
    // Equal pointers show that the clone refers to the same filter implementation.
    EXPECT_EQ(cloned.GetColorFilter().GetImp(), zip.GetImp());
    ASSERT_EQ(cloned.GetSourceFilters().size(), 1u);
    EXPECT_EQ(GmDumpVisitor(cloned),
              "GOVChangeImageCompression 2092 (Flate(1, 1, 1, 8), Flate(1, 1, 1, 8), none, none, 1, 1, 0) from "
              "[Flate(1, 1, 1, 8)] level=1 signoff=0");
}

TEST_F(GmGraphicsDeclaredTest, SelectionsKeepKindsAndOptions) {
    GOTypeSet kinds(21);
    kinds |= GOTypeSet(17);
    EXPECT_EQ(GmDumpVisitor(GOVSelectType(kinds)), "GOVSelectType 1221 ([17, 21]) level=1 signoff=0");
    GOVSelectColorRange range(0, 0.03, 0, 0.03, 0, 0.03, 1, 513);
    // This flag is set after construction, so Clone has to carry it over separately from the
    // constructor arguments.
    range.SetCheckConvertedValues(true);
    std::unique_ptr<GOVisitorBase> copy(range.Clone());
    EXPECT_TRUE(dynamic_cast<GOVSelectColorRange&>(*copy).GetCheckConvertedValues());
}

}  // namespace
