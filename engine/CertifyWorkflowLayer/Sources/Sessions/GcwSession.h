#pragma once
// One entry of a certified document's ordered list of sessions, asked for
// its title, user, comment, times, state, user information and edit log
// without regard to how it is stored. A recorded session may exist in the
// dictionary form (format 1) and in the metadata form (format 2) at once:
// a composite answers from its format-1 part first and from its format-2
// part when the first has nothing. An unknown session stands for a stretch
// of history that no readable record describes.
//
// States: 0 not in the workflow, 1 in the workflow and intact, 2 edited
// outside the workflow, 3 corrupt.
#include <cstdint>

#include "GDate.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GString.h"
#include "GcwUserInfo.h"

class GcwEditLog;
class GcwSessionCertify1;
class GcwSessionCertify2;
class GcwSessionHost;

class GcwSession : public GNonCopyable {
public:
    virtual ~GcwSession();

    // The text that names the session in lists; true when not empty.
    virtual bool GetTitle(GString& out) = 0;
    virtual bool GetUserName(GString& out) = 0;
    virtual void GetComment(GString& out) = 0;
    virtual int32_t GetState() = 0;
    bool IsInWorkflow() { return GetState() == 1; }
    // The name and version of the program that recorded the session.
    virtual void GetSessionEnv(GString& out) = 0;
    // False, and the no-date (1 January 1900), when unknown.
    virtual bool GetStartTime(GDate& out) = 0;
    virtual bool GetEndTime(GDate& out) = 0;
    virtual void GetUserInfo(GcwUserInfo& out) = 0;
    virtual GcwEditLog* GetEditLog() = 0;
    virtual bool HasPrivateDict() = 0;
    virtual bool GetPrivateFileID(int32_t index, GString& out) = 0;
    virtual bool IsKindOf(const GName& kind) = 0;

    // The kind names IsKindOf answers to.
    static GName ActiveSessionKind();
    static GName HistorySessionKind();
    static GName UnknownSessionKind();

    // Whether the eleven contact texts are all empty (the workstation's do
    // not count).
    static bool IsEmptyUser(const GcwUserInfo& user);
    // Whether any of the eleven contact texts differ.
    static bool UsersDiffer(const GcwUserInfo& a, const GcwUserInfo& b);
};

class GcwSessionComposite : public GcwSession {
public:
    // Either part may be null; the composite does not own them.
    GcwSessionComposite(GcwSessionCertify1* format1, GcwSessionCertify2* format2);
    ~GcwSessionComposite() override;

    bool GetTitle(GString& out) override;
    bool GetUserName(GString& out) override;
    void GetComment(GString& out) override;
    void GetSessionEnv(GString& out) override;
    bool GetStartTime(GDate& out) override;
    bool GetEndTime(GDate& out) override;
    void GetUserInfo(GcwUserInfo& out) override;
    GcwEditLog* GetEditLog() override;

    GcwSessionCertify1* GetFormat1Part() const { return fFormat1; }
    GcwSessionCertify2* GetFormat2Part() const { return fFormat2; }

protected:
    void SetFormat1Part(GcwSessionCertify1* part) { fFormat1 = part; }
    void SetFormat2Part(GcwSessionCertify2* part) { fFormat2 = part; }

private:
    GcwSessionCertify1* fFormat1;
    GcwSessionCertify2* fFormat2;
};

class GcwSessionUnknown : public GcwSession {
public:
    // `state` 0 or 2; `revisionEnd` the length of the file revision the
    // session stands for, -1 for the session in progress.
    GcwSessionUnknown(GcwSessionHost* host, const GString& title, int64_t revisionEnd, int32_t state);
    ~GcwSessionUnknown() override;

    void SetComment(const GString& comment) { fComment = comment; }
    // Declared corrupt by the verification of the history.
    void SetCorrupt() { fState = 3; }
    int64_t GetRevisionEnd() const { return fRevisionEnd; }

    bool GetTitle(GString& out) override;
    bool GetUserName(GString& out) override;
    void GetComment(GString& out) override;
    // Runs the history verification first when it has not run since the
    // session list was rebuilt.
    int32_t GetState() override;
    void GetSessionEnv(GString& out) override;
    bool GetStartTime(GDate& out) override;
    bool GetEndTime(GDate& out) override;
    void GetUserInfo(GcwUserInfo& out) override;
    GcwEditLog* GetEditLog() override;
    bool HasPrivateDict() override;
    bool GetPrivateFileID(int32_t index, GString& out) override;
    bool IsKindOf(const GName& kind) override;

private:
    GcwSessionHost* fHost;
    GString fTitle;
    GString fComment;
    int64_t fRevisionEnd;
    int32_t fState;
};
