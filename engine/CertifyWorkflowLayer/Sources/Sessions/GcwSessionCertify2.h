#pragma once
// The format-2 part of a session: a session of the version-2 history in
// the document's metadata. The part does not own the version-2 session.
#include <cstdint>
#include <ctime>

#include "GADoc.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GNonCopyable.h"
#include "GString.h"
#include "GcwUserInfo.h"

namespace VP2 {
class Root;
class Session;
}  // namespace VP2

class GcwSessionCertify2 : public GNonCopyable {
public:
    GcwSessionCertify2(const GADoc& doc, VP2::Session* session);
    virtual ~GcwSessionCertify2();

    // What the verification of the version-2 history found; 0 for the
    // session in progress.
    virtual int32_t GetVerification() = 0;

    const GADoc& GetDocument() const { return fDoc; }
    VP2::Session* GetSession() const { return fSession; }

    // The default-language text of the comment.
    void GetComment(GString& out) const;
    // False, and the no-date, for a time whose fields are all zero.
    bool GetStartTime(GDate& out) const;
    bool GetEndTime(GDate& out) const;
    // The application's description, else the tool's.
    void GetSessionEnv(GString& out) const;
    // The contact fields of the session's user (empty without one).
    void GetUserInfo(GcwUserInfo& out) const;
    // Hands the root a new user of the preferences' contact texts when they
    // differ from the session's current user.
    void SetUserFromPreferences(const GcwUserInfo& preferences, VP2::Root& root);
    // A version-2 time as a date; false, and the no-date, when unset.
    static bool DateOf(const std::tm& time, GDate& out);
    // MD4 of the stream's decoded data; false (and empty) for no stream.
    static bool DigestStream(const GAObject& stream, GBuffer& out);

protected:
    void SetSession(VP2::Session* session) { fSession = session; }

private:
    GADoc fDoc;
    VP2::Session* fSession;
};
