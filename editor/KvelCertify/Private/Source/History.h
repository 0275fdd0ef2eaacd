#pragma once
// A document's certified-document history: the sessions read from its file
// (those the engine's certify workflow recorded), then the session of this
// editing. Every change of the sessions is broadcast as 'HiSC'.
#include <cstdint>
#include <memory>
#include <vector>

#include "Broadcaster.h"

class GODocument;

namespace KvelCertify {

class Session {
public:
    virtual ~Session();
    // The engine's index of a recorded session; -1 for others.
    virtual int32_t GetIndex() const { return -1; }
};

// A session recorded in the file.
class EngineSession : public Session {
public:
    explicit EngineSession(int32_t index) : fIndex(index) {}
    int32_t GetIndex() const override { return fIndex; }

private:
    int32_t fIndex;
};

// The session of the editing now under way, of one document.
class DocumentSession : public Session {
public:
    explicit DocumentSession(const void* document) : fDocument(document) {}
    const void* GetDocument() const { return fDocument; }

private:
    const void* fDocument;
};

class History : public KvelSys::Broadcaster {
public:
    enum : uint32_t { kSessionsChanged = 0x48695343 };  // 'HiSC'

    void Append(std::unique_ptr<Session> session);
    // Broadcasts when there was a session to remove.
    void Clear();
    size_t GetSessionCount() const { return fSessions.size(); }
    const Session& GetSession(size_t index) const { return *fSessions[index]; }

private:
    std::vector<std::unique_ptr<Session>> fSessions;
};

// Whether the file's certified history holds more than one session; false
// without one and when reading it fails.
bool HasCertifiedHistory(GODocument& document);

// Appends one session per session of the file's certified history; none
// for a file without one.
void AppendEngineSessions(History& history, GODocument& document);

}  // namespace KvelCertify
