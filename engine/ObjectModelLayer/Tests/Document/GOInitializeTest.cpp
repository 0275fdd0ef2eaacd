// The document model's counted start and stop: what the first start makes
// and registers, nesting, a stop without a start, and starts whose lower
// layers fail.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBaseInitialize.h"
#include "GFInitialize.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOGraphicsState.h"
#include "GOInitialize.h"
#include "GOLineState.h"
#include "GOObjectFactory.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

std::string GOInitTestText(int32_t id) {
    GString text;
    if (!GStringTable::GetString(id, text)) return "<none>";
    return text.ToStdString(GUTF8Encoding::Instance());
}

// Stands for a lower layer that reports failure by its return value. The hook below stands for one
// that throws.
bool GOInitTestFailingStart() { return false; }
void GOInitTestThrowingHook() { throw std::runtime_error("merge strategy"); }

}  // namespace

class GOInitializeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start count is shared by the process, and the tests check exact counts, so a start
        // left open by an earlier test would spoil them.
        ASSERT_EQ(GOInitializeCount(), 0);
        // The base layer may already be started by someone else, so tests compare with this value
        // and not with zero.
        fBaseCount = GBaseInitializeCount();
        RegisterFileLayer();
    }
    // Undoes however many starts a test left open, so tests may end while started. The checks at
    // the end then prove that the stops gave back every start of the layers below.
    void TearDown() override {
        while (GOInitializeCount() > 0) GOTerminate();
        // Default hooks take out the failing or throwing ones that a test may have installed.
        SetObjectLayerHooks(GAObjectLayerHooks());
        EXPECT_EQ(GBaseInitializeCount(), fBaseCount);
        EXPECT_EQ(GFInitializeCount(), 0);
    }
    int32_t fBaseCount = 0;
};

TEST_F(GOInitializeTest, TheFirstStartRegistersTheModelsTexts) {
    ASSERT_TRUE(GOInitialize());
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {
        {1100100, "Unterminated string"},
        {1110000, "Critical parser failure: Wrong number of operands"},
        {1122401, "Invalid DPart metadata key name ( not a valid XML NMTOKEN )"},
        {1130000, "Text"},
        {1130009, "Strike out"},
        {1130012, "Pop-up"},
        {1130019, "Custom"},
        {1130025, "3D"},
        {1130026, "Redaction"},
        {1130028, "Projection"},
        {1130500, "Separation: %1 (Registration color)"},
        {1130513, "Separation (Non-printing)"},
        {1130524, "DeviceN (Non-printing)"},
        {1130534, "NChannel (Non-printing)"},
        {1130542, "AND"},
        {1130550, ""},
        {1130558, "ICC based"},
        {1130563, "NChannel"},
        {1130600, "could not find signature with name \"%1\""},
    };
    for (const auto& c : cases) EXPECT_EQ(GOInitTestText(c.id), c.text) << c.id;
    // The colour texts and the 29 annotation names.
    EXPECT_EQ(kGOStartupStringCount, 65);
    // These ids fall in gaps between the registered groups: 1130564 follows the last DeviceN kind
    // at 1130563, and 1130599 comes just before the signature text at 1130600.
    for (int32_t id : {1130504, 1130564, 1130599}) EXPECT_EQ(GOInitTestText(id), "<none>") << id;
}

TEST_F(GOInitializeTest, StartsAndStopsNest) {
    ASSERT_TRUE(GOInitialize());
    // The pointers to the factory and the scratch document are kept to show that a nested start
    // makes no second ones.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    GODocument* scratch = GODocument::GetScratchDocument();
    ASSERT_NE(scratch, nullptr);
    EXPECT_TRUE(scratch->GetGADoc().IsValid());
    EXPECT_EQ(scratch->GetPageCount(), 0);
    // The test opens no document itself, so the one entry on the stack comes from the start.
    EXPECT_EQ(GOContext::DocumentStack().Count(), 1);
    EXPECT_EQ(GFInitializeCount(), 1);
    const int32_t baseAfterOne = GBaseInitializeCount();

    ASSERT_TRUE(GOInitialize());
    EXPECT_EQ(GOInitializeCount(), 2);
    EXPECT_EQ(GOObjectFactory::GetInstance(), factory);
    EXPECT_EQ(GODocument::GetScratchDocument(), scratch);
    EXPECT_EQ(GOContext::DocumentStack().Count(), 1);
    // A nested start also starts the base layer again, although it builds nothing new. The inner
    // stop must give exactly that back, which the comparison with baseAfterOne checks below.
    EXPECT_GT(GBaseInitializeCount(), baseAfterOne);

    // The inner stop only lowers the count from 2 to 1. Factory and texts must survive, since the
    // outer start still relies on them.
    GOTerminate();
    EXPECT_EQ(GOInitializeCount(), 1);
    EXPECT_EQ(GOObjectFactory::GetInstance(), factory);
    EXPECT_EQ(GBaseInitializeCount(), baseAfterOne);
    EXPECT_EQ(GOInitTestText(1130600), "could not find signature with name \"%1\"");

    // The last stop takes the count to 0 and removes what the first start made. From here on
    // factory and scratch are stale and must not be used.
    GOTerminate();
    EXPECT_EQ(GOInitializeCount(), 0);
    EXPECT_EQ(GOObjectFactory::GetInstance(), nullptr);
    EXPECT_EQ(GODocument::GetScratchDocument(), nullptr);
    EXPECT_EQ(GOContext::DocumentStack().Count(), 0);
    EXPECT_EQ(GBaseInitializeCount(), fBaseCount);

    // A later start builds everything again.
    ASSERT_TRUE(GOInitialize());
    // Compared with null and not with the old pointer, because a new factory may get the same
    // address as the deleted one.
    EXPECT_NE(GOObjectFactory::GetInstance(), nullptr);
    EXPECT_EQ(GOContext::DocumentStack().Count(), 1);
}

