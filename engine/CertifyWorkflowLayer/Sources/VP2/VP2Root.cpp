/*
 * Keeps one document's history in memory and moves it through a session's life: stored sessions
 * are appended first, one new session may then be started, filled with certificates and zones,
 * validated and ended. The active session is not stored separately; it is the last element of
 * fSessions while fActive is set. Certificates are shared between their session and the ordered
 * list fCertificates. The sessions decide which certificates exist, the list only their order, and
 * UpdateCertificateList reconciles the two. Tool and application identity are process-wide and
 * copied into each session at its start.
 */
#include "VP2Root.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "GOXMPToolkit.h"
#include "VP2Exception.h"
#include "VP2XMPAccess.h"

namespace {

const char kVP2ToolId[] = "com.palvenne.vp2xmp-toolkit";
const char kVP2ToolVersion[] = "1";
const char kVP2ToolText[] = "Palvenne VarnetPDF2XMP Toolkit v1";

struct VP2ApplicationIdentity {
    std::string id;
    std::string version;
    VP2::LangAlt description;
};

// One identity serves every Root of the process, built on first use. The static setters change it
// for sessions started later; a running session keeps the values it copied.
VP2ApplicationIdentity& VP2Application() {
    static VP2ApplicationIdentity identity;
    return identity;
}

const VP2::LangAlt& VP2ToolDescription() {
    static const VP2::LangAlt description = [] {
        VP2::LangAlt d;
        d.SetText("en", "en-US", kVP2ToolText);
        return d;
    }();
    return description;
}

}  // namespace

