/*
 * Turns a stored format-1 session stream into something that can be queried, and joins it with a
 * format-2 part into one session with one state. Construction unpacks the stream into a temporary
 * PDF, opens it and reads texts, times, profile and state from its record. User, job information
 * and edit log are read from that open document on first request, so it stays open until the part
 * is destroyed, unless the record proved corrupt. Stamps come from the certified file instead, if
 * need be from older copies of the stream. A verification verdict set from outside can override
 * the recorded state.
 */
#include "GcwHistorySession.h"

#include <exception>
#include <set>

#include "GAObjectImp.h"
#include "GAPDFFile.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwJobInfo.h"
#include "GcwPDFFileSession.h"
#include "GcwSessionHost.h"
#include "GcwTemporaryFile.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GWinAnsiEncoding.h"
#include "VP2Root.h"
#include "VP2Session.h"

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;

namespace {

// An empty buffer counts as all zero, because the loop then has nothing to reject.
bool GcwAllZero(const GBuffer& bytes) {
    for (int32_t i = 0; i < bytes.Length(); ++i)
        if (bytes.Data()[i] != 0) return false;
    return true;
}

// A workflow text by number, as UTF-8.
std::string GcwEngineText(int32_t id) { return GStringTable::GetString(id).ToStdString(GUTF8Encoding::Instance()); }

VP2::Time GcwVP2Time(const GDate& date) {
    VP2::Time time{};
    date.ToTm(time);
    return time;
}

}  // namespace

GcwCachedHistorySessionCertify1::GcwCachedHistorySessionCertify1(GcwSessionHost* host, int32_t index)
    : GACachedObject(host->GetCertifiedDocument()), fHost(host), fIndex(index) {}

GcwCachedHistorySessionCertify1::~GcwCachedHistorySessionCertify1() = default;

GAObject GcwCachedHistorySessionCertify1::Compute() { return fHost->GetSessionRecord(fIndex); }

// A recorded state of -1 means "not decided yet" while Read runs. Whatever is still -1 afterwards
// becomes 5, so callers never see it. The dates are preset because Read can end before it reaches
// them.
GcwHistorySessionCertify1::GcwHistorySessionCertify1(GcwSessionHost* host, GcwCachedHistorySessionCertify1* source,
                                                     GcwSessionCertify1* previous)
    : GcwSessionCertify1(host, previous), fSource(source) {
    if (fSource) fSource->AddRef();
    fStartTime = V::NoDate();
    fEndTime = V::NoDate();
    // When a constructor raises, its destructor does not run, and the reference on the source and
    // the temporary file would stay behind. A failed read therefore becomes state 5 here.
    try {
        Read();
    } catch (const GException&) {
        fRecordedState = 5;
    } catch (const std::exception&) {
        fRecordedState = 5;
    }
    if (fRecordedState == -1) fRecordedState = 5;
    // A session document that holds no readable record is of no further use.
    if (fRecordedState == 5) DropSessionDocument();
}

GcwHistorySessionCertify1::~GcwHistorySessionCertify1() {
    ReleaseProfile();
    DropSessionDocument();
    fEditLog.reset();
    fJobInfo.reset();
    if (fSource) fSource->Release();
}

// The order matters: the profile may belong to the session document, so it goes before the close,
// and the file is deleted only once the document opened from it is closed. A second call is
// harmless, as the handle and the path are reset; the destructor relies on this after a failed
// construction.
void GcwHistorySessionCertify1::DropSessionDocument() {
    ReleaseProfile();
    if (fSessionDoc.IsValid()) {
        try {
            fSessionDoc.Close();
        } catch (...) {
            // The file goes all the same.
        }
    }
    fSessionDoc = GADoc();
    if (!fTemporaryPath.GetString().IsEmpty()) GFileSystem::DeleteNoThrow(fTemporaryPath);
    fTemporaryPath = GPathName();
}

