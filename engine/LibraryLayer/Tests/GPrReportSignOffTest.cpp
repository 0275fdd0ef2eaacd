// Signing off errors of a checked document, one object or the whole item,
// and withdrawing the sign-off: the report counted afresh, the certified
// status and summary computed, and every refusal leaving the context as it
// was.
#include "GPrReportSignOff.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GDCException.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPrReportStatsGenerator.h"
#include "GPrReportV2Query.h"
#include "GStringTable.h"
#include "GrReportItem.h"
#include "ReportQueryTestSupport.h"

namespace {

using rqtest::CodeOf;

class GPrReportSignOffTest : public rqtest::ReportQueryTest {
protected:
    // Page 0 has two rectangles, page 1 one; the error check may be signed
    // off, the warning check and the second error check may not.
    void Check(bool warnings, bool lockedErrors = false) {
        GODocument* document = MakeDocument({"0 0 10 10 re f 20 20 5 5 re f", "1 1 9 9 re f"});
        std::vector<GOVisitorBase*> checks{new rqtest::PathCheck(3, rqtest::kErrorMessage, true)};
        if (warnings) checks.push_back(new rqtest::PathCheck(2, rqtest::kWarningMessage, false));
        if (lockedErrors) checks.push_back(new rqtest::PathCheck(3, 4310720, false));
        RunChecks(fStore, document, checks);
    }
    // "errors/warnings/sign-offs" and the objects of each error.
    static std::string Counts(GPrReportStatsGenerator& generator) {
        std::string text = std::to_string(generator.GetItemCount(0)) + "/" + std::to_string(generator.GetItemCount(1)) +
                           "/" + std::to_string(generator.GetItemCount(3));
        for (int32_t i = 0; GrReportItem* item = generator.GetItem(0, i); ++i)
            text += " e" + std::to_string(item->GetEntryCount());
        for (int32_t i = 0; GrReportItem* item = generator.GetItem(3, i); ++i)
            text += " s" + std::to_string(item->GetEntryCount());
        return text;
    }

    GrRDBHolder fStore;
};

}  // namespace

// The whole error signed off: no error is left, a sign-off item holds its
// objects with the reason and the error's text, the status is 5; the
// withdrawal brings the error back with status 3.
TEST_F(GPrReportSignOffTest, SigningOffTheLastErrorAndUndoingIt) {
    Check(false);
    GPrReportSignOff signOff(&fStore, fDocument.get());
    EXPECT_EQ(Counts(signOff.GetGenerator()), "1/0/0 e3");
    EXPECT_EQ(signOff.GetLastStatus(), 0);
    EXPECT_TRUE(signOff.SignOffItem(0, GString("accepted")));
    EXPECT_EQ(Counts(signOff.GetGenerator()), "0/0/1 s3");
    EXPECT_EQ(signOff.GetLastStatus(), 5);
    EXPECT_NE(libtest::Text(signOff.GetLastSummary()).find("No errors or warnings"), std::string::npos)
        << libtest::Text(signOff.GetLastSummary());
    EXPECT_NE(fStore.GetCurrent(false), fStore.GetMain(false)) << "recorded in the sign-off database";

    {
        GPrReportV2Query query(&fStore, fDocument.get());
        GPrErrorWarningFixInfoSummary summary;
        EXPECT_EQ(CodeOf([&] { query.GetError(0, summary); }), 3404);
        EXPECT_EQ(query.GetSignOffCount(), 1);
        query.GetSignOff(0, summary);
        EXPECT_EQ(summary.GetCategory(), 3);
        EXPECT_EQ(summary.GetMessageId(), 4310400);
        EXPECT_EQ(libtest::Text(summary.GetMessage()).rfind(libtest::Text(GStringTable::GetString(rqtest::kErrorMessage)), 0),
                  0u)
            << libtest::Text(summary.GetMessage());
        EXPECT_EQ(libtest::Text(summary.GetSignOffReason()), "accepted");
        EXPECT_EQ(summary.GetObjectCount(), 3);
    }

    EXPECT_TRUE(signOff.UnSignOffItem(0));
    EXPECT_EQ(Counts(signOff.GetGenerator()), "1/0/0 e3");
    EXPECT_EQ(signOff.GetLastStatus(), 3);
}

// One object signed off leaves the others in the error; with a warning
// left, signing off the rest gives 4.
TEST_F(GPrReportSignOffTest, OneObjectAndAWarningLeft) {
    Check(true);
    GPrReportSignOff signOff(&fStore, fDocument.get());
    EXPECT_EQ(Counts(signOff.GetGenerator()), "1/1/0 e3");
    EXPECT_TRUE(signOff.SignOffObject(0, 1, GString("one")));
    EXPECT_EQ(Counts(signOff.GetGenerator()), "1/1/1 e2 s1");
    EXPECT_EQ(signOff.GetLastStatus(), 3);
    EXPECT_TRUE(signOff.SignOffItem(0, GString("rest")));
    EXPECT_EQ(signOff.GetGenerator().GetItemCount(0), 0);
    EXPECT_EQ(signOff.GetLastStatus(), 4);
    // Withdrawing one object of a sign-off brings that object back.
    ASSERT_GE(signOff.GetGenerator().GetItemCount(3), 1);
    EXPECT_TRUE(signOff.UnSignOffObject(0, 0));
    EXPECT_EQ(signOff.GetGenerator().GetItemCount(0), 1);
    EXPECT_EQ(signOff.GetGenerator().GetItem(0, 0)->GetEntryCount(), 1);
    EXPECT_EQ(signOff.GetLastStatus(), 3);
}

// Refusals: the item that may not be signed off, indices beyond the items
// and objects; after each the context still signs off.
TEST_F(GPrReportSignOffTest, RefusalsLeaveTheContextUsable) {
    Check(false, true);
    GPrReportSignOff signOff(&fStore, fDocument.get());
    ASSERT_EQ(signOff.GetGenerator().GetItemCount(0), 2);
    int32_t locked = -1, open = -1;
    for (int32_t i = 0; i < 2; ++i)
        (signOff.GetGenerator().GetItem(0, i)->GetAllowSignOff() ? open : locked) = i;
    ASSERT_GE(locked, 0);
    ASSERT_GE(open, 0);
    struct Refusal {
        std::function<void()> call;
        int32_t code;
    };
    const std::vector<Refusal> refusals = {
        {[&] { signOff.SignOffItem(locked, GString("no")); }, 3414},
        {[&] { signOff.SignOffObject(locked, 0, GString("no")); }, 3414},
        {[&] { signOff.SignOffItem(2, GString("no")); }, 3404},
        {[&] { signOff.SignOffObject(open, 3, GString("no")); }, 3410},
        {[&] { signOff.SignOffObject(open, -1, GString("no")); }, 3410},
        {[&] { signOff.UnSignOffItem(0); }, 3412},
        {[&] { signOff.UnSignOffObject(0, 0); }, 3412},
    };
    for (size_t i = 0; i < refusals.size(); ++i) {
        EXPECT_EQ(CodeOf(refusals[i].call), refusals[i].code) << i;
        EXPECT_EQ(Counts(signOff.GetGenerator()), "2/0/0 e3 e3") << i;
    }
    EXPECT_EQ(signOff.GetLastStatus(), 0);
    EXPECT_TRUE(signOff.SignOffItem(open, GString("yes")));
    EXPECT_EQ(Counts(signOff.GetGenerator()), "1/0/1 e3 s3");
    EXPECT_EQ(CodeOf([&] { signOff.UnSignOffObject(0, 3); }), 3410);
    EXPECT_EQ(signOff.GetLastStatus(), 3);
}
