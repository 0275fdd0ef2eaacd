/*
 * Turns source bytes into run-length data, one run per Step. The first two bytes choose the kind:
 * equal ones open a repeat, different ones a literal, whose tail can still turn into a repeat
 * within the same call. Whichever branch meets the end of the source writes its open run, then the
 * end-of-data byte, and calls EndSteps.
 */
#include "GRunLengthEncode.h"

namespace {

const int32_t kRunLengthEncodePiece = 4096;
const int32_t kMaxRun = 128;
const uint8_t kRunLengthEndOfData = 128;

// n must be 1 to 128, so that the length byte stays at 127 or below, clear of the end mark.
void WriteLiteral(GBuffer& out, const uint8_t* bytes, int32_t n) {
    out.AppendByte(static_cast<uint8_t>(n - 1));
    out.Append(bytes, n);
}

// n must be 2 to 128, giving 255 down to 129; n = 1 would wrap to 0, a literal's length byte.
void WriteRepeat(GBuffer& out, uint8_t b, int32_t n) {
    out.AppendByte(static_cast<uint8_t>(257 - n));
    out.AppendByte(b);
}

}  // namespace

GRunLengthEncode::GRunLengthEncode(GInStream& source) : GStepFilter(source, kRunLengthEncodePiece) {}

GRunLengthEncode::GRunLengthEncode(GInStream* source) : GStepFilter(source, kRunLengthEncodePiece) {}

GInStream* GRunLengthEncode::Clone() { return CloneWithSteps<GRunLengthEncode>(); }

void GRunLengthEncode::Step(GBuffer& out) {
    // The run lives only in this call: an exception of the source leaves the
    // state at the start of a run.
    uint8_t literal[kMaxRun];
    int32_t length = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    if (!NextByte(x)) {
        out.AppendByte(kRunLengthEndOfData);
        EndSteps();
        return;
    }
    if (!NextByte(y)) {
        WriteLiteral(out, &x, 1);
        out.AppendByte(kRunLengthEndOfData);
        EndSteps();
        return;
    }

    uint8_t repeated = x;
    int32_t count = 2;
    if (x != y) {
        literal[0] = x;
        literal[1] = y;
        length = 2;
        for (;;) {
            // Tested before the next read, so no byte is taken that the full array could not hold.
            if (length == kMaxRun) {
                WriteLiteral(out, literal, length);
                return;
            }
            uint8_t z = 0;
            if (!NextByte(z)) {
                WriteLiteral(out, literal, length);
                out.AppendByte(kRunLengthEndOfData);
                EndSteps();
                return;
            }
            // With a b b held and a third b read, length drops from 3 to 1: the literal a is
            // written and the repeat starts at count 3.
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
            return;
        }
        uint8_t w = 0;
        if (!NextByte(w)) {
            WriteRepeat(out, repeated, count);
            out.AppendByte(kRunLengthEndOfData);
            EndSteps();
            return;
        }
        if (w != repeated) {
            fInput.StepBack();  // w starts the next run
            WriteRepeat(out, repeated, count);
            return;
        }
        ++count;
    }
}
