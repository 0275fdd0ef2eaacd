#pragma once
// The login session of the process, the sessions of the machine and the
// prefix that places a named inter-process object in a session's namespace.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GTable.h"

class GSessionInfo : public GNonCopyable {
public:
    virtual ~GSessionInfo();
    // The current session's id; -1 when unknown.
    virtual int32_t GetSessionId() const = 0;
    // Empties `out`, then lists -1 (the global namespace) and the sessions.
    virtual void GetSessions(GTable<int32_t>& out) const = 0;
    // "Global\" for an id below 0, else "Session\<id>\".
    virtual GBuffer GetNamespacePrefix(int32_t sessionId) const = 0;
};
