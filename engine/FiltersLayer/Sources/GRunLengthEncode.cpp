#include "GRunLengthEncode.h"

#include <memory>

namespace {

const int32_t kPieceSize = 4096;
const int32_t kMaxRun = 128;
const uint8_t kEndOfData = 128;

void WriteLiteral(GBuffer& out, const uint8_t* bytes, int32_t n) {
    out.AppendByte(static_cast<uint8_t>(n - 1));
    out.Append(bytes, n);
}

void WriteRepeat(GBuffer& out, uint8_t b, int32_t n) {
    out.AppendByte(static_cast<uint8_t>(257 - n));
    out.AppendByte(b);
}

}  // namespace

GRunLengthEncode::GRunLengthEncode(GInStream& source)
    : fSource(&source), fOwnsSource(false), fState(kStart), fInputPos(0) {}

GRunLengthEncode::GRunLengthEncode(GInStream* source)
    : fSource(source), fOwnsSource(true), fState(kStart), fInputPos(0) {}

GRunLengthEncode::~GRunLengthEncode() {
    if (fOwnsSource) delete fSource;
}

GInStream* GRunLengthEncode::Clone() {
    std::unique_ptr<GInStream> source(fSource->Clone());
    if (!source) return nullptr;
    std::unique_ptr<GRunLengthEncode> copy(new GRunLengthEncode(source.get()));
    source.release();
    copy->fPending = fPending;
    copy->fState = fState;
    copy->fInput = fInput;
    copy->fInputPos = fInputPos;
    return copy.release();
}

bool GRunLengthEncode::NextByte(uint8_t& b) {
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

void GRunLengthEncode::EncodeRun(GBuffer& out) {
    // The run lives only in this call: an exception of the source leaves the
    // state at the start of a run.
    uint8_t literal[kMaxRun];
    int32_t length = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    if (!NextByte(x)) {
        out.AppendByte(kEndOfData);
        fState = kEnded;
        return;
    }
    if (!NextByte(y)) {
        WriteLiteral(out, &x, 1);
        out.AppendByte(kEndOfData);
        fState = kEnded;
        return;
    }

    uint8_t repeated = x;
    int32_t count = 2;
    if (x != y) {
        literal[0] = x;
        literal[1] = y;
        length = 2;
        for (;;) {
            if (length == kMaxRun) {
                WriteLiteral(out, literal, length);
                fState = kStart;
                return;
            }
            uint8_t z = 0;
            if (!NextByte(z)) {
                WriteLiteral(out, literal, length);
                out.AppendByte(kEndOfData);
                fState = kEnded;
                return;
            }
            if (z == literal[length - 1] && z == literal[length - 2]) {
                // Never empties the literal: it cannot end in two equal bytes
                // that follow a third.
                length -= 2;
                WriteLiteral(out, literal, length);
                repeated = z;
                count = 3;
                break;
            }
            literal[length++] = z;
        }
    }

    for (;;) {
        if (count == kMaxRun) {
            WriteRepeat(out, repeated, count);
            fState = kStart;
            return;
        }
        uint8_t w = 0;
        if (!NextByte(w)) {
            WriteRepeat(out, repeated, count);
            out.AppendByte(kEndOfData);
            fState = kEnded;
            return;
        }
        if (w != repeated) {
            StepBack();  // w starts the next run
            WriteRepeat(out, repeated, count);
            fState = kStart;
            return;
        }
        ++count;
    }
}

int32_t GRunLengthEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (max <= 0) return fState == kEnded && fPending.IsEmpty() ? -1 : 0;
    out.Reserve(max);
    // The pending bytes stay until the source has answered, so that an
    // exception of the source loses nothing already encoded.
    out.Append(fPending);
    while (out.Length() < max && fState != kEnded) EncodeRun(out);
    fPending.Clear();
    if (out.Length() > max) {
        fPending.Append(out.Data() + max, out.Length() - max);
        out.SetLength(max);
    }
    return out.Length() > 0 ? out.Length() : -1;
}

void GRunLengthEncode::Rewind() {
    fSource->Rewind();
    fPending.Clear();
    fState = kStart;
    fInput.Clear();
    fInputPos = 0;
}
