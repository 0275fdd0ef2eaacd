#pragma once
// The sessions of a certified document as entries that a history window
// lists, and the snapshot of an entry: the document as it was at the end of
// that session, written to a file. A session whose revision the current
// file still holds is cut from it; a session recorded before a full save
// broke the history is cut from the original file the history refers to
// (its embedded copy, its relative path, its absolute path, in this order),
// whose matching session must carry the same seal.
//
// Results: 0 not made (nothing at the target), 1 an original was found
// whose session does not match (nothing at the target), 2 written.
#include <cstdint>
#include <set>
#include <string>

#include "GPathName.h"
#include "GTable.h"

class GcwSession;
class GcwSessionManager;
class GcwtCertifiedDocumentTool;

// What a snapshot may ask the user.
class GcwtCreateSnapshotUserInteraction {
public:
    virtual ~GcwtCreateSnapshotUserInteraction() = default;
    // May a snapshot be made whose correctness cannot be proved?
    virtual bool ConfirmUnreliable() = 0;
    // The original file of an earlier session, when the user names one.
    virtual bool LocateOriginal(GPathName& out) = 0;
};

// Asks nothing: a snapshot that would need an answer is not made.
class GcwtCreateSnapshotNoUserInteraction : public GcwtCreateSnapshotUserInteraction {
public:
    bool ConfirmUnreliable() override { return false; }
    bool LocateOriginal(GPathName&) override { return false; }
};

struct GcwtSessionEntry {
    static constexpr int32_t kNotMade = 0;
    static constexpr int32_t kMismatch = 1;
    static constexpr int32_t kWritten = 2;

    GcwSessionManager* manager = nullptr;
    int32_t index = 0;

    GcwSession* GetSession() const;
    // The last entry is the session in progress (or its placeholder).
    bool IsNotLast() const;
    int32_t CreateSnapshot(const GPathName& target) const;
    // Engine exceptions end in 0 with the target deleted.
    int32_t CreateSnapshotWith(const GPathName& target, GcwtCreateSnapshotUserInteraction& interaction) const;

    // The first `length` bytes of `source` as the whole of `target`: 2; 0,
    // with no file made, for a length below 1.
    static int32_t CutFile(const GPathName& source, int64_t length, const GPathName& target);

private:
    // `visited`: the real paths of the files on the way, this one's
    // included, so that a chain of originals that loops ends.
    int32_t Make(const GPathName& target, GcwtCreateSnapshotUserInteraction& interaction,
                 std::set<std::string>& visited) const;
    int32_t UseOriginal(const GPathName& original, const GPathName& target, std::set<std::string>& visited) const;
    int32_t Cut(int64_t length, const GPathName& target) const;
    void RestoreHeaderVersion(const GPathName& target) const;
};

class GcwtDocumentSessions {
public:
    explicit GcwtDocumentSessions(GcwtCertifiedDocumentTool& tool) : fTool(tool) {}
    // One entry per session of the list, in order.
    void ListSessions(GTable<GcwtSessionEntry>& out) const;

private:
    GcwtCertifiedDocumentTool& fTool;
};
