#pragma once
// The format-1 part of a session: its record dictionary in the certified
// history, and what a record inherits from the records before it (the
// certification profile in effect, the preflight report databases).
//
// Document states of a record: 1 to 3 in the workflow (no preflight
// result, preflighted with errors, preflighted successfully), 4 a record
// written afterwards for a stretch of history recorded otherwise, 5 (never
// stored) a record whose reading or verification failed.
#include <cstdint>
#include <memory>

#include "GADict.h"
#include "GAObject.h"
#include "GDate.h"
#include "GInStream.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GString.h"
#include "GcwContactInfo.h"
#include "GcwUserInfo.h"

class GcwEditLog;
class GcwSessionHost;

class GcwSessionCertify1 : public GNonCopyable {
public:
    GcwSessionCertify1(GcwSessionHost* host, GcwSessionCertify1* previous);
    virtual ~GcwSessionCertify1();

    virtual int32_t GetDocState() = 0;
    virtual void GetComment(GString& out) = 0;
    // False when the time is the no-date.
    virtual bool GetStartTime(GDate& out) = 0;
    virtual bool GetEndTime(GDate& out) = 0;
    virtual void GetUserInfo(GcwUserInfo& out) = 0;
    virtual void GetSessionEnv(GString& out) = 0;
    // This session's job information, else the previous session's.
    virtual const GcwContactInfo* GetJobInfo() = 0;
    virtual GcwEditLog* GetEditLog() = 0;
    // The session record; an empty handle when it cannot be reached.
    virtual void GetRecordDict(GADict& out) = 0;

    GcwSessionCertify1* GetPrevious() const { return fPrevious; }
    GcwSessionHost* GetHost() const { return fHost; }
    bool HasOwnProfile() const { return fOwnProfile; }

    // The certification profile in effect: this session's own entry when it
    // has one (null for "Deleted"), else the nearest earlier one's.
    GAObject GetProfile();
    // The name of the profile in effect; false (and empty) without one.
    bool GetProfileName(GString& out);
    // The nearest session, this or earlier, whose record holds a profile or
    // a database entry; null at the start of the chain.
    GcwSessionCertify1* FindDataSession();
    // 1 the record carries a version-1 report database ("ProfileDB"), 2 a
    // version-2 one ("ReportDatabase"), 0 none; inherited when the record
    // names neither.
    int32_t GetDatabaseKind();
    // The decoded data of the stream under the key in the nearest record
    // that has the key; empty (never null) when that value is no stream.
    std::unique_ptr<GInStream> GetDataStream(const GName& key);
    std::unique_ptr<GInStream> GetProfileDBStream();
    std::unique_ptr<GInStream> GetReportDatabaseStream();
    std::unique_ptr<GInStream> GetSignOffDatabaseStream();

    // An empty stream of data.
    static std::unique_ptr<GInStream> EmptyStream();

protected:
    // Own profile entry: the profile object, or the null object for
    // "Deleted".
    void SetOwnProfile(const GAObject& profile);
    void ReleaseProfile() { fProfile = GAObject(); }
    void TakeProfileAgain(const GAObject& profile) { fProfile = profile; }

private:
    bool fOwnProfile = false;
    GAObject fProfile;
    GcwSessionCertify1* fPrevious;
    GcwSessionHost* fHost;
};
