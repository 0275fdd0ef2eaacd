/*
 * Counts starts and stops so that the shared caches, schema tables and registration blocks exist
 * once, however many callers start the layer. A successful GOInitialize is matched by one
 * GOTerminate. The build runs as the count leaves zero, the release as it returns there or when a
 * build fails: with two starts and two stops, the first start builds and the second stop releases.
 */
#include "GOVSupportLayer.h"

#include "GOInitialize.h"
#include "GOVOutputIntentCache.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectLastAdded.h"
#include "GOVSelectOperator.h"
#include "GTable.h"
#include "ICCProfileInfoCache.h"
#include "PDFAPredefinedSchemas.h"
#include "PageBoxSet.h"

namespace {

int32_t gGOVSupportLayerCount = 0;
bool gGOVSupportLayerHoldsSchemas = false;

GTable<GOVRegistrationBlock*>& GOVSupportLayerBlocks() {
    static GTable<GOVRegistrationBlock*> blocks;
    return blocks;
}

// Also runs after a build that threw halfway, so the steps here have to cope with things that were
// never created.
void GOVSupportLayerRelease() {
    GTable<GOVRegistrationBlock*>& blocks = GOVSupportLayerBlocks();
    for (int32_t i = blocks.Count() - 1; i >= 0; --i) delete blocks[i];
    blocks.RemoveAll();
    GOPDFXSupport::DestroyICCProfileInfoCache();
    GOVOutputIntentCache::SetInstance(nullptr);
    if (gGOVSupportLayerHoldsSchemas) PDFAPredefinedSchemas::Release();
    gGOVSupportLayerHoldsSchemas = false;
}

void GOVSupportLayerBuild() {
    PDFAPredefinedSchemas::Acquire();
    // Set only once Acquire has returned, so that a throwing Acquire is not answered with a
    // Release.
    gGOVSupportLayerHoldsSchemas = true;
    PageBoxSet::RegisterStrings();
    GOVOutputIntentCache::SetInstance(new GOVOutputIntentCache());
    GOPDFXSupport::CreateICCProfileInfoCache();
    GTable<GOVRegistrationBlock*>& blocks = GOVSupportLayerBlocks();
    for (GOVRegistrationBlock* (*make)() : {GOVSelectLastAdded::MakeRegistration, GOVSelectOperator::MakeRegistration}) {
        GOVRegistrationBlock* block = make();
        if (!block) continue;
        try {
            blocks.Append(block);
        } catch (...) {
            // The block is not in the table yet, so GOVSupportLayerRelease would not find it.
            delete block;
            throw;
        }
    }
}

}  // namespace

bool GOVSupportLayerStart() {
    if (!GOInitialize()) return false;
    if (gGOVSupportLayerCount++ == 0) {
        try {
            GOVSupportLayerBuild();
        } catch (...) {
            // Leave as if this start never happened.
            GOVSupportLayerRelease();
            --gGOVSupportLayerCount;
            GOTerminate();
            throw;
        }
    }
    return true;
}

void GOVSupportLayerStop() {
    if (gGOVSupportLayerCount <= 0) return;
    if (--gGOVSupportLayerCount == 0) GOVSupportLayerRelease();
    GOTerminate();
}

int32_t GOVSupportLayerCount() { return gGOVSupportLayerCount; }
