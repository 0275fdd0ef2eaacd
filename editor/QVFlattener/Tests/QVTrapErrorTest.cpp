// The flattener's errors: levels and message keys of the codes, the error
// list's delivery and failure count, and the codes of engine exceptions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CQVFlattener.h"
#include "QVTrapError.h"
#include "Uni16String.h"

namespace {

// Keeps the low byte of each 16-bit unit, which is enough because the keys compared here are plain
// ASCII.
std::string Narrow(const KvelSys::Core::uni16string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// GetCode answers the level, while the number the error was made from comes back through
// GetTrapCode. The rows check the two separately, also on a clone.
TEST(QVTrapErrorTest, LevelsAndMessages) {
    struct Row {
        uint32_t code;
        int32_t level;
        const char* key;
    };
    const Row rows[] = {
        {20596, 0, "eror/eror/PS BLENDS WERE CONVERTED"},
        {20500, 0, "eror/eror/X TRAPS HAVE BEEN ADDED TO THE FILE"},
        {4112, 2, "eror/eror/USING PDF VERSION 1.4 FOR OUTPUT"},
        {16, 2, "eror/eror/MITER RATIO TOO SMALL"},
        {20608, 2, "eror/eror/TRAPPING CANCELLED"},
        {8451, 3, "eror/eror/COULD NOT CONVERT CHARSTRING TO CHARCODES"},
        {354, 3, "eror/eror/INVALID COLORSPACE"},
        {99, 3, "eror/eror/INTERNAL ERROR IN FILE ACCESS MODULE"},
        {16418, 3, "eror/eror/GENERAL EXCEPTION"},
        {8258, 3, "eror/eror/GENERAL EXCEPTION"},
        // No key: an empty message.
        {7, 3, ""},
        {32, 2, ""},
    };
    for (const Row& row : rows) {
        const QVTrapError error(row.code);
        EXPECT_EQ(error.GetCode(), row.level) << row.code;
        EXPECT_EQ(error.GetTrapCode(), row.code);
        // EXPECT_STREQ tells a null pointer from an empty string, so a code without a key must
        // yield "" and not null.
        EXPECT_STREQ(QVTrapError::KeyOfCode(row.code), row.key);
        // No language table has the keys here: the lookup gives the key.
        EXPECT_EQ(Narrow(error.GetMessage()), row.key) << row.code;
        EXPECT_EQ(Narrow(error.GetMessageText()), row.key);
        // Clone hands over a new object through the base type. The cast shows that the copy is
        // still a QVTrapError, and the ASSERT stops the test before a null is dereferenced.
        std::unique_ptr<KvelSys::Core::Error> copy(error.Clone());
        auto* typed = dynamic_cast<QVTrapError*>(copy.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->GetTrapCode(), row.code);
        EXPECT_EQ(typed->GetCode(), row.level);
    }
    EXPECT_EQ(QVTrapError(1).GetTypeCode(), 0x51544572u);  // "QTEr", Q first
    // Different codes may share one key, so equal messages do not mean equal codes.
    EXPECT_EQ(QVTrapError(16418).GetMessage(), QVTrapError(8258).GetMessage());
}

// The numbers build on each other from step to step: one list collects everything, and the
// expected sizes and counts are running totals.
TEST(QVTrapErrorTest, ErrorListDeliversEachErrorOnceAndCountsFailures) {
    QVTrapper::ErrorList list;
    list.Report(QVTrapError(4112));  // a warning
    EXPECT_EQ(list.GetFailureCount(), 0);
    list.Report(QVTrapError(20516));  // information
    EXPECT_EQ(list.GetFailureCount(), 0);
    list.Report(QVTrapError(354));
    EXPECT_EQ(list.GetFailureCount(), 1);
    // An ASSERT, because the next line reads index 2.
    ASSERT_EQ(list.GetErrors().size(), 3u);
    EXPECT_EQ(dynamic_cast<QVTrapError&>(*list.GetErrors()[2]).GetTrapCode(), 354u);

    // The same error object twice in one delivery, and again later: once.
    auto shared = std::make_shared<QVTrapError>(8210);
    // Holds two kinds of repeat: the same pointer twice, and an error that the list delivered
    // earlier. Only one of the three entries is new, so the size goes from 3 to 4.
    const std::vector<KvelSys::Core::ErrorPtr> batch = {shared, shared, list.GetErrors()[0]};
    list.LogErrors(batch.begin(), batch.end());
    list.LogErrors(batch.begin(), batch.begin() + 1);
    ASSERT_EQ(list.GetErrors().size(), 4u);
    // Errors logged by pointer are kept as that same object, not as a copy.
    EXPECT_EQ(list.GetErrors()[3].get(), shared.get());

    // Inside a collection nothing is delivered until it closes.
    list.BeginCollection();
    list.Report(QVTrapError(8290));
    EXPECT_EQ(list.GetErrors().size(), 4u);
    // The callback ignores its argument; the error held back still reaches the list on closing,
    // which takes the size from 4 to 5.
    list.EndCollection([](const KvelSys::Core::Error&) {});
    EXPECT_EQ(list.GetErrors().size(), 5u);
    EXPECT_EQ(list.GetFailureCount(), 2);

    // Together these two calls raise the count by one, from 2 to 3.
    list.CountFailure();
    list.PageDone(true);
    EXPECT_EQ(list.GetFailureCount(), 3);
}

// Reports once through the flattener's parameters and once through a worker that was given them;
// both must end up in the same list, in order.
TEST(QVTrapErrorTest, ReportGoesToTheRunsLogger) {
    CQVFlattener flattener;
    ReportTrapError(flattener.GetParameters(), 176);
    struct Worker : KvelSys::Parametrized {};
    Worker worker;
    // The worker gets the address of the flattener's own parameters, so the flattener has to
    // outlive it. Declaring the worker later ensures that.
    worker.SetParameters(&flattener.GetParameters());
    ReportTrapError(worker, 8226);
    auto* list = dynamic_cast<QVTrapper::ErrorList*>(
        flattener.GetParameters().Get<FlattenerParameters::ErrorLoggerPtr>(FlattenerParameters::kErrorLogger));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetErrors().size(), 2u);
    EXPECT_EQ(dynamic_cast<QVTrapError&>(*list->GetErrors()[0]).GetTrapCode(), 176u);
    EXPECT_EQ(dynamic_cast<QVTrapError&>(*list->GetErrors()[1]).GetTrapCode(), 8226u);
    // Both errors are listed, but only one of them counts as a failure.
    EXPECT_EQ(list->GetFailureCount(), 1);
    // A worker without parameters has no logger to reach, and the report throws instead of being
    // lost.
    Worker alone;
    EXPECT_THROW(ReportTrapError(alone, 16), std::logic_error);
}

TEST(QVTrapErrorTest, CodesOfEngineExceptions) {
    struct Row {
        int32_t identity;
        uint32_t code;
    };
    // Most rows sit on the edges of ranges: 1111999 still gives 8242 and 1112000 already 8290.
    // Single identities can differ from the range around them, as 1000111 does with 8450 inside
    // the range that gives 8210. Zero and negative identities get 8258.
    const Row rows[] = {
        {2450, 8258},    {2451, 242},     {2452, 8274},    {2459, 8274},    {2460, 8258},
        {1000111, 8450}, {1000112, 8450}, {1000000, 8210}, {1099999, 8210}, {1100000, 8258},
        {1110000, 8242}, {1111999, 8242}, {1112000, 8290}, {1113000, 8306}, {1114000, 8226},
        {1115000, 8322}, {1116000, 8338}, {1117000, 8354}, {1118000, 8370}, {1119000, 8386},
        {1120000, 8338}, {1121000, 8386}, {1122000, 8258}, {1122099, 8258}, {1122100, 8194},
        {1122199, 8194}, {1122200, 8258}, {1200000, 8402}, {1299999, 8402}, {1300000, 8226},
        {1399999, 8226}, {1400000, 8258}, {0, 8258},       {-5, 8258},
    };
    for (const Row& row : rows) EXPECT_EQ(TrapErrorCodeForException(row.identity), row.code) << row.identity;
}
