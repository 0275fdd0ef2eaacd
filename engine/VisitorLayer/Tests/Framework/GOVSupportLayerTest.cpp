// The support layer's counted start and stop over the object model's, and
// the rendering tools' over the support layer's, which install the
// engine's colour conversions as the tools' colour services.
#include <gtest/gtest.h>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "GOVSupportLayer.h"
#include "GBuffer.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GprColorConversion.h"
#include "GprLayer.h"
#include "GprSimpleException.h"
#include "GOVOutputIntentCache.h"
#include "ICCProfileInfoCache.h"

// Counts are compared with the value read at the start, since the object model may already be in
// use elsewhere in the process.
TEST(GOVSupportLayerTest, StartsAndStopsAreCountedWithTheModelBelow) {
    RegisterFileLayer();
    const int32_t model = GOInitializeCount();
    const bool running = GOVSupportLayerCount() > 0;
    EXPECT_TRUE(GOVSupportLayerStart());
    GOVOutputIntentCache* intents = GOVOutputIntentCache::GetInstance();
    GOPDFXSupport::ICCProfileInfoCache* profiles = GOPDFXSupport::ICCProfileInfoCache::GetInstance();
    EXPECT_NE(intents, nullptr);
    EXPECT_NE(profiles, nullptr);
    // Only the first start builds the caches.
    EXPECT_TRUE(GOVSupportLayerStart());
    EXPECT_EQ(GOVOutputIntentCache::GetInstance(), intents);
    EXPECT_EQ(GOPDFXSupport::ICCProfileInfoCache::GetInstance(), profiles);
    EXPECT_EQ(GOVSupportLayerCount(), 2);
    // Unlike the caches, the model is counted on every support start: two starts add two, and each
    // stop gives one back (model + 2, model + 1, model).
    EXPECT_EQ(GOInitializeCount(), model + 2);
    GOVSupportLayerStop();
    EXPECT_EQ(GOInitializeCount(), model + 1);
    // One start is still open, so the profile cache must outlive the first stop.
    EXPECT_NE(GOPDFXSupport::ICCProfileInfoCache::GetInstance(), nullptr);
    GOVSupportLayerStop();
    EXPECT_EQ(GOVSupportLayerCount(), 0);
    EXPECT_EQ(GOInitializeCount(), model);
    if (!running) {
        EXPECT_EQ(GOVOutputIntentCache::GetInstance(), nullptr);
        EXPECT_EQ(GOPDFXSupport::ICCProfileInfoCache::GetInstance(), nullptr);
    }
    // A stop without a start changes nothing below.
    GOVSupportLayerStop();
    // An unmatched stop must not pass through, or it would take away a model count that belongs to
    // another user.
    EXPECT_EQ(GOInitializeCount(), model);
    // Default-constructed hooks replace the ones held now, so that a later test does not inherit
    // them.
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// Here the count below moves only on the first start and the last stop: two tool starts add one
// support start, not two.
TEST(GOVSupportLayerTest, TheRenderingToolsStartTheSupportLayerOnce) {
    RegisterFileLayer();
    const int32_t support = GOVSupportLayerCount();
    EXPECT_TRUE(GprLayerStart());
    EXPECT_TRUE(GprLayerStart());
    EXPECT_EQ(GprLayerCount(), 2);
    EXPECT_EQ(GOVSupportLayerCount(), support + 1);
    // The engine's colour conversions serve the tools while they run.
    EXPECT_NE(GprInstalledColorServices(), nullptr);
    GprLayerStop();
    // The inner stop leaves one tool start open, so both the support layer and the colour services
    // have to stay.
    EXPECT_EQ(GOVSupportLayerCount(), support + 1);
    EXPECT_NE(GprInstalledColorServices(), nullptr);
    GprLayerStop();
    EXPECT_EQ(GprLayerCount(), 0);
    EXPECT_EQ(GprInstalledColorServices(), nullptr);
    EXPECT_EQ(GOVSupportLayerCount(), support);
    GprLayerStop();
    EXPECT_EQ(GOVSupportLayerCount(), support);
    SetObjectLayerHooks(GAObjectLayerHooks());
}

// Initialize and Terminate work on the same count as GprLayerStart and GprLayerStop, so two calls
// of the first need two of the second.
TEST(GOVSupportLayerTest, TheRenderingLibraryRunsUntilItsLastTerminateAndRegistersItsText) {
    RegisterFileLayer();
    const int32_t support = GOVSupportLayerCount();
    GprRenderingLibrary::Initialize();
    GprRenderingLibrary::Initialize();
    GStringTableLanguage* english = GStringTable::FindTable(GString("enUS"));
    ASSERT_NE(english, nullptr);
    const GStringTableEntry* entry = english->Find(kGprFontMissingGlyphs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text.ToStdString(GUTF8Encoding::Instance()), "Font has missing glyphs or font not found");
    // The entry keeps its encoding as the table's own number, so the name is turned into that
    // number before comparing.
    EXPECT_EQ(entry->encoding, GStringTable::EncodingFromName(GBuffer("WinAnsiEncoding")));
    GprRenderingLibrary::Terminate();
    EXPECT_EQ(GprLayerCount(), 1);
    EXPECT_EQ(GOVSupportLayerCount(), support + 1);
    GprRenderingLibrary::Terminate();
    EXPECT_EQ(GprLayerCount(), 0);
    EXPECT_EQ(GOVSupportLayerCount(), support);
    SetObjectLayerHooks(GAObjectLayerHooks());
}