TEST_F(GOInitializeTest, TheStartFillsTheCalculatorsOperators) {
    ASSERT_TRUE(GOInitialize());
    // The function works on a stack that starts with its input. For 0.25, "2 mul" gives 0.5 and
    // "0.25 add" gives 0.75. Without the operators filled in by the start, "mul" and "add" would
    // mean nothing.
    GOFunction* function = GOObjectFactory::GetInstance()->CreateCalculatorFunction(
        GODocument::GetScratchDocument()->GetGADoc(), 1, 1, GString("{ 2 mul 0.25 add }"));
    ASSERT_NE(function, nullptr);
    GTable<double> in;
    in.Append(0.25);
    GTable<double> out;
    function->Evaluate(in, out);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_DOUBLE_EQ(out[0], 0.75);
}

TEST_F(GOInitializeTest, AStopWithoutAStartChangesNothing) {
    // With the count at 0 a stop must return without lowering it. At -1 the next start would bring
    // it only to 0, and it would not count as the first one.
    GOTerminate();
    EXPECT_EQ(GOInitializeCount(), 0);
    EXPECT_EQ(GBaseInitializeCount(), fBaseCount);

    ASSERT_TRUE(GOInitialize());
    GOTerminate();
    // One stop too many after a real start and stop. The following start must again reach a count
    // of 1 and build the factory.
    GOTerminate();
    EXPECT_EQ(GOInitializeCount(), 0);
    EXPECT_EQ(GBaseInitializeCount(), fBaseCount);
    ASSERT_TRUE(GOInitialize());
    EXPECT_EQ(GOInitializeCount(), 1);
    EXPECT_NE(GOObjectFactory::GetInstance(), nullptr);
}

TEST_F(GOInitializeTest, AStartWhoseLowerLayerFailsCountsNothing) {
    GAObjectLayerHooks hooks;
    // Only this hook is set, so the start fails in the file layer, below the model.
    hooks.startFileLayer = GOInitTestFailingStart;
    SetObjectLayerHooks(hooks);
    EXPECT_FALSE(GOInitialize());
    EXPECT_EQ(GOInitializeCount(), 0);
    EXPECT_EQ(GOObjectFactory::GetInstance(), nullptr);
    // The base layer had been started by the time the failure showed, so the failed start has to
    // stop it again.
    EXPECT_EQ(GBaseInitializeCount(), fBaseCount);

    // An object layer whose first start throws: the exception passes, and
    // nothing stays started.
    hooks = GAObjectLayerHooks();
    // Set on fresh hooks, because the failing file layer start from above would otherwise end the
    // start before this hook is reached.
    hooks.installMergeStrategy = GOInitTestThrowingHook;
    SetObjectLayerHooks(hooks);
    EXPECT_THROW(GOInitialize(), std::runtime_error);
    EXPECT_EQ(GOInitializeCount(), 0);
    EXPECT_EQ(GOObjectFactory::GetInstance(), nullptr);
    EXPECT_EQ(GBaseInitializeCount(), fBaseCount);

    // Puts the working file layer hooks back in place of the throwing one. The start that follows
    // must succeed as if the failed ones had never happened.
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    EXPECT_NE(GOObjectFactory::GetInstance(), nullptr);
}

TEST_F(GOInitializeTest, TheDefaultGraphicsStateLivesFromTheFirstStartToTheLastStop) {
    // A default made on first use before the start has no colour space.
    GOGraphicsState::DeleteDefault();
    // Reading the default creates it, here without a factory to supply a colour space. The start
    // has to replace this default, or the gray spaces checked below would be missing.
    EXPECT_EQ(GOGraphicsState::GetDefault().GetFillColor().GetColorSpace(), nullptr);

    ASSERT_TRUE(GOInitialize());
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    // Made by the start, after the factory: black in the factory's gray.
    EXPECT_EQ(GOGraphicsState::GetDefault().GetStrokeColor().GetColorSpace(), factory->GetDeviceGraySpace());
    EXPECT_EQ(GOGraphicsState::GetDefault().GetFillColor().GetColorSpace(), factory->GetDeviceGraySpace());

    // A copy shares the default's sub-states: their counts show whether the
    // default still holds them.
    GOGraphicsState held(GOGraphicsState::GetDefault());
    GOLineState* line = held.GetLineState();
    // One reference belongs to the default state and one to held.
    EXPECT_EQ(line->GetRefCount(), 2);

    ASSERT_TRUE(GOInitialize());
    GOTerminate();
    // A nested start and stop must not remake the default: a new one would have let go of this
    // line state and left the count at 1.
    EXPECT_EQ(line->GetRefCount(), 2);
    EXPECT_EQ(GOGraphicsState::GetDefault().GetLineState(), line);

    GOTerminate();
    ASSERT_EQ(GOInitializeCount(), 0);
    // The last stop deletes the default, so its reference goes and only the one in held is left.
    // That remaining reference is also what keeps line valid here.
    EXPECT_EQ(line->GetRefCount(), 1);
    // What the copy holds outlives the factory.
    EXPECT_NE(held.GetFillColor().GetColorSpace(), nullptr);
    EXPECT_EQ(held.GetLineWidth(), 1.0);
}
