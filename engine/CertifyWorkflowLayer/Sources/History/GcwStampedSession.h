#pragma once
// What the stamp verification needs of a stored format-1 session: its
// stamp, the state its record holds and its session stream.
#include <cstdint>

#include "GAObject.h"

class GBuffer;

class GcwStampedSession {
public:
    virtual ~GcwStampedSession() = default;

    // The 16 bytes of the session's stamp; false when it cannot be read.
    virtual bool GetStamp(GBuffer& out) = 0;
    // The document state that the session's record holds (5 when the
    // record cannot be read).
    virtual int32_t GetRecordedState() = 0;
    // The session stream (an indirect object of the document), or an
    // empty handle.
    virtual GAObject GetSessionStream() = 0;
};
