#pragma once
// Sessions are the kernel's audit login sessions: every process of one
// login shares its session id. A process outside any login session (a
// service, or a kernel that keeps no sessions) has the id -1, and its
// inter-process objects live in the global namespace.
#include "GSessionInfo.h"

class PWinSessionInfo : public GSessionInfo {
public:
    // Reads the current session's id.
    PWinSessionInfo();
    ~PWinSessionInfo() override;

    int32_t GetSessionId() const override { return fSessionId; }
    // -1, then the sessions that processes belong to, ascending.
    void GetSessions(GTable<int32_t>& out) const override;
    GBuffer GetNamespacePrefix(int32_t sessionId) const override;

private:
    int32_t fSessionId;
};
