/*
 * Counts nested starts of the visitor layer and keeps two process-wide lists: the registration
 * functions to run and the blocks they made. Every start brings up the lower layers first, but
 * only one that finds the count at zero goes on to fill the block list, and the stop that returns
 * the count to zero empties it. The function list outlives the stops, so a later first start runs
 * it again.
 */
#include "GCColorManipulation.h"
#include "GOVLayer.h"

#include "GOVActor.h"
#include "GOVChangeLogger.h"
#include "GOVColorCounts.h"
#include "GOVGraphicsStateChecks.h"
#include "GOVCoreLayer.h"
#include "GOVCheckURL.h"
#include "GOVDeclaredVisitor.h"
#include "GOVDocumentChecks.h"
#include "GOVFontChecks.h"
#include "GOVGraphicsSelections.h"
#include "GOVInformPages.h"
#include "GOVInformColorRetouch.h"
#include "GOVInformFilterFormatCompr.h"
#include "GOVInformImages.h"
#include "GOVInformOPI.h"
#include "GOVInformColors.h"
#include "GOVInformFonts.h"
#include "GOVInformOutputIntent.h"
#include "GOVMessageTables.h"
#include "GOVPageBoxVisitors.h"
#include "GOVPageEdgeVisitors.h"
#include "GOVObjectGeometryVisitors.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVPrintersMarksVisitors.h"
#include "GOVRegistrationBlock.h"
#include "GOVSetReportContext.h"
#include "GOVSupportLayer.h"
#include "GTable.h"
#include "GprLayer.h"

namespace {

int32_t gGOVLayerCount = 0;

// This layer's own classes first; the layers above append theirs.
GTable<GOVRegistrationFunction>& GOVLayerFunctions() {
    // Built on first use, so a layer above can add a function before any start and still find this
    // layer's functions ahead of it.
    static GTable<GOVRegistrationFunction> functions = [] {
        GTable<GOVRegistrationFunction> own;
        own.Append(GOVSetReportContext::MakeRegistration);
        own.Append(GOVDeclaredVisitor::MakeRegistration);
        own.Append(GOVColorCounts::MakeRegistration);
        own.Append(GOVGraphicsStateChecks::MakeRegistration);
        own.Append(GOVDocumentChecks::MakeRegistration);
        own.Append(GOVFontChecks::MakeRegistration);
        own.Append(GOVGraphicsSelections::MakeRegistration);
        own.Append(GOVInformPages::MakeRegistration);
        own.Append(GOVPageBoxVisitors::MakeRegistration);
        own.Append(GOVPageEdgeVisitors::MakeRegistration);
        own.Append(GOVPageGeometryVisitors::MakeRegistration);
        own.Append(GOVObjectGeometryVisitors::MakeRegistration);
        own.Append(GOVPrintersMarksVisitors::MakeRegistration);
        own.Append(GOVInformFilterFormatCompr::MakeRegistration);
        own.Append(GOVInformImages::MakeRegistration);
        own.Append(GOVInformOPI::MakeRegistration);
        own.Append(GOVInformColorRetouch::MakeRegistration);
        own.Append(GOVInformColors::MakeRegistration);
        own.Append(GOVInformFonts::MakeRegistration);
        own.Append(GOVInformOutputIntent::MakeRegistration);
        return own;
    }();
    return functions;
}

GTable<GOVRegistrationBlock*>& GOVLayerBlocks() {
    static GTable<GOVRegistrationBlock*> blocks;
    return blocks;
}

// The reverse of the start order, so each layer stops while those started before it are still up.
void GOVLayerStopLower() {
    GOVCoreLayerStop();
    GprLayerStop();
    GOVSupportLayerStop();
}

}  // namespace

bool GOVLayerStart() {
    if (!GOVSupportLayerStart()) return false;
    GprLayerStart();
    if (!GOVCoreLayerStart()) {
        // A failed start gets no matching stop, so the two layers already up are stopped here.
        GprLayerStop();
        GOVSupportLayerStop();
        return false;
    }
    // Tests the old count: 0 goes on, 1 or more returns. Raising it before registration lets one
    // GOVLayerStop undo a start that threw.
    if (gGOVLayerCount++ > 0) return true;
    GOVCheckURL::StartTransfers();
    GOVMessageTables::Register();
    GCColorManipulation::RegisterOutputConditions();
    SetBBoxLogger(new GOVBBoxLoggerNull());
    SetActor(new GOVDefaultActor());
    // A copy: a registration function may add further functions for the
    // next start, but not change this one.
    const GTable<GOVRegistrationFunction> functions = GOVLayerFunctions();
    GTable<GOVRegistrationBlock*>& blocks = GOVLayerBlocks();
    for (int32_t i = 0; i < functions.Count(); ++i) {
        GOVRegistrationBlock* block = functions[i]();
        if (!block) continue;
        try {
            blocks.Append(block);
        } catch (...) {
            // Not in the table, so no stop would delete it; blocks appended earlier stay for
            // GOVLayerStop.
            delete block;
            throw;
        }
    }
    return true;
}

void GOVLayerStop() {
    if (gGOVLayerCount <= 0) return;
    // After two starts, the first stop takes the count from 2 to 1 and keeps the blocks; the
    // second reaches 0.
    if (--gGOVLayerCount == 0) {
        SetActor(nullptr);
        SetBBoxLogger(nullptr);
        GTable<GOVRegistrationBlock*>& blocks = GOVLayerBlocks();
        for (int32_t i = 0; i < blocks.Count(); ++i) delete blocks[i];
        // The table is static: pointers left in it would be deleted again at the next last stop.
        blocks.RemoveAll();
        GOVCheckURL::StopTransfers();
    }
    // Runs on every counted stop, and last, so prototypes are deleted while the lower layers are
    // up.
    GOVLayerStopLower();
}

int32_t GOVLayerCount() { return gGOVLayerCount; }

void GOVAddRegistrationFunction(GOVRegistrationFunction function) {
    if (function) GOVLayerFunctions().AddUnique(function);
}

void GOVRemoveRegistrationFunction(GOVRegistrationFunction function) {
    GTable<GOVRegistrationFunction>& functions = GOVLayerFunctions();
    const int32_t index = functions.Find(function);
    if (index >= 0) functions.RemoveAt(index);
}
