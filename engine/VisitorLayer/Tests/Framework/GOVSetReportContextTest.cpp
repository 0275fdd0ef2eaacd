// The report-context steps: the configurations made between a set and a
// reset take the context message, those before and after do not; without a
// database neither does anything; the message is stored under key 0.
#include <gtest/gtest.h>

#include <memory>

#include "GOVFamilyTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSetReportContext.h"
#include "GOVisitorTestSupport.h"
#include "GrRecordConfigStore.h"
#include "GrRecordContext.h"

namespace {

class GOVSetReportContextTest : public govfamily::LayerFixture {
protected:
    // The context of the configuration a check makes when it is prepared now.
    static int32_t CheckContext() {
        govtest::GOVTestAction check;
        check.SetLevel(2);
        check.PrepareConfiguration();
        GrRecordConfiguration* configuration = check.GetConfiguration();
        return configuration && configuration->GetContext() ? configuration->GetContext()->GetExtensionID() : -2;
    }
};

}  // namespace

TEST_F(GOVSetReportContextTest, ASetWrapsTheChecksUpToTheReset) {
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVSetReportContext set(4309999);
    GOVResetReportContext reset;
    const int32_t before = CheckContext();
    set.PrepareConfiguration();
    const int32_t first = CheckContext();
    const int32_t second = CheckContext();
    reset.PrepareConfiguration();
    const int32_t after = CheckContext();
    EXPECT_EQ(before, -1);
    EXPECT_EQ(first, 4309999);
    EXPECT_EQ(second, 4309999);
    EXPECT_EQ(after, -1);
    // A reset without a set leaves the database without context.
    reset.PrepareConfiguration();
    EXPECT_EQ(database.GetConfigurationStore().GetExtensionID(), -1);
}

TEST_F(GOVSetReportContextTest, WithoutADatabaseNothingHappens) {
    GOVSetReportContext set(4310260);
    GOVResetReportContext reset;
    EXPECT_NO_THROW(set.PrepareConfiguration());
    EXPECT_NO_THROW(reset.PrepareConfiguration());
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    EXPECT_EQ(database.GetConfigurationStore().GetExtensionID(), -1);
}

TEST_F(GOVSetReportContextTest, IdentityStorageAndCopies) {
    GOVSetReportContext set(4310262);
    GOVResetReportContext reset;
    for (GOVisitorBase* step : std::initializer_list<GOVisitorBase*>{&set, &reset}) {
        EXPECT_EQ(step->GetFamily(), 7);
        EXPECT_FALSE(step->ChangesDocument());
        // No object kind: the walk opens no content.
        EXPECT_FALSE(step->GetProcessingStrategy()->WantsObject(GOTypeSet(GOTypeSet::kAll)));
        GString name, description;
        step->GetName(name);
        step->GetDescription(description);
        EXPECT_TRUE(name == description);
    }
    EXPECT_EQ(set.GetIdentityCode(), 4326);
    EXPECT_EQ(reset.GetIdentityCode(), 4327);
    std::unique_ptr<GOVisitorBase> copy(set.Clone());
    EXPECT_EQ(static_cast<GOVSetReportContext*>(copy.get())->GetContextMessage(), 4310262);

    govtest::GOVTStoredAction stored;
    set.SaveParameters(stored.values);
    int32_t message = 0;
    EXPECT_TRUE(stored.values.GetLong(0, message));
    EXPECT_EQ(message, 4310262);
    GOVSetReportContext loaded(GOVSetReportContext::kPlainContext);
    loaded.LoadParameters(stored.values);
    EXPECT_EQ(loaded.GetContextMessage(), 4310262);
}
