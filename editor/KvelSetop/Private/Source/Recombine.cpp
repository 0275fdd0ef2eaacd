/*
 * Counts the engines alive in the process, maps a callback kind to its output mode, records stop
 * requests and readies the five record stores.
 */
#include "Recombine.h"

namespace KvelSetop {

namespace {

int64_t gLiveEngines = 0;

}  // namespace

CRecombine::CRecombine() { ++gLiveEngines; }

CRecombine::~CRecombine() { --gLiveEngines; }

int64_t CRecombine::LiveEngines() { return gLiveEngines; }

int32_t CRecombine::ModeForKind(int32_t kind) {
    if (kind == 4 || kind == 5) return 2;
    if (kind == 2) return 3;
    return 1;
}

// A later call overwrites the countsFailure flag, but failures already counted stay counted.
void CRecombine::Stop(bool countsFailure) {
    fStopRequest = 1;
    fStopCountsFailure = countsFailure ? 1 : 0;
    if (countsFailure) ++fFailureCount;
}

void CRecombine::MakeStoresReady() {
    fSegments.MakeReady();
    fRegions.MakeReady();
    fFigures.MakeReady();
    fChains.MakeReady();
    fEdges.MakeReady();
    fStoresReady = 1;
}

}  // namespace KvelSetop
