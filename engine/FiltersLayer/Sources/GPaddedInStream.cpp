#include "GPaddedInStream.h"

#include "GBuffer.h"

GPaddedInStream::GPaddedInStream(GInStream* source, uint32_t unit, uint8_t pad)
    : fSource(source), fCount(0), fUnit(unit), fPad(pad) {
    try {
        fSource->Rewind();
    } catch (...) {
        delete fSource;
        throw;
    }
}

GPaddedInStream::~GPaddedInStream() { delete fSource; }

GInStream* GPaddedInStream::Clone() {
    GInStream* source = fSource->Clone();
    if (!source) return nullptr;
    GPaddedInStream* clone = new GPaddedInStream(source, fUnit, fPad);
    try {
        clone->Skip(static_cast<int64_t>(fCount));
    } catch (...) {
        delete clone;
        throw;
    }
    return clone;
}

int32_t GPaddedInStream::Read(GBuffer& out, int32_t max) {
    const int32_t n = fSource->Read(out, max);
    if (n > 0) {
        fCount += static_cast<uint64_t>(n);
    } else {
        out.Clear();
    }
    // A unit of 0 would make every count a non-multiple; it pads nothing.
    if (fUnit > 1) {
        while (out.Length() < max && fCount % fUnit != 0) {
            out.AppendByte(fPad);
            ++fCount;
        }
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GPaddedInStream::Rewind() {
    fSource->Rewind();
    fCount = 0;
}
