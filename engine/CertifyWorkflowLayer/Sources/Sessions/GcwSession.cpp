/*
 * Gives a session's answers when it is stored in two forms, or in none. The composite asks its
 * format-1 part first and turns to the format-2 part when that yields nothing, query by query, so
 * one session's answers can come from both. The unknown session returns its fixed title and
 * comment and reports the rest as missing. Its state waits for the history verification, which may
 * still change it.
 */
#include "GcwSession.h"

#include "GcwHistoryValues.h"
#include "GcwSessionCertify1.h"
#include "GcwSessionCertify2.h"
#include "GcwSessionHost.h"

namespace {

// The eleven contact texts of a user record.
const GString* const* GcwContactFields(const GcwUserInfo& u, const GString* (&out)[11]) {
    const GString* fields[11] = {&u.userName, &u.company, &u.street, &u.city,    &u.state,     &u.country,
                                 &u.phone,    &u.fax,     &u.email,  &u.message, &u.postalCode};
    // The pointers lead into `u` and are good only while that record lives.
    for (int i = 0; i < 11; ++i) out[i] = fields[i];
    return out;
}

}  // namespace

GcwSession::~GcwSession() = default;

GName GcwSession::ActiveSessionKind() { return GName("GcwActiveSession"); }
GName GcwSession::HistorySessionKind() { return GName("GcwHistorySession"); }
GName GcwSession::UnknownSessionKind() { return GName("GcwSessionUnknown"); }

// The temporary empty record lives until the comparison has returned.
bool GcwSession::IsEmptyUser(const GcwUserInfo& user) { return !UsersDiffer(user, GcwUserInfo()); }

bool GcwSession::UsersDiffer(const GcwUserInfo& a, const GcwUserInfo& b) {
    const GString* fa[11];
    const GString* fb[11];
    GcwContactFields(a, fa);
    GcwContactFields(b, fb);
    for (int i = 0; i < 11; ++i)
        if (!(*fa[i] == *fb[i])) return true;
    return false;
}

GcwSessionComposite::GcwSessionComposite(GcwSessionCertify1* format1, GcwSessionCertify2* format2)
    : fFormat1(format1), fFormat2(format2) {}

GcwSessionComposite::~GcwSessionComposite() = default;

bool GcwSessionComposite::GetTitle(GString& out) {
    out.Clear();
    GetSessionEnv(out);
    return !out.IsEmpty();
}

bool GcwSessionComposite::GetUserName(GString& out) {
    GcwUserInfo user;
    GetUserInfo(user);
    out = user.userName;
    return !out.IsEmpty();
}

// An empty format-1 comment counts as none, so the format-2 text shows through.
void GcwSessionComposite::GetComment(GString& out) {
    out.Clear();
    if (fFormat1) fFormat1->GetComment(out);
    if (out.IsEmpty() && fFormat2) fFormat2->GetComment(out);
}

void GcwSessionComposite::GetSessionEnv(GString& out) {
    out.Clear();
    if (fFormat1) fFormat1->GetSessionEnv(out);
    if (out.IsEmpty() && fFormat2) fFormat2->GetSessionEnv(out);
}

// Start and end are looked up separately, so the start can come from one part and the end from the
// other. The no-date is set last because a part that failed may have written to `out`.
bool GcwSessionComposite::GetStartTime(GDate& out) {
    if (fFormat1 && fFormat1->GetStartTime(out)) return true;
    if (fFormat2 && fFormat2->GetStartTime(out)) return true;
    out = GcwHistoryValues::NoDate();
    return false;
}

bool GcwSessionComposite::GetEndTime(GDate& out) {
    if (fFormat1 && fFormat1->GetEndTime(out)) return true;
    if (fFormat2 && fFormat2->GetEndTime(out)) return true;
    out = GcwHistoryValues::NoDate();
    return false;
}

// The parts are not mixed field by field. If format 1 holds only a company, the format-2 record is
// not asked, and GetUserName returns false even if that one has a name.
void GcwSessionComposite::GetUserInfo(GcwUserInfo& out) {
    out = GcwUserInfo();
    if (fFormat1) fFormat1->GetUserInfo(out);
    if (IsEmptyUser(out) && fFormat2) fFormat2->GetUserInfo(out);
}

// The edit log has no format-2 counterpart here, so callers must expect null.
GcwEditLog* GcwSessionComposite::GetEditLog() { return fFormat1 ? fFormat1->GetEditLog() : nullptr; }

GcwSessionUnknown::GcwSessionUnknown(GcwSessionHost* host, const GString& title, int64_t revisionEnd,
                                     int32_t state)
    : fHost(host), fTitle(title), fRevisionEnd(revisionEnd), fState(state) {}

GcwSessionUnknown::~GcwSessionUnknown() = default;

bool GcwSessionUnknown::GetTitle(GString& out) {
    out = fTitle;
    return !out.IsEmpty();
}

bool GcwSessionUnknown::GetUserName(GString& out) {
    out.Clear();
    return false;
}

void GcwSessionUnknown::GetComment(GString& out) { out = fComment; }

int32_t GcwSessionUnknown::GetState() {
    // Must come before the state is read, as the verification can call SetCorrupt on this object
    // and turn the result into 3. Without a host the state given at construction stands unless it
    // was changed since.
    if (fHost) fHost->VerifyHistoryOnce();
    return fState;
}

void GcwSessionUnknown::GetSessionEnv(GString& out) { out.Clear(); }

bool GcwSessionUnknown::GetStartTime(GDate& out) {
    out = GcwHistoryValues::NoDate();
    return false;
}

bool GcwSessionUnknown::GetEndTime(GDate& out) {
    out = GcwHistoryValues::NoDate();
    return false;
}

void GcwSessionUnknown::GetUserInfo(GcwUserInfo& out) { out = GcwUserInfo(); }

GcwEditLog* GcwSessionUnknown::GetEditLog() { return nullptr; }

bool GcwSessionUnknown::HasPrivateDict() { return false; }

bool GcwSessionUnknown::GetPrivateFileID(int32_t, GString& out) {
    out.Clear();
    return false;
}

bool GcwSessionUnknown::IsKindOf(const GName& kind) { return kind == UnknownSessionKind(); }
