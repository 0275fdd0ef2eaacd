#include "GRunLengthDecode.h"

#include <cstring>
#include <memory>

namespace {
const int32_t kPieceSize = 4096;
}  // namespace

GRunLengthDecode::GRunLengthDecode(GInStream& source)
    : fSource(&source), fOwnsSource(false), fEnded(false), fInputPos(0) {}

GRunLengthDecode::GRunLengthDecode(GInStream* source)
    : fSource(source), fOwnsSource(true), fEnded(false), fInputPos(0) {}

GRunLengthDecode::~GRunLengthDecode() {
    if (fOwnsSource) delete fSource;
}

GInStream* GRunLengthDecode::Clone() {
    std::unique_ptr<GInStream> source(fSource->Clone());
    if (!source) return nullptr;
    std::unique_ptr<GRunLengthDecode> copy(new GRunLengthDecode(source.get()));
    source.release();
    copy->fPending = fPending;
    copy->fEnded = fEnded;
    copy->fInput = fInput;
    copy->fInputPos = fInputPos;
    return copy.release();
}

bool GRunLengthDecode::NextByte(uint8_t& b) {
    if (fInputPos >= fInput.Length()) {
        fInput.Clear();
        fInputPos = 0;
        if (fSource->Read(fInput, kPieceSize) <= 0) {
            fInput.Clear();
            return false;
        }
    }
    b = fInput.Data()[fInputPos++];
    return true;
}

int32_t GRunLengthDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return fEnded && fPending.IsEmpty() ? -1 : 0;
    out.Reserve(max);
    // The pending bytes stay until the source has answered, so that an
    // exception of the source loses nothing already decoded.
    out.Append(fPending);
    uint8_t n = 0;
    uint8_t b = 0;
    while (out.Length() < max && !fEnded) {
        if (!NextByte(n) || n == 128) {
            fEnded = true;
        } else if (n > 128) {
            if (NextByte(b)) {
                const int32_t count = 257 - n;
                const int32_t at = out.Length();
                out.SetLength(at + count);
                std::memset(out.Data() + at, b, static_cast<size_t>(count));
            }
        } else {
            // n + 1 literal bytes, taken straight from the input pieces; fewer
            // when the data ends first.
            int32_t left = n + 1;
            while (left > 0 && NextByte(b)) {
                out.AppendByte(b);
                --left;
                const int32_t available = fInput.Length() - fInputPos;
                const int32_t take = available < left ? available : left;
                if (take > 0) {
                    out.Append(fInput.Data() + fInputPos, take);
                    fInputPos += take;
                    left -= take;
                }
            }
        }
    }
    fPending.Clear();
    if (out.Length() > max) {
        fPending.Append(out.Data() + max, out.Length() - max);
        out.SetLength(max);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GRunLengthDecode::Rewind() {
    fSource->Rewind();
    fPending.Clear();
    fEnded = false;
    fInput.Clear();
    fInputPos = 0;
}
