#include "GBufferedOutStreamDecorator.h"

GBufferedOutStreamDecorator::GBufferedOutStreamDecorator(GOutStream& target, int32_t capacity)
    : fCapacity(capacity), fTarget(&target), fOwnsTarget(false) {}

GBufferedOutStreamDecorator::GBufferedOutStreamDecorator(GOutStream* target, int32_t capacity)
    : fCapacity(capacity), fTarget(target), fOwnsTarget(true) {}

GBufferedOutStreamDecorator::~GBufferedOutStreamDecorator() {
    // An exception must not leave a destructor; a caller who needs to know
    // that the last bytes arrived flushes first.
    try {
        Flush();
    } catch (...) {
    }
    if (fOwnsTarget) delete fTarget;
}

void GBufferedOutStreamDecorator::WritePending() {
    fTarget->Write(fPending);
    fPending.Clear();
}

int32_t GBufferedOutStreamDecorator::Write(const GBuffer& in) {
    const int32_t length = in.Length();
    const int32_t pendingLength = fPending.Length();
    const int64_t total = static_cast<int64_t>(pendingLength) + length;
    if (total < fCapacity) {
        fPending.Append(in);
    } else if (pendingLength == 0) {
        fTarget->Write(in);
    } else if (total > GBuffer::kMaxCapacity - 2) {
        // Both together do not fit into one buffer: the same bytes in two writes.
        WritePending();
        fTarget->Write(in);
    } else {
        fPending.Append(in);
        try {
            WritePending();
        } catch (...) {
            // The failed write takes its bytes back, so the pending bytes are
            // as they were before this call.
            fPending.SetLength(pendingLength);
            throw;
        }
    }
    return length;
}

bool GBufferedOutStreamDecorator::Flush() {
    if (fPending.Length() > 0) WritePending();
    return fTarget->Flush();
}
