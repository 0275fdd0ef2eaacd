// The ink-coverage check's arguments through clones and storage; the
// report-context actions around a stretch of a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GException.h"
#include "GODocument.h"
#include "GOVCheckModernCompression.h"
#include "GOVCheckInkCoverage.h"
#include "GOVDeclaredVisitor.h"
#include "GOVRegistry.h"
#include "GOVSetReportContext.h"
#include "GOVisitorBase.h"
#include "GOValueDict.h"
#include "GUTF8Encoding.h"
#include "GmInterpreterTestSupport.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"

namespace {

// Exercises visitors whose arguments are declared with them, comparing them as one-line
// GmDumpVisitor texts. An ink-coverage check has to keep its state through Clone and through
// SaveIdentity followed by LoadIdentity. The two report-context actions work on shared state, the
// extension ID in the current database's configuration store, so the order of the
// PrepareConfiguration calls decides which ID a configuration's context carries.
class GmDeclaredVisitorTest : public gmitest::InterpreterTest {};

// Level and sign-off are set after construction, so a copy made from the four constructor
// arguments alone would fail the comparison.
TEST_F(GmDeclaredVisitorTest, ArgumentsLevelAndSignOffSurviveCloneAndStorage) {
    GOVCheckInkCoverage check(320, 6, 12.5, 4);
    check.SetLevel(3);
    check.SetAllowSignOff(true);
    std::unique_ptr<GOVisitorBase> copy(check.Clone());
    EXPECT_EQ(GmDumpVisitor(*copy), "GOVCheckInkCoverage 4731 (320, 6, 12.5, 4) highlight=2 level=3 signoff=1");

    GOValueDict stored = NewValues();
    check.SaveIdentity(stored);
    // The registry makes the object from the identity number alone; the four arguments, the level
    // and the sign-off flag must then come from LoadIdentity.
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(4731));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    EXPECT_EQ(GmDumpVisitor(*loaded), "GOVCheckInkCoverage 4731 (320, 6, 12.5, 4) highlight=2 level=3 signoff=1");
}

TEST_F(GmDeclaredVisitorTest, ReportContextsWrapTheConfigurationsMadeBetweenThem) {
    GrReportDatabase database;
    // PrepareConfiguration takes no database argument, so the actions reach this one through the
    // scope. The database is declared first and therefore outlives the scope that points to it.
    GrReportDatabaseScope current(&database);
    GOVSetReportContext set(4310260);
    GOVResetReportContext reset;
    EXPECT_EQ(set.GetFamily(), GOVisitorBase::kFamilyControl);
    EXPECT_EQ(database.GetConfigurationStore().GetExtensionID(), -1);
    set.PrepareConfiguration();
    EXPECT_EQ(database.GetConfigurationStore().GetExtensionID(), 4310260);

    GOVCheckModernCompression inside(0);
    inside.SetLevel(2);
    inside.PrepareConfiguration();
    GrRecordConfiguration* wrapped = inside.GetConfiguration();
    // The reset runs before the wrapped configuration is examined: its context must still hold
    // 4310260 although the store is back at -1.
    reset.PrepareConfiguration();
    EXPECT_EQ(database.GetConfigurationStore().GetExtensionID(), -1);
    GOVCheckModernCompression after(1);
    after.SetLevel(2);
    after.PrepareConfiguration();
    GrRecordConfiguration* plain = after.GetConfiguration();
    ASSERT_TRUE(wrapped && wrapped->GetContext());
    EXPECT_EQ(wrapped->GetContext()->GetExtensionID(), 4310260);
    ASSERT_TRUE(plain && plain->GetContext());
    EXPECT_EQ(plain->GetContext()->GetExtensionID(), -1);

    // Stored under key 0; the registered prototype carries "%Context%".
    GOValueDict stored = NewValues();
    set.SaveIdentity(stored);
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(4326));
    ASSERT_TRUE(loaded);
    // The prototype's 4309880 differs from the stored message, so reading 4310260 after
    // LoadIdentity proves that the stored value replaced it.
    EXPECT_EQ(GmDumpVisitor(*loaded), "GOVSetReportContext 4326 (4309880) level=1 signoff=0");
    loaded->LoadIdentity(stored);
    EXPECT_EQ(static_cast<GOVSetReportContext&>(*loaded).GetContextMessage(), 4310260);
    std::unique_ptr<GOVisitorBase> resetMade(GOVRegistry::Create(4327));
    ASSERT_TRUE(resetMade);
    GString name;
    resetMade->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Reset report context");
    set.GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Set report context");
}

// Without a current database the context actions change nothing.
TEST_F(GmDeclaredVisitorTest, ContextActionsWithoutADatabase) {
    GOVSetReportContext set(4310260);
    EXPECT_NO_THROW(set.PrepareConfiguration());
    GOVResetReportContext reset;
    EXPECT_NO_THROW(reset.PrepareConfiguration());
}

}  // namespace
