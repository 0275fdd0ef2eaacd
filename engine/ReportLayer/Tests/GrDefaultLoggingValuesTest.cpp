// The named values of a visitor's records: text ids put into the current
// configuration for its message, into a configuration the caller names, and
// numbers attached to a hit; what happens with logging off, without a
// database, and for names the message does not use.
#include <gtest/gtest.h>

#include <stdexcept>

#include "GBuffer.h"
#include "GName.h"
#include "GOVMessageTables.h"
#include "GrDefaultLogging.h"
#include "GrRecordConfiguration.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "GrValueStringID.h"

namespace {

// A visitor's logging part whose run message is "Changed document
// %InfoType% to %RequiredInfo%".
class GrDLValuesLogger : public GrDefaultLogging {
public:
    int32_t GetActionID() const override { return 2048; }
    int32_t GetCategory() const override { return 2; }
    void SetUpMessages() override { SetMessage(4308100); }
};

// Gives -1 for a null value as well as for one of another type, so a failed lookup shows up as a
// mismatch and not as a crash.
int32_t GrDLValuesID(const GrValue* value) {
    const auto* id = dynamic_cast<const GrValueStringID*>(value);
    return id ? id->GetID() : -1;
}

// Logging is on from the start, but the database is not current until a case opens a
// GrReportDatabaseScope. That scope is a local of the case and so ends before the database member
// is destroyed.
class GrDefaultLoggingValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GOVMessageTables::Register();
        // A new part stands at level 1, which records nothing; this raises it to 2.
        logger.EnableLogging(true);
    }
    GrReportDatabase database;
    GrDLValuesLogger logger;
};

}  // namespace

TEST_F(GrDefaultLoggingValuesTest, ARecordValueIsKeptOncePerUsedName) {
    GrReportDatabaseScope scope(&database);
    logger.PrepareConfiguration();
    GrRecordConfiguration* configuration = logger.GetConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_TRUE(logger.SetRecordValue(GBuffer("InfoType"), 4302014));
    // The same name again replaces the pending value, so 4302017 is found below and not 4302014.
    EXPECT_TRUE(logger.SetRecordValue(GBuffer("InfoType"), 4302017));
    EXPECT_EQ(GrDLValuesID(configuration->GetPendingValue(GName("InfoType"))), 4302017);
    // The run message has no %PageBox%, so the value is refused and nothing stays pending.
    EXPECT_FALSE(logger.SetRecordValue(GBuffer("PageBox"), 4308605));
    EXPECT_EQ(configuration->GetPendingValue(GName("PageBox")), nullptr);
}

TEST_F(GrDefaultLoggingValuesTest, NothingIsKeptWithLoggingOffOrWithoutADatabase) {
    // Logging is on here; it is the missing database that makes both calls fail.
    EXPECT_FALSE(logger.SetRecordValue(GBuffer("InfoType"), 4302014));
    EXPECT_FALSE(logger.LogHitWithNumber(GBuffer("InfoType"), 3));
    GrReportDatabaseScope scope(&database);
    logger.PrepareConfiguration();
    GrRecordConfiguration* configuration = logger.GetConfiguration();
    // Switched off only after the configuration exists, so the refusals below are due to the level
    // and not to a missing configuration.
    logger.EnableLogging(false);
    EXPECT_FALSE(logger.SetRecordValue(GBuffer("InfoType"), 4302014));
    // Naming the configuration directly does not get round the level either.
    logger.SetConfigurationValue(configuration, GBuffer("InfoType"), 4302014);
    EXPECT_EQ(configuration->GetPendingValue(GName("InfoType")), nullptr);
    EXPECT_FALSE(logger.LogHitWithNumber(GBuffer("InfoType"), 3));
    EXPECT_TRUE(grtest::Recorded(database, configuration).empty());
}

TEST_F(GrDefaultLoggingValuesTest, AConfigurationValueGoesToTheNamedConfigurationOnly) {
    GrReportDatabaseScope scope(&database);
    logger.PrepareConfiguration();
    GrRecordConfiguration* own = logger.GetConfiguration();
    GrRecordConfiguration* other = logger.CreateConfiguration(2);
    ASSERT_NE(other, nullptr);
    // The second configuration needs a message of its own, since the message decides which value
    // names are accepted.
    logger.SetConfigurationMessage(other, 4310780);
    logger.SetConfigurationValue(other, GBuffer("RequiredPDFAVersionKey"), 4310788);
    // A null configuration is tolerated and must not fall back to the visitor's own one or
    // overwrite the value just set.
    logger.SetConfigurationValue(nullptr, GBuffer("RequiredPDFAVersionKey"), 4310785);
    EXPECT_EQ(GrDLValuesID(other->GetPendingValue(GName("RequiredPDFAVersionKey"))), 4310788);
    EXPECT_EQ(own->GetPendingValue(GName("RequiredPDFAVersionKey")), nullptr);
    // Afterwards the visitor's own configuration is current again.
    EXPECT_EQ(logger.GetConfiguration(), own);
    // RequiredInfo belongs to the run message, so the value is accepted by the visitor's own
    // configuration and must not turn up in the other.
    EXPECT_TRUE(logger.SetRecordValue(GBuffer("RequiredInfo"), 1));
    EXPECT_EQ(other->GetPendingValue(GName("RequiredInfo")), nullptr);
}

TEST_F(GrDefaultLoggingValuesTest, ANumberBelongsToItsHit) {
    GrReportDatabaseScope scope(&database);
    logger.PrepareConfiguration();
    GrRecordConfiguration* configuration = logger.GetConfiguration();
    // False tells that the number was dropped, not the hit: the message does not use
    // "Occurrences", yet one "Instances" value is recorded.
    EXPECT_FALSE(logger.LogHitWithNumber(GBuffer("Occurrences"), 5));
    std::vector<grtest::RecordedValue> recorded = grtest::Recorded(database, configuration);
    // Stops the case here if the count is wrong, because the next line indexes the vector.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].name, "Instances");
    // The number of a name the message uses is kept with the hit.
    EXPECT_TRUE(logger.LogHitWithNumber(GBuffer("InfoType"), 5));
    recorded = grtest::Recorded(database, configuration);
    // Two hits give two "Instances" values, and only the second hit adds its number, which makes
    // three.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].name, "Instances");
    EXPECT_EQ(recorded[1].name, "Instances");
    EXPECT_EQ(recorded[2].name, "InfoType");
    const auto* number = dynamic_cast<const GrValueNumber*>(recorded[2].value);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), 5);
}

// Names are judged by the message of the configuration they go to: InfoType is part of the run
// message but is dropped for a configuration with message 4310780.
TEST_F(GrDefaultLoggingValuesTest, ANameTheNamedConfigurationLacksIsDropped) {
    GrReportDatabaseScope scope(&database);
    logger.PrepareConfiguration();
    GrRecordConfiguration* own = logger.GetConfiguration();
    GrRecordConfiguration* other = logger.CreateConfiguration(2);
    logger.SetConfigurationMessage(other, 4310780);
    logger.SetConfigurationValue(other, GBuffer("InfoType"), 1);
    EXPECT_EQ(other->GetPendingValue(GName("InfoType")), nullptr);
    // The visitor's own configuration has to be current again even when the value was dropped.
    EXPECT_EQ(logger.GetConfiguration(), own);
}
