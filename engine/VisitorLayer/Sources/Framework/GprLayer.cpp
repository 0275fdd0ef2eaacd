/*
 * Counts the starts of the rendering tools, so that only the first start and the last stop do
 * work.
 */
#include "GprLayer.h"

#include "GOColorConversion.h"
#include "GOVSupportLayer.h"
#include "GprSimpleException.h"

namespace {
int32_t gGprLayerCount = 0;
}

bool GprLayerStart() {
    if (gGprLayerCount == 0) {
        if (!GOVSupportLayerStart()) return false;
        try {
            GprRegisterMessages();
            InstallRenderingColorServices(true);
        } catch (...) {
            // The count is still 0 here, so no later stop would undo the support layer's start.
            GOVSupportLayerStop();
            throw;
        }
    }
    ++gGprLayerCount;
    return true;
}

void GprLayerStop() {
    if (gGprLayerCount <= 0) return;
    if (--gGprLayerCount == 0) {
        // Undone in reverse order of the start.
        InstallRenderingColorServices(false);
        GOVSupportLayerStop();
    }
}

int32_t GprLayerCount() { return gGprLayerCount; }
