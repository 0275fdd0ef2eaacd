/*
 * Sets the engine's measurement unit from the editor's unit numbers and checks the unit name, the
 * current unit and the change signal after each call. The fixture puts an in-memory module in
 * place of the user preferences for the length of a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineUnits.h"
#include "GEmptyMessage.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUnits.h"

namespace {

// Connects on construction, so it has to exist before the first unit is set or the count falls
// behind.
class UnitSignals : public GReceiver<GEmptyMessage> {
public:
    UnitSignals() { Connect(GUnits::kUnitChangedSignal); }
    void Receive(int32_t, const GEmptyMessage&) override { ++calls; }
    int32_t calls = 0;
};

// The user's preferences in memory: nothing reaches a preferences file.
class EngineUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GPrefModule::Unregister(GPrefModule::kUserModule);
        GPrefModule::Register(GPrefModule::kUserModule, new GPrefMemoryModule, true);
    }
    void TearDown() override { GPrefModule::Unregister(GPrefModule::kUserModule); }
};

TEST_F(EngineUnitsTest, EditorUnitsBecomeTheEnginesFive) {
    struct Case {
        int32_t editor;
        const char* engine;
    };
    // Several editor units share one engine unit, as 2 and 3 do with cm. Numbers outside 1 to 9
    // fall back to pt.
    const Case cases[] = {{1, "mm"}, {2, "cm"}, {3, "cm"}, {4, "in"}, {5, "pt"}, {6, "pt"},
                          {7, "pt"}, {8, "pi"}, {9, "pt"}, {0, "pt"}, {10, "pt"}, {-1, "pt"}};
    UnitSignals signals;
    int32_t sent = 0;
    for (const Case& c : cases) {
        KvelDoc::SetEngineMeasurementUnit(c.editor);
        // Each call signals once, even when the unit stays the same: going from 2 to 3 keeps cm,
        // yet the count rises from 2 to 3.
        EXPECT_EQ(++sent, signals.calls) << c.editor;
        EXPECT_TRUE(GUnits::CurrentName() == GString(c.engine)) << c.editor;
        EXPECT_EQ(GUnits::Current(), KvelDoc::EngineUnitFor(c.editor)) << c.editor;
    }
}

}  // namespace
