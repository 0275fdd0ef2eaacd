#include "GPredictorFilter.h"

GPredictorFilter::GPredictorFilter(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : GFilterInStream(source), fGeometry(columns, colors, bpc), fPendingStart(0), fEnded(false) {}

GPredictorFilter::GPredictorFilter(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : GFilterInStream(source), fGeometry(columns, colors, bpc), fPendingStart(0), fEnded(false) {}

GInStream* GPredictorFilter::Clone() { return nullptr; }

int32_t GPredictorFilter::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fEnded) return -1;
    if (max <= 0) return 0;
    PrepareOutput(out, max);
    for (;;) {
        DeliverPending(out, max, fPending, fPendingStart);
        if (out.Length() >= max) break;
        // The start moves only once a row came: after an exception of the
        // source, what a failed row left in fPending stays undelivered.
        if (!NextRow(fPending)) {
            fPending.Clear();
            fPendingStart = 0;
            fEnded = true;
            break;
        }
        fPendingStart = 0;
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GPredictorFilter::RestartRows() {
    fPending.Clear();
    fPendingStart = 0;
    fEnded = false;
}