// A state of 5 set here is final, because ReadRecord takes the recorded state only while the field
// is still -1. A stream dictionary without a numeric version thus makes the session corrupt even
// when the record inside reads well.
void GcwHistorySessionCertify1::Read() {
    const GAObject object = GetSessionStream();
    if (!object.IsValid() || object.GetType() != kGAStream) fRecordedState = 5;
    GAStream stream;
    if (object.IsValid() && object.GetType() == kGAStream) stream = GAStream(object);
    if (stream.IsValid()) {
        GADict dict;
        stream.GetDict(dict);
        double version = 0;
        if (!V::GetNumber(dict, K::kVersion, version)) fRecordedState = 5;
        // The path goes into the member before anything is written, so that DropSessionDocument
        // can delete a half-written file when writing or opening raises.
        fTemporaryPath = GcwTemporaryFile::MakePath("HistSes_XXXXX.pdf");
        fMadePath = fTemporaryPath;
        if (!fTemporaryPath.GetString().IsEmpty()) {
            GBuffer data;
            stream.GetData(data);
            {
                // The inner block ends the output stream's life, so the file is written and closed
                // before the document is opened from the same path.
                GFileOutStream out(fTemporaryPath, true);
                if (!data.IsEmpty()) out.Write(data);
            }
            fSessionDoc = GADoc(fTemporaryPath);
        }
    }
    ReadRecord();
}

void GcwHistorySessionCertify1::ReadRecord() {
    GADict record;
    GetRecordDict(record);
    if (!record.IsValid()) {
        fRecordedState = 5;
        return;
    }
    double version = 0;
    if (!V::GetNumber(record, K::kVersion, version)) fRecordedState = 5;
    V::GetText(record, K::kComment, fComment);
    // Names carry the system's code page, which is Windows-1252 here.
    GBuffer env;
    if (V::GetName(record, K::kSessionEnv, env)) fSessionEnv = GString(env, GWinAnsiEncoding::Instance());
    V::GetDate(record, K::kStartTime, fStartTime);
    V::GetDate(record, K::kEndTime, fEndTime);
    // There are three cases: a missing or null entry sets no own profile, a dictionary is passed
    // on as it is, and a value of another type passes an empty object, so SetOwnProfile is still
    // called.
    const GAObject profile = V::Get(record, K::kNewProfile);
    if (profile.IsValid() && profile.GetType() != kGANull)
        SetOwnProfile(profile.GetType() == kGADict ? profile : GAObject());
    if (fRecordedState == -1) {
        int32_t state = 0;
        // The stored number is taken over without a range check, and a missing one gives 5. A
        // stored -1 also ends as 5, through the constructor's last test.
        fRecordedState = V::GetInteger(record, K::kDocState, state) ? state : 5;
    }
}

// The verdict is 0 until a verification sets it, and only then is the host asked. With a recorded
// state of 1, verdict 1 gives 1 and verdict 2 gives 5; a verdict still at 0 leaves the recorded
// state. GetRecordedState reads the field without starting a verification.
int32_t GcwHistorySessionCertify1::GetDocState() {
    if (fVerification == 0 && GetHost()) GetHost()->VerifyHistoryOnce();
    return fVerification == 2 ? 5 : fRecordedState;
}

// The result depends on the date alone: `out` is filled in both cases and holds the no-date when
// this returns false.
bool GcwHistorySessionCertify1::GetStartTime(GDate& out) {
    out = fStartTime;
    return !V::IsNoDate(out);
}

bool GcwHistorySessionCertify1::GetEndTime(GDate& out) {
    out = fEndTime;
    return !V::IsNoDate(out);
}

void GcwHistorySessionCertify1::GetUserInfo(GcwUserInfo& out) {
    if (!fUserRead) {
        // Set before the attempt, so a record that fails to read is not tried again; later calls
        // return the empty user kept below.
        fUserRead = true;
        GADict record;
        GetRecordDict(record);
        try {
            fUser.ReadUserInfo(V::Get(record, K::kUserID));
        } catch (const GException&) {
            fUser = GcwUserInfo();
        }
    }
    out = fUser;
}

// Walks back through the earlier sessions until one has complete job information. If session 3 has
// none and session 2 has, the caller gets session 2's object. The pointer belongs to the session
// that holds it and must not be deleted or kept beyond that session's life.
const GcwContactInfo* GcwHistorySessionCertify1::GetJobInfo() {
    if (!fJobInfoRead) {
        fJobInfoRead = true;
        GADict record, job;
        GetRecordDict(record);
        if (V::GetDict(record, K::kJobInfo, job)) {
            // Read can stop halfway and leave the object partly filled, so it fills a local one
            // that becomes the member only on success.
            std::unique_ptr<GcwContactInfo> info(new GcwContactInfo());
            // A record that lacks a text is no job information of this
            // session: the one before it stands.
            if (GcwJobInfo::Read(job, *info)) fJobInfo = std::move(info);
        }
    }
    if (fJobInfo) return fJobInfo.get();
    return GetPrevious() ? GetPrevious()->GetJobInfo() : nullptr;
}

