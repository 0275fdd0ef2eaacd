/*
 * Keeps a list of sessions and tells listeners when it changes. Recorded sessions come from the
 * engine's session manager, reached through the catalog's private data and the document's workflow
 * tool, and each becomes an entry holding its index there. A GException on the way to the manager
 * is treated as having no history.
 */
#include "History.h"

#include "GADict.h"
#include "GADoc.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GcwHistoryKeys.h"
#include "GcwSessionManager.h"
#include "GcwtCertifiedDocumentTool.h"

namespace KvelCertify {

namespace {

// The session manager of a document with the maker's private data; null
// without it, or when the workflow cannot read it.
GcwSessionManager* SessionManagerOf(GODocument& document) {
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    if (!catalog.Has(GName(GcwHistoryKeys::kPrivateDict))) return nullptr;
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document.GetGADoc());
    return tool != nullptr ? tool->GetSessionManager() : nullptr;
}

}  // namespace

Session::~Session() = default;

void History::Append(std::unique_ptr<Session> session) {
    fSessions.push_back(std::move(session));
    BroadcastMessage(kSessionsChanged);
}

void History::Clear() {
    if (fSessions.empty()) return;
    fSessions.clear();
    BroadcastMessage(kSessionsChanged);
}

bool HasCertifiedHistory(GODocument& document) {
    try {
        GcwSessionManager* manager = SessionManagerOf(document);
        return manager != nullptr && manager->GetSessionCount() > 1;
    } catch (const GException&) {
        return false;
    }
}

void AppendEngineSessions(History& history, GODocument& document) {
    GcwSessionManager* manager = nullptr;
    try {
        manager = SessionManagerOf(document);
    } catch (const GException&) {
        return;
    }
    if (manager == nullptr) return;
    // Each Append broadcasts, so three recorded sessions send three messages. Nothing is cleared
    // first: a second call for the same document would add the same indices again.
    for (int32_t index = 0; index < manager->GetSessionCount(); ++index)
        history.Append(std::unique_ptr<Session>(new EngineSession(index)));
}

}  // namespace KvelCertify
