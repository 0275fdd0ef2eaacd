#pragma once
// What a certificate asks of the manager of its certified document: the
// document, the ordered session list and the version-2 history. The
// session manager provides it.
#include <cstdint>

#include "GcwSession.h"
#include "GcwSessionHost.h"

namespace VP2 {
class Root;
}  // namespace VP2

class GcwCertifiedDocumentContext : public GcwSessionHost {
public:
    virtual int32_t GetSessionCount() const = 0;
    // Null outside 0 to GetSessionCount() - 1.
    virtual GcwSession* GetSessionAt(int32_t index) const = 0;
    // Null while the document has no version-2 history.
    virtual VP2::Root* GetVP2Root() const = 0;

    // The first active or history session of the list that `match`
    // accepts (called with the session as a composite); null when none.
    template <class Match>
    GcwSession* FindRecordedSession(Match match) const {
        for (int32_t i = 0; i < GetSessionCount(); ++i) {
            GcwSession* session = GetSessionAt(i);
            if (!session || !(session->IsKindOf(GcwSession::ActiveSessionKind()) ||
                              session->IsKindOf(GcwSession::HistorySessionKind())))
                continue;
            auto* composite = dynamic_cast<GcwSessionComposite*>(session);
            if (composite && match(*composite)) return session;
        }
        return nullptr;
    }
};