// Never gives null: a log that cannot be read is cleared and returned empty. The part keeps
// ownership, and the reading is done once.
GcwEditLog* GcwHistorySessionCertify1::GetEditLog() {
    if (!fEditLogMade) {
        fEditLogMade = true;
        fEditLog.reset(new GcwEditLog());
        GADict record;
        GetRecordDict(record);
        try {
            fEditLog->Read(V::Get(record, K::kEditLog), V::Get(record, K::kApplications));
        } catch (const GException&) {
            fEditLog->Clear();
        }
    }
    return fEditLog.get();
}

// Searches the session document anew on each call and caches nothing. Callers can go on with the
// result unchecked where a lookup in an empty dictionary simply fails, since `out` is emptied
// first and again on an exception.
void GcwHistorySessionCertify1::GetRecordDict(GADict& out) {
    out = GADict();
    if (!fSessionDoc.IsValid()) return;
    try {
        GcwHistoryFormat1::FindSessionRecord(fSessionDoc, out);
    } catch (const GException&) {
        out = GADict();
    }
}

GAObject GcwHistorySessionCertify1::GetSessionStream() {
    if (!fSource) return GAObject();
    try {
        const GAObject object = fSource->Get();
        if (object.IsValid() && object.GetType() == kGAStream) return object;
    } catch (const GException&) {
        // A record that cannot be reached is no stream.
    }
    return GAObject();
}

// Reads the value straight from the file bytes at an offset, which also reaches copies of the
// stream that a later revision has replaced. `out` is written only on success, and GetStamp
// depends on that.
bool GcwHistorySessionCertify1::ReadStampAt(const GAStream& stream, int64_t offset, GBuffer& out) {
    const GADoc doc = stream.GetDoc();
    GAPDFFile* file = doc.GetPDFFile();
    if (!file || offset <= 0) return false;
    GcwPDFFileSession scanned(*file, static_cast<uint64_t>(offset));
    GBuffer bytes;
    if (!scanned.GetValue(bytes)) return false;
    // Bytes scanned from the file are still encrypted, and the key material depends on the
    // object's number and generation. The length is tested afterwards because decryption can
    // change it.
    doc.DecryptData(bytes, static_cast<int32_t>(stream.GetObjectNumber()), stream.GetGeneration());
    if (bytes.Length() != 16) return false;
    out = bytes;
    return true;
}

bool GcwHistorySessionCertify1::GetStamp(GBuffer& out) {
    out = GBuffer();
    try {
        const GAObject object = GetSessionStream();
        if (!object.IsValid()) return false;
        const GAStream stream(object);
        GADict dict;
        stream.GetDict(dict);
        GBuffer stamp;
        if (!V::GetBytes(dict, K::kStamp, stamp) || stamp.Length() != 16) return false;
        if (!GcwAllZero(stamp)) {
            out = stamp;
            return true;
        }
        // The final stamp was written into the file after the save.
        if (!stream.IsIndirect()) return false;
        int64_t offset = stream.GetDoc().GetObjectOffset(stream);
        if (offset <= 0) return false;
        // The result is ignored on purpose: after a failed read `stamp` still holds its zero
        // bytes, so the loop goes on to the earlier copies. Inside the loop a failed read ends the
        // search.
        ReadStampAt(stream, offset, stamp);
        // Earlier copies of the stream, each revision at most once: a file
        // whose revisions lead round in a circle ends the walk.
        std::set<int64_t> visited;
        // With copies at 9000 and 4000 holding zeros and one at 1200 holding a stamp, the walk
        // notes 9000, reads 4000, notes it, reads 1200 and stops there. If the step back from 4000
        // led to 9000 again, the result would be false.
        while (GcwAllZero(stamp)) {
            if (!visited.insert(offset).second) return false;
            offset = GetStampOffsetBefore(offset);
            if (offset < 0 || visited.count(offset)) return false;
            if (!ReadStampAt(stream, offset, stamp)) return false;
        }
        out = stamp;
        return true;
    } catch (const GException&) {
        out = GBuffer();
        return false;
    }
}

