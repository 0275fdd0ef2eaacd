// The reporting settings of a visitor: levels, sign-off and the level-1 rule.
#include <gtest/gtest.h>

#include "GrDefaultLogging.h"

namespace {

// Supplies the two identifying numbers and otherwise leaves the base's behaviour as it is; no case
// below checks them.
class GrDLTestLogger : public GrDefaultLogging {
public:
    int32_t GetActionID() const override { return 7; }
    int32_t GetCategory() const override { return 3; }
};

}  // namespace

TEST(GrDefaultLoggingTest, ANewPartRecordsNothing) {
    GrDLTestLogger logger;
    EXPECT_EQ(logger.GetLevel(), 1);
    EXPECT_EQ(logger.GetFailureLevel(), 2);
    EXPECT_FALSE(logger.GetAllowSignOff());
    EXPECT_FALSE(logger.LogsSelectedObjectsOnly());
    EXPECT_FALSE(logger.UsesFallbackIdentifiers());
    // Without a report database there is nothing to prepare.
    logger.PrepareConfiguration();
    logger.FinishLogging();
    EXPECT_EQ(logger.GetLevel(), 1);
}

// Switching on raises just level 1, to 2; levels 0, 2 and 3 stay. Switching off gives 1, even from
// 3.
TEST(GrDefaultLoggingTest, EnablingKeepsALevelAboveIgnoreAndClearsTheSignOff) {
    const struct {
        int32_t level;
        bool on;
        int32_t expected;
    } cases[] = {{1, true, 2}, {2, true, 2}, {3, true, 3}, {0, true, 0}, {1, false, 1}, {3, false, 1}};
    for (const auto& c : cases) {
        GrDLTestLogger logger;
        EXPECT_EQ(logger.SetLevel(c.level), c.level);
        // Set beforehand, so that the check below sees EnableLogging clear it in both directions.
        logger.SetAllowSignOff(true);
        logger.EnableLogging(c.on);
        EXPECT_EQ(logger.GetLevel(), c.expected) << c.level << " " << c.on;
        EXPECT_FALSE(logger.GetAllowSignOff()) << c.level << " " << c.on;
    }
}

// The three values differ from those of a new part (1, 2 and false), so a setting the copy missed
// would show.
TEST(GrDefaultLoggingTest, ACopyTakesEverySetting) {
    GrDLTestLogger logger;
    logger.SetLevel(3);
    logger.SetFailureLevel(4);
    logger.SetAllowSignOff(true);
    GrDLTestLogger copy(logger);
    EXPECT_EQ(copy.GetLevel(), 3);
    EXPECT_EQ(copy.GetFailureLevel(), 4);
    EXPECT_TRUE(copy.GetAllowSignOff());
}
