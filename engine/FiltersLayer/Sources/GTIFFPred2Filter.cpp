#include "GTIFFPred2Filter.h"

#include <algorithm>

#include "GException.h"

namespace {

GPredictorGeometry Geometry(GInStream* source, bool ownsSource, int32_t columns, int32_t colors, int32_t bpc) {
    try {
        return GPredictorGeometry(columns, colors, bpc);
    } catch (...) {
        if (ownsSource) delete source;
        throw;
    }
}

}  // namespace

GTIFFPred2Filter::GTIFFPred2Filter(GInStream* source, bool ownsSource, int32_t columns, int32_t colors,
                                   int32_t bpc)
    : fSource(source), fOwnsSource(ownsSource), fGeometry(Geometry(source, ownsSource, columns, colors, bpc)),
      fPendingStart(0), fEnded(false) {}

GTIFFPred2Filter::~GTIFFPred2Filter() {
    if (fOwnsSource) delete fSource;
}

GInStream* GTIFFPred2Filter::Clone() { return nullptr; }

int32_t GTIFFPred2Filter::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fEnded) return -1;
    if (max <= 0) return 0;
    if (!out.IsOwned()) out = GBuffer();
    out.Reserve(max);
    for (;;) {
        const int32_t available = fPending.Length() - fPendingStart;
        if (available > 0) {
            const int32_t n = std::min(available, max - out.Length());
            out.Append(fPending.Data() + fPendingStart, n);
            fPendingStart += n;
        }
        if (out.Length() >= max) break;
        const int32_t n = ReadRow(*fSource, fPending, fGeometry.RowBytes());
        fPendingStart = 0;
        if (n <= 0) {
            fPending.Clear();
            fEnded = true;
            break;
        }
        Convert(fPending.Data(), n);
    }
    return out.Length() > 0 ? out.Length() : -1;
}
