#include "GOVCoreLayer.h"

#include "GOPage.h"
#include "GOVChangeMatrix.h"
#include "GOVChangeSplitInCharacters.h"
#include "GOVDefaultRemove.h"
#include "GOVQueryVisitors.h"
#include "GOVRegistrationBlock.h"
#include "GOVRegistry.h"
#include "GOVRemoveAnnot.h"
#include "GOVSelectType.h"
#include "GOVSetLastAdded.h"
#include "GOVSupportLayer.h"
#include "GTable.h"

namespace {

int32_t gGOVCoreLayerCount = 0;

// Released at process exit; emptied by the last stop.
GTable<GOVRegistrationBlock*>& GOVCoreLayerBlocks() {
    static GTable<GOVRegistrationBlock*> blocks;
    return blocks;
}

void GOVCoreLayerRegisterRemoveAnnot() { GOVRegistry::RegisterPrototype(new GOVRemoveAnnot()); }
void GOVCoreLayerRegisterDefaultRemove() { GOVRegistry::RegisterPrototype(new GOVDefaultRemove(false)); }
void GOVCoreLayerRegisterSetLastAdded() { GOVRegistry::RegisterPrototype(new GOVSetLastAdded(false)); }

void GOVCoreLayerRegisterAll() {
    const GOVRegistrationBlock::Function functions[] = {
        GOVChangeMatrix::Register,         GOVChangeSplitInCharacters::Register, GOVCoreLayerRegisterRemoveAnnot,
        GOVCoreLayerRegisterDefaultRemove, GOVCoreLayerRegisterSetLastAdded,     GOVSelectType::Register,
        GOVDefaultRemovePages::Register,
    };
    GTable<GOVRegistrationBlock*>& blocks = GOVCoreLayerBlocks();
    for (GOVRegistrationBlock::Function function : functions) {
        GOVRegistrationBlock* block = new GOVRegistrationBlock(function, nullptr);
        try {
            blocks.Append(block);
        } catch (...) {
            delete block;
            throw;
        }
    }
}

}  // namespace

bool GOVCoreLayerStart() {
    if (!GOVSupportLayerStart()) return false;
    if (gGOVCoreLayerCount++ == 0) {
        try {
            GOVCoreLayerRegisterAll();
        } catch (...) {
            // Leave as if this start never happened.
            GTable<GOVRegistrationBlock*>& blocks = GOVCoreLayerBlocks();
            for (int32_t i = 0; i < blocks.Count(); ++i) delete blocks[i];
            blocks.RemoveAll();
            --gGOVCoreLayerCount;
            GOVSupportLayerStop();
            throw;
        }
    }
    return true;
}

void GOVCoreLayerStop() {
    if (gGOVCoreLayerCount <= 0) return;
    if (--gGOVCoreLayerCount == 0) {
        GTable<GOVRegistrationBlock*>& blocks = GOVCoreLayerBlocks();
        for (int32_t i = 0; i < blocks.Count(); ++i) delete blocks[i];
        blocks.RemoveAll();
    }
    GOVSupportLayerStop();
}

int32_t GOVCoreLayerCount() { return gGOVCoreLayerCount; }