uint32_t GcwHistorySessionCertify1::GetStampLength() {
    GBuffer stamp;
    return GetStamp(stamp) ? GcwHistoryCheckSumGenerator::GetLength(stamp) : 0;
}

// The offset of a later copy is used to find the revision that ends there, and the stream is then
// looked up as that revision knew it. Missing revisions, offsets of zero or less and exceptions
// all become -1, the one value GetStamp tests for.
int64_t GcwHistorySessionCertify1::GetStampOffsetBefore(int64_t offset) {
    try {
        const GAObject stream = GetSessionStream();
        if (!stream.IsValid() || !stream.IsIndirect()) return -1;
        const GADoc doc = stream.GetDoc();
        const int32_t revision = doc.FindRevision(offset);
        if (revision < 0) return -1;
        const int64_t found = doc.GetObjectOffsetInRevision(static_cast<int32_t>(stream.GetObjectNumber()),
                                                            stream.GetGeneration(), revision);
        return found > 0 ? found : -1;
    } catch (const GException&) {
        return -1;
    }
}

bool GcwHistorySessionCertify1::HasPrivateDict() {
    GADict record, priv;
    GetRecordDict(record);
    return V::GetDict(record, K::kPrivate, priv);
}

// A missing dictionary, array or element leaves `entry` empty, so the callers' lookups treat a bad
// index like an absent key.
GADict GcwHistorySessionCertify1::GetPrivateEntry(int32_t index) {
    GADict record, priv, entry;
    GAArray sessions;
    GetRecordDict(record);
    if (V::GetDict(record, K::kPrivate, priv) && V::GetArray(priv, K::kSessions, sessions))
        V::GetDict(sessions, index, entry);
    return entry;
}

// A missing or non-boolean flag counts as not valid.
bool GcwHistorySessionCertify1::IsEntryValid(int32_t index) {
    bool valid = false;
    return V::GetBool(GetPrivateEntry(index), K::kValid, valid) && valid;
}

bool GcwHistorySessionCertify1::GetEntrySessionStamp(int32_t index, GBuffer& out) {
    V::GetBytes(GetPrivateEntry(index), K::kSessionStamp, out);
    return true;
}

bool GcwHistorySessionCertify1::GetEntryFileID(int32_t index, GString& out) {
    return V::GetNameText(GetPrivateEntry(index), K::kFileID, out);
}

GcwHistorySessionCertify2::GcwHistorySessionCertify2(const GADoc& doc, VP2::Session* session)
    : GcwSessionCertify2(doc, session), fVerification(0) {}

// The base class starts with a null session because the session exists only after StartSession;
// SetSession hands it over before anything else uses it.
GcwHistorySessionCertify2::GcwHistorySessionCertify2(const GADoc& doc, VP2::Root& root, int64_t startByte,
                                                     GcwSessionCertify1* format1)
    : GcwSessionCertify2(doc, nullptr), fVerification(1) {
    VP2::Session* session = root.StartSession(false);
    SetSession(session);
    session->SetStartByte(startByte);
    // A new session starts now and ending stamps the current time: the
    // stretch keeps its own times, or none.
    VP2::Time start{}, end{};
    if (format1) {
        GString comment;
        format1->GetComment(comment);
        session->Comment().SetDefaultText(comment.ToStdString(GUTF8Encoding::Instance()));
        GDate date;
        if (format1->GetStartTime(date)) start = GcwVP2Time(date);
        if (format1->GetEndTime(date)) end = GcwVP2Time(date);
        GcwUserInfo user;
        format1->GetUserInfo(user);
        SetUserFromPreferences(user, root);
    } else {
        session->Comment().SetDefaultText(GcwEngineText(1201082));
        // Without a format-1 record nobody is known to have made the change, so the user is
        // cleared explicitly.
        session->SetUser(VP2::UserPtr());
    }
    session->SetStartTime(start);
    // The change and its description are entered while the session is still open, before
    // EndSession.
    root.RegisterChange(VP2::Zones{"/All"});
    VP2::LangAlt description;
    description.SetDefaultText(GcwEngineText(1201110));
    session->ChangeDescriptions().push_back(description);
    root.EndSession();
    // Must follow EndSession, which would otherwise overwrite it with the current time. With no
    // recorded end, the zeroed time is stored.
    session->SetEndTime(end);
}

