/*
 * Reports the session of the current process, lists the sessions and gives the name prefix that
 * belongs to one. Each of these first asks WithoutSessions; for versions in that range the id
 * stays -1, the list holds only -1 and the prefix is empty.
 */
#include "PWinSessionInfo.h"

#include <string>
#include <vector>

#include "PWin32System.h"
#include "platform/PlatformSystem.h"

namespace {

// The platform versions on which sessions are not asked about.
bool WithoutSessions() {
    const int32_t code = PWin32GetOSVersionCode();
    return code >= kPWin32Version50Workstation && code <= kPWin32Version52Server;
}

}  // namespace

PWinSessionInfo::PWinSessionInfo() : fSessionId(-1) {
    if (WithoutSessions()) return;
    uint32_t id = 0;
    if (ovplatform::CurrentSessionId(id)) fSessionId = static_cast<int32_t>(id);
}

PWinSessionInfo::~PWinSessionInfo() {}

void PWinSessionInfo::GetSessions(GTable<int32_t>& out) const {
    out.RemoveAll();
    out.Append(-1);
    if (WithoutSessions()) return;
    std::vector<uint32_t> sessions;
    ovplatform::ListSessions(sessions);
    for (uint32_t id : sessions) out.Append(static_cast<int32_t>(id));
}

GBuffer PWinSessionInfo::GetNamespacePrefix(int32_t sessionId) const {
    if (WithoutSessions()) return GBuffer();
    // A negative id selects the global namespace, while 3 gives "Session\3\" as prefix.
    if (sessionId < 0) return GBuffer("Global\\");
    const std::string text = "Session\\" + std::to_string(sessionId) + "\\";
    return GBuffer(text.data(), static_cast<int32_t>(text.size()));
}