namespace VP2 {

// The store is taken as given, null included. A failed allocation throws from here, so the
// destructor does not run and no Root ever exists without a working XMP.
Root::Root(std::unique_ptr<PrivateDataReaderWriter> store) : fStore(std::move(store)) {
    fXMP = GOXMPToolkit::NewEmpty();
    if (!fXMP) ThrowToolkitError(-1);
}

Root::~Root() {
    // Sessions first: they clear the links of certificates still shared.
    Reset();
    GOXMPToolkit::Free(fXMP);
}

// Certificates that callers still share survive this, but with their session link cleared by
// ~Session. fActive has to fall together with the sessions, or the next one appended would count
// as active.
void Root::Reset() {
    fSessions.clear();
    fActive = false;
    fPending.reset();
    fCertificates.clear();
}

std::vector<Session*> Root::Sessions() const {
    std::vector<Session*> sessions;
    sessions.reserve(fSessions.size());
    for (const auto& session : fSessions) sessions.push_back(session.get());
    return sessions;
}

// Being active is a matter of position: with the flag set, whatever session stands last is the
// active one. Code that appends or erases at the end must therefore keep fActive in step.
Session* Root::ActiveSession() const { return fActive && !fSessions.empty() ? fSessions.back().get() : nullptr; }

Session* Root::FindSession(int32_t sessionId) const {
    for (const auto& session : fSessions) {
        if (session->GetSessionId() == sessionId) return session.get();
    }
    return nullptr;
}

// Users are told apart by object, not by content: two User objects with equal fields are both
// listed, while one object shared by three sessions appears once.
std::vector<UserPtr> Root::Users() const {
    std::vector<UserPtr> users;
    for (const auto& session : fSessions) {
        const UserPtr& user = session->GetUser();
        if (user && std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
    }
    return users;
}

void Root::SetUser(const UserPtr& user) {
    // Setting the same object again changes nothing, not even an active session that was given
    // another user directly.
    if (user == fUser) return;
    // Shared ownership: a user some session holds stays that same object.
    fUser = user;
    // Ended and stored sessions keep the user they had; only the active one follows the change.
    if (Session* active = ActiveSession()) active->SetUser(fUser);
}

// The start byte is not set here and stays at -1, so the caller must set it before EndSession,
// whose validation refuses a negative one.
Session* Root::StartSession(bool adoptPending) {
    if (ActiveSession()) throw SimpleException(SimpleException::kSessionAlreadyActive);
    int32_t greatest = 0;
    // The new id is one above the greatest in use, not the session count: ids 1, 2 and 5 give 6,
    // and an empty history gives 1. Gaps left by removed sessions are not filled.
    for (const auto& session : fSessions) greatest = std::max(greatest, session->GetSessionId());
    std::unique_ptr<Session> session(new Session());
    session->SetSessionId(greatest + 1);
    session->SetUser(fUser);
    session->SetStartTime(NowUTC());
    session->SetToolId(kVP2ToolId);
    session->SetToolVersion(kVP2ToolVersion);
    session->ToolDescription() = VP2ToolDescription();
    session->SetApplId(VP2Application().id);
    session->SetApplVersion(VP2Application().version);
    session->ApplDescription() = VP2Application().description;
    fSessions.push_back(std::move(session));
    fActive = true;
    Session* active = fSessions.back().get();
    // Without adoptPending the pending certificate stays with the root for a later session. With
    // it, ownership passes to the shared pointer, so fPending is empty afterwards and the
    // certificate cannot be adopted twice.
    if (adoptPending && fPending) {
        CertificatePtr pending(fPending.release());
        active->AddCertificate(pending);
        fCertificates.push_back(pending);
    }
    return active;
}

void Root::FinishActiveSession() {
    Session* active = ActiveSession();
    if (!active) throw SimpleException(SimpleException::kNoActiveSession);
    active->Validate();
    // Each certificate is checked by the class registered under exactly its own id. The first
    // failure throws, and nothing has been changed by then, so the caller can correct the session
    // and try again.
    for (const CertificatePtr& certificate : active->GetCertificates()) {
        const CertificateClass* certificateClass = CertificateClassRegistry::FindExact(certificate->GetClassId());
        if (!certificateClass) throw SimpleException(SimpleException::kCertificateClassNotRegistered);
        certificateClass->Validate(*certificate);
    }
}

Session* Root::EndSession() {
    // The checks run before the end time is written and the flag cleared; a throw here leaves the
    // session active and not ended.
    FinishActiveSession();
    Session* active = ActiveSession();
    active->SetEndTime(NowUTC());
    fActive = false;
    return active;
}

// Erases one session or everything up to and including it. With four sessions and index 2,
// withEarlier leaves only the last, otherwise the first, second and fourth remain. The certificate
// list still holds the erased sessions' certificates until its next update.
void Root::RemoveSessionAt(size_t index, bool withEarlier) {
    if (index >= fSessions.size()) throw std::out_of_range("no session at this index");
    // Once the last session goes, the one before it moves to the end; clearing the flag keeps that
    // finished session from becoming active again.
    if (index + 1 == fSessions.size()) fActive = false;
    const auto end = fSessions.begin() + static_cast<std::ptrdiff_t>(index) + 1;
    fSessions.erase(withEarlier ? fSessions.begin() : end - 1, end);
}

void Root::RemoveSession(size_t index, bool withEarlier) { RemoveSessionAt(index, withEarlier); }

void Root::RemoveSession(const Session* session, bool withEarlier) {
    const auto it = std::find_if(fSessions.begin(), fSessions.end(),
                                 [session](const std::unique_ptr<Session>& s) { return s.get() == session; });
    if (it == fSessions.end()) throw std::out_of_range("the session is not one of the history's");
    RemoveSessionAt(static_cast<size_t>(it - fSessions.begin()), withEarlier);
}

bool Root::RegisterChange(const Zones& paths) {
    Session* active = ActiveSession();
    if (!active) throw SimpleException(SimpleException::kNoActiveSession);
    active->GetZones().insert(paths.begin(), paths.end());
    bool affected = false;
    for (const auto& session : fSessions) {
        // The active session is the last, so this loop reaches precisely the earlier ones.
        if (session.get() == active) break;
        for (const CertificatePtr& certificate : session->GetCertificates()) {
            if (certificate->Invalidate(paths)) affected = true;
        }
    }
    for (const CertificatePtr& certificate : active->GetCertificates()) {
        // The active session's own statements are not invalidated but
        // become unknown again.
        if (ZonesOverlap(certificate->GetZones(), paths)) {
            certificate->SetState(Certificate::kUnknown);
            affected = true;
        }
    }
    return affected;
}

// Keeps the existing order for certificates still held, drops repeats, then appends the newcomers
// session by session. A list of A, B, A with sessions holding B and C becomes B, C. Within one
// session newcomers follow the order of a pointer set, not the order in which they were added.
void Root::UpdateCertificateList() {
    std::set<Certificate*> held;
    for (const auto& session : fSessions) {
        for (const CertificatePtr& certificate : session->GetCertificates()) held.insert(certificate.get());
    }
    std::vector<CertificatePtr> list;
    std::set<Certificate*> listed;
    for (const CertificatePtr& certificate : fCertificates) {
        if (held.count(certificate.get()) != 0 && listed.insert(certificate.get()).second) list.push_back(certificate);
    }
    for (const auto& session : fSessions) {
        for (const CertificatePtr& certificate : session->GetCertificates()) {
            if (listed.insert(certificate.get()).second) list.push_back(certificate);
        }
    }
    fCertificates.swap(list);
}

std::vector<CertificatePtr> Root::Certificates() {
    UpdateCertificateList();
    return fCertificates;
}

// The index refers to the list after its update, and both checks come before any change. Session
// and list are then extended together, so the next update finds the certificate already placed.
void Root::AddCertificate(size_t index, std::unique_ptr<Certificate> certificate) {
    Session* active = ActiveSession();
    if (!active) throw SimpleException(SimpleException::kNoActiveSession);
    UpdateCertificateList();
    if (index > fCertificates.size()) throw std::out_of_range("certificate index beyond the list");
    if (!certificate) return;
    CertificatePtr shared(certificate.release());
    active->AddCertificate(shared);
    fCertificates.insert(fCertificates.begin() + static_cast<std::ptrdiff_t>(index), shared);
}

void Root::AppendCertificate(std::unique_ptr<Certificate> certificate) {
    Session* active = ActiveSession();
    if (!active) throw SimpleException(SimpleException::kNoActiveSession);
    // The update has to precede size(), because stale entries would otherwise give an index beyond
    // the list that AddCertificate has brought up to date.
    UpdateCertificateList();
    AddCertificate(fCertificates.size(), std::move(certificate));
}

void Root::RemoveCertificate(size_t index) {
    if (index >= fCertificates.size()) throw std::out_of_range("no certificate at this index");
    // The index is taken against the list as it stands, without an update, so that several
    // removals in a row can use indices from one earlier listing. A certificate without a session
    // is left alone.
    const CertificatePtr certificate = fCertificates[index];
    if (Session* session = certificate->GetSession()) session->RemoveCertificate(certificate);
}

void Root::ReorderCertificates(const std::vector<CertificatePtr>& order) {
    UpdateCertificateList();
    // Equal length, membership and no repeats together prove a permutation. For a list of A, B, C
    // the order C, A, A fails at its third entry, and the present order is kept.
    bool complete = order.size() == fCertificates.size();
    std::set<Certificate*> seen;
    for (size_t i = 0; complete && i < order.size(); ++i) {
        const bool listed = std::find(fCertificates.begin(), fCertificates.end(), order[i]) != fCertificates.end();
        complete = listed && seen.insert(order[i].get()).second;
    }
    if (!complete) throw SimpleException(SimpleException::kSortNeedsAllCertificates);
    fCertificates = order;
}

void Root::SetPendingCertificate(std::unique_ptr<VudurudizCertificate> certificate) {
    fPending = std::move(certificate);
}

void Root::ReplaceWorkingXMP(void* xmp) {
    // Handing in the packet already held must do nothing: freeing it first would leave fXMP
    // pointing at released memory.
    if (!xmp || xmp == fXMP) return;
    GOXMPToolkit::Free(fXMP);
    fXMP = xmp;
}

// Neither fActive nor the certificate list is touched. Stored sessions belong before StartSession,
// since one appended later would take the last place and with it the active role.
void Root::AppendStoredSession(std::unique_ptr<Session> session) {
    if (session) fSessions.push_back(std::move(session));
}

void Root::SetApplicationId(const std::string& id) { VP2Application().id = id; }
void Root::SetApplicationVersion(const std::string& version) { VP2Application().version = version; }
LangAlt& Root::ApplicationDescription() { return VP2Application().description; }
const std::string& Root::GetApplicationId() { return VP2Application().id; }
const std::string& Root::GetApplicationVersion() { return VP2Application().version; }

void Root::ClearApplicationIdentity() {
    VP2Application().id.clear();
    VP2Application().version.clear();
    VP2Application().description.Clear();
}

}  // namespace VP2
