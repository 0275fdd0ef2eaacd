#include "GPNGEncode.h"

#include <algorithm>
#include <cstring>

#include "GException.h"

namespace {

GPredictorGeometry AdoptingGeometry(GInStream* source, int32_t columns, int32_t colors, int32_t bpc) {
    try {
        return GPredictorGeometry(columns, colors, bpc);
    } catch (...) {
        delete source;
        throw;
    }
}

}  // namespace

GPNGEncode::GPNGEncode(GInStream& source, int32_t columns, int32_t colors, int32_t bpc)
    : fSource(&source), fOwnsSource(false), fGeometry(columns, colors, bpc), fPendingStart(0),
      fEnded(false) {}

GPNGEncode::GPNGEncode(GInStream* source, int32_t columns, int32_t colors, int32_t bpc)
    : fSource(source), fOwnsSource(true), fGeometry(AdoptingGeometry(source, columns, colors, bpc)),
      fPendingStart(0), fEnded(false) {}

GPNGEncode::~GPNGEncode() {
    if (fOwnsSource) delete fSource;
}

GInStream* GPNGEncode::Clone() { return nullptr; }

int32_t GPNGEncode::Read(GBuffer& out, int32_t max) {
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
        const int32_t n = fSource->Read(fCurrent, fGeometry.RowBytes());
        if (n <= 0) {
            fEnded = true;
            break;
        }
        // The raw row is kept as the next row's "up": it must not change
        // under us when the source reuses memory it lent us.
        if (!fCurrent.IsOwned()) fCurrent.Assign(fCurrent.Data(), n);
        if (fPrevious.Length() < n) {
            const int32_t had = fPrevious.Length();
            fPrevious.SetLength(n);
            std::memset(fPrevious.Data() + had, 0, static_cast<size_t>(n - had));
        }
        fPending.SetLength(n);
        fPendingStart = 0;
        const int32_t bpp = static_cast<int32_t>(std::min<int64_t>(fGeometry.PixelBytes(), n));
        Filter(fCurrent.Data(), fPrevious.Data(), n, bpp, fPending.Data());
        out.AppendByte(Tag());
        fPrevious.Swap(fCurrent);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GPNGEncode::Rewind() {}