GcwHistorySessionCertify2::~GcwHistorySessionCertify2() = default;

// The two parts are kept twice: the base class answers the general queries through its pointers,
// and the typed ones here serve stamps, verification and deletion.
GcwHistorySession::GcwHistorySession(GcwHistorySessionCertify1* format1, bool ownsFormat1,
                                     GcwSessionCertify2* format2, bool ownsFormat2, int64_t revisionEnd)
    : GcwSessionComposite(format1, format2),
      fFormat1(format1),
      fOwnsFormat1(ownsFormat1),
      fFormat2Part(format2),
      fOwnsFormat2(ownsFormat2),
      fRevisionEnd(revisionEnd) {}

GcwHistorySession::~GcwHistorySession() {
    if (fOwnsFormat1) delete fFormat1;
    if (fOwnsFormat2) delete fFormat2Part;
}

// Both copies of the pointer must change together, or the base class would go on answering from
// the deleted part. The part passed in must not be the one already owned, since that is deleted
// first.
void GcwHistorySession::SetFormat1(GcwHistorySessionCertify1* part) {
    if (fOwnsFormat1) delete fFormat1;
    fFormat1 = part;
    fOwnsFormat1 = true;
    SetFormat1Part(part);
}

// The format-1 state is fetched first because that may run the history verification, whose outcome
// the format-2 code should already reflect. With a single part, its own code decides; with no part
// at all, the session counts as edited outside the workflow.
int32_t GcwHistorySession::GetState() {
    const int32_t state1 = fFormat1 ? fFormat1->GetDocState() : -1;
    const int32_t code2 = fFormat2Part ? fFormat2Part->GetVerification() : -1;
    if (!fFormat1) {
        if (!fFormat2Part) return 2;
        return code2 == 0 ? 1 : code2 == 1 ? 2 : 3;
    }
    if (!fFormat2Part) {
        switch (state1) {
            case 0:
                return 0;
            case 4:
                return 2;
            case 5:
                return 3;
            default:
                return 1;
        }
    }
    // With both parts present, corruption in either one wins, but "outside the workflow" needs
    // both to agree. State 4 with code 1 gives 2, while state 4 with code 0 gives 1.
    if (state1 == 5 || code2 == 2) return 3;
    if (state1 == 4 && code2 == 1) return 2;
    return 1;
}

bool GcwHistorySession::HasPrivateDict() { return fFormat1 && fFormat1->HasPrivateDict(); }

bool GcwHistorySession::GetPrivateFileID(int32_t index, GString& out) {
    out.Clear();
    return fFormat1 && fFormat1->GetEntryFileID(index, out);
}

bool GcwHistorySession::IsKindOf(const GName& kind) { return kind == HistorySessionKind(); }

bool GcwHistorySession::GetStamp(GBuffer& out) {
    out = GBuffer();
    return fFormat1 && fFormat1->GetStamp(out);
}

// -1 means there is no format-1 part, 0 that the part has no stamp.
int64_t GcwHistorySession::GetStampLength() { return fFormat1 ? static_cast<int64_t>(fFormat1->GetStampLength()) : -1; }

bool GetSessionVudurudizStatus(GcwSession& session, GString& profileName, bool& ownProfile, int32_t& result) {
    if (!session.IsKindOf(GcwSession::ActiveSessionKind()) && !session.IsKindOf(GcwSession::HistorySessionKind()))
        return false;
    // The kind test above is what permits this cast: an unknown session is no composite and has
    // been turned away by then.
    GcwSessionCertify1* part = static_cast<GcwSessionComposite&>(session).GetFormat1Part();
    if (!part) return false;
    const int32_t state = part->GetDocState();
    if (state < 1 || state > 3) return false;
    profileName.Clear();
    part->GetProfileName(profileName);
    ownProfile = part->HasOwnProfile();
    // The document states 1, 2 and 3 become 0, 2 and 1: the last two swap their order, so the
    // state cannot be passed on by subtraction.
    result = state == 1 ? 0 : state == 2 ? 2 : 1;
    return true;
}
