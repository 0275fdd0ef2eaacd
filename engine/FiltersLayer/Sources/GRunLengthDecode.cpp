/*
 * Expands run-length data one run per Step; the base class's Read calls Step until the caller's
 * max is reached or EndSteps has been called.
 */
#include "GRunLengthDecode.h"

#include <cstring>

namespace {
const int32_t kRunLengthDecodePiece = 4096;
}  // namespace

GRunLengthDecode::GRunLengthDecode(GInStream& source) : GStepFilter(source, kRunLengthDecodePiece) {}

GRunLengthDecode::GRunLengthDecode(GInStream* source) : GStepFilter(source, kRunLengthDecodePiece) {}

GInStream* GRunLengthDecode::Clone() { return CloneWithSteps<GRunLengthDecode>(); }

void GRunLengthDecode::Step(GBuffer& out) {
    uint8_t n = 0;
    uint8_t b = 0;
    if (!NextByte(n) || n == 128) {
        EndSteps();
    } else if (n > 128) {
        if (NextByte(b)) {
            // Counts go from 128 down to 2: n = 254 gives three copies of b.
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
            // The byte from NextByte is counted before the bulk copy: with n = 4, left drops from
            // 5 to 4.
            --left;
            left -= fInput.TakeFromPiece(out, left);
        }
    }
}
