#pragma once
// A session read back from a certified file: a composite of the format-1
// part that reads one stored session stream and of the format-2 part that
// stands for one session of the version-2 history.
//
// A stored format-1 session reaches its record only through a cached
// handle on its index in the history's "Sessions", so that it finds the
// record again after a save renumbered the objects. Its stream's data is a
// small PDF file, written to a temporary file and opened from there for
// the session's life. Nothing raises out of its construction: a stream that
// cannot be read, decoded or opened, and a record of the wrong types, give
// the recorded state 5 (reported as corrupt).
#include <cstdint>
#include <memory>

#include "GACachedObject.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GPathName.h"
#include "GcwContactInfo.h"
#include "GcwEditLog.h"
#include "GcwSession.h"
#include "GcwSessionCertify1.h"
#include "GcwSessionCertify2.h"
#include "GcwStampedSession.h"

class GcwSessionHost;

// The record at an index of the history's "Sessions".
class GcwCachedHistorySessionCertify1 : public GACachedObject {
public:
    GcwCachedHistorySessionCertify1(GcwSessionHost* host, int32_t index);
    ~GcwCachedHistorySessionCertify1() override;

    GAObject Compute() override;
    int32_t GetIndex() const { return fIndex; }

private:
    GcwSessionHost* fHost;
    int32_t fIndex;
};

class GcwHistorySessionCertify1 : public GcwSessionCertify1, public GcwStampedSession {
public:
    // Takes a reference on the source (which may be shared).
    GcwHistorySessionCertify1(GcwSessionHost* host, GcwCachedHistorySessionCertify1* source,
                              GcwSessionCertify1* previous);
    ~GcwHistorySessionCertify1() override;

    // Verifies the history first when that has not been done; 5 when the
    // verification failed it, else the recorded state.
    int32_t GetDocState() override;
    void GetComment(GString& out) override { out = fComment; }
    bool GetStartTime(GDate& out) override;
    bool GetEndTime(GDate& out) override;
    void GetUserInfo(GcwUserInfo& out) override;
    void GetSessionEnv(GString& out) override { out = fSessionEnv; }
    const GcwContactInfo* GetJobInfo() override;
    GcwEditLog* GetEditLog() override;
    void GetRecordDict(GADict& out) override;

    // The verdict of the history verification.
    void SetVerified(bool intact) { fVerification = intact ? 1 : 2; }
    int32_t GetVerification() const { return fVerification; }
    int32_t GetRecordedState() override { return fRecordedState; }
    GAObject GetSessionStream() override;
    // The 16 bytes of the stamp: as stored when they are not all zero, else
    // the value written into the file after the save, in the newest copy of
    // the stream or, while that is zero too, in the copies before it.
    bool GetStamp(GBuffer& out) override;
    // Stamp bytes 12 to 15 (the length it covers); 0 without a stamp.
    uint32_t GetStampLength();
    // The session stream's offset as the revision ending within 7 bytes of
    // `offset` defines it; -1 when there is none or it is not positive.
    int64_t GetStampOffsetBefore(int64_t offset);

    bool HasPrivateDict();
    // Entry `index` of the private dictionary's "Sessions"; empty when
    // missing.
    GADict GetPrivateEntry(int32_t index);
    bool IsEntryValid(int32_t index);
    // Always true; `out` stays empty when the entry holds no string.
    bool GetEntrySessionStamp(int32_t index, GBuffer& out);
    bool GetEntryFileID(int32_t index, GString& out);

    // The file made for the session document; empty when none was made.
    // It goes with the part, or at once when the record cannot be read.
    const GPathName& GetTemporaryPath() const { return fMadePath; }

private:
    void Read();
    void ReadRecord();
    void DropSessionDocument();
    // The stamp value of the stream's copy at `offset`; false when none
    // of 16 bytes is there.
    bool ReadStampAt(const GAStream& stream, int64_t offset, GBuffer& out);

    GcwCachedHistorySessionCertify1* fSource;  // one reference held
    GPathName fTemporaryPath;  // the file while it is there
    GPathName fMadePath;
    GADoc fSessionDoc;
    int32_t fRecordedState = -1;
    int32_t fVerification = 0;
    GString fComment;
    GString fSessionEnv;
    GDate fStartTime;
    GDate fEndTime;
    bool fUserRead = false;
    GcwUserInfo fUser;
    bool fEditLogMade = false;
    std::unique_ptr<GcwEditLog> fEditLog;
    bool fJobInfoRead = false;
    std::unique_ptr<GcwContactInfo> fJobInfo;
};

// The format-2 part of a stored session. Verification codes: 0 read from
// the metadata, 1 made for a stretch edited outside the workflow, 2
// declared corrupt.
class GcwHistorySessionCertify2 : public GcwSessionCertify2 {
public:
    GcwHistorySessionCertify2(const GADoc& doc, VP2::Session* session);
    // A new, ended session of the root for a stretch beginning at
    // `startByte`, described by the format-1 session when there is one.
    GcwHistorySessionCertify2(const GADoc& doc, VP2::Root& root, int64_t startByte, GcwSessionCertify1* format1);
    ~GcwHistorySessionCertify2() override;

    void MarkCorrupt() { fVerification = 2; }
    int32_t GetVerification() override { return fVerification; }

private:
    int32_t fVerification;
};

class GcwHistorySession : public GcwSessionComposite {
public:
    // Owns each part it is told to own; `revisionEnd` is the file length
    // at the end of the revision that holds the session.
    GcwHistorySession(GcwHistorySessionCertify1* format1, bool ownsFormat1, GcwSessionCertify2* format2,
                      bool ownsFormat2, int64_t revisionEnd);
    ~GcwHistorySession() override;

    int32_t GetState() override;
    bool HasPrivateDict() override;
    bool GetPrivateFileID(int32_t index, GString& out) override;
    bool IsKindOf(const GName& kind) override;

    int64_t GetRevisionEnd() const { return fRevisionEnd; }
    GcwHistorySessionCertify1* GetHistoryFormat1Part() const { return fFormat1; }
    bool GetStamp(GBuffer& out);
    int64_t GetStampLength();
    // Gives the session a format-1 part (owned) where it had none.
    void SetFormat1(GcwHistorySessionCertify1* part);

private:
    GcwHistorySessionCertify1* fFormat1;
    bool fOwnsFormat1;
    GcwSessionCertify2* fFormat2Part;
    bool fOwnsFormat2;
    int64_t fRevisionEnd;
};

// For the certified-document module: the profile name, own-profile flag
// and result (0 no preflight result, 2 with errors, 1 successful) of an
// active or history session whose format-1 part is in the workflow; false
// for any other session.
bool GetSessionVudurudizStatus(GcwSession& session, GString& profileName, bool& ownProfile, int32_t& result);
