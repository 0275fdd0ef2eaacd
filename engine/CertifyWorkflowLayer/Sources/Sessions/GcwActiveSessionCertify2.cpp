/*
 * Edits the active session of a document's version-2 history in place: its times, comment, user
 * and certificates. The history holds one certificate list for its sessions, so the code filters
 * out this session's entries, takes indexes relative to that filtered list, and translates them
 * back to positions in the full list before changing it. Wrappers are cached by certificate
 * address, and removed certificates are held until the cache is cleared, so the two collections
 * have to be kept and emptied together. Without an active session the setters do nothing and the
 * certificate list is empty.
 */
#include "GcwActiveSessionCertify2.h"

#include <stdexcept>
#include <vector>

#include "GUTF8Encoding.h"
#include "GcwCertificateInSession.h"
#include "GcwCertifiedDocumentContext.h"
#include "GcwCoreLayer.h"
#include "GcwUserInfo.h"
#include "VP2Root.h"
#include "VP2Session.h"

namespace {

// The fields are copied as they stand, with no rebasing of year or month.
VP2::Time GcwTimeOf(const GDate& date) {
    struct tm fields {};
    date.ToTm(fields);
    VP2::Time time{};
    time.tm_year = fields.tm_year;
    time.tm_mon = fields.tm_mon;
    time.tm_mday = fields.tm_mday;
    time.tm_hour = fields.tm_hour;
    time.tm_min = fields.tm_min;
    time.tm_sec = fields.tm_sec;
    return time;
}

VP2::Session* GcwActiveOf(GcwCertifiedDocumentContext* manager) {
    VP2::Root* root = manager ? manager->GetVP2Root() : nullptr;
    return root ? root->ActiveSession() : nullptr;
}

// The index of the certificate in the history's list (the list's length
// when it is not there).
size_t GcwPositionOf(const std::vector<VP2::CertificatePtr>& list, const VP2::Certificate* certificate) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == certificate) return i;
    }
    return list.size();
}

}  // namespace

// The base class is built before fManager is set, so its arguments come from the parameter. The
// user is filled in here at once because Update only reacts to later contact changes.
GcwActiveSessionCertify2::GcwActiveSessionCertify2(GcwCertifiedDocumentContext* manager)
    : GcwSessionCertify2(manager ? manager->GetCertifiedDocument() : GADoc(), GcwActiveOf(manager)),
      fManager(manager) {
    if (GcwCoreLayer* core = GetCoreLayer()) core->Attach(this);
    SetUserFromCore();
}

GcwActiveSessionCertify2::~GcwActiveSessionCertify2() {
    if (GcwCoreLayer* core = GetCoreLayer()) core->Detach(this);
    // Members are destroyed in reverse order of declaration, which would release fRemoved before
    // the wrappers; clearing here lets the wrappers go first.
    fWrappers.clear();
}

void GcwActiveSessionCertify2::MarkChanged() const {
    if (GetDocument().IsValid()) GetDocument().SetModified(true);
}

void GcwActiveSessionCertify2::SetUserFromCore() {
    const GcwCoreLayer* core = GetCoreLayer();
    VP2::Root* root = fManager ? fManager->GetVP2Root() : nullptr;
    if (!core || !root || !GetSession()) return;
    const GcwMachineInfo& machine = core->GetMachineIdentity();
    SetUserFromPreferences(GcwUserInfo(core->GetContact(), machine.userName, machine.hostName, machine.address),
                           *root);
}

void GcwActiveSessionCertify2::Update(GSubject*, int32_t hint) {
    if (hint == GcwCoreLayer::kContactChanged) SetUserFromCore();
}

// With `mark` false the time is written but the document's modified state is left alone.
void GcwActiveSessionCertify2::SetStartTime(const GDate& date, bool mark) {
    if (!GetSession()) return;
    GetSession()->SetStartTime(GcwTimeOf(date));
    if (mark) MarkChanged();
}

void GcwActiveSessionCertify2::SetEndTime(const GDate& date) {
    if (!GetSession()) return;
    GetSession()->SetEndTime(GcwTimeOf(date));
    MarkChanged();
}

void GcwActiveSessionCertify2::SetComment(const GString& comment) {
    if (!GetSession()) return;
    GetSession()->Comment().SetDefaultText(comment.ToStdString(GUTF8Encoding::Instance()));
    MarkChanged();
}

// The list is rebuilt on each call and its pointers are borrowed from the history.
std::vector<VP2::Certificate*> GcwActiveSessionCertify2::SessionCertificates() const {
    std::vector<VP2::Certificate*> out;
    VP2::Root* root = fManager ? fManager->GetVP2Root() : nullptr;
    if (!root || !GetSession()) return out;
    for (const VP2::CertificatePtr& c : root->Certificates()) {
        if (c->GetSession() == GetSession()) out.push_back(c.get());
    }
    return out;
}

int32_t GcwActiveSessionCertify2::GetCertificateCount() const {
    return static_cast<int32_t>(SessionCertificates().size());
}

GcwCertificateInSession* GcwActiveSessionCertify2::GetWrapper(VP2::Certificate* certificate) {
    std::unique_ptr<GcwCertificateInSession>& wrapper = fWrappers[certificate];
    if (!wrapper) wrapper.reset(new GcwCertificateInSession(certificate, fManager));
    return wrapper.get();
}

void GcwActiveSessionCertify2::GetCertificates(GTable<GcwCertificateInSession*>& out) {
    out.RemoveAll();
    for (VP2::Certificate* c : SessionCertificates()) out.Append(GetWrapper(c));
}

// With a history of A, X, B, Y where A and B are this session's, index 1 gives position 2, before
// B; index 2 or a negative index gives 3, right after B. A session with no certificates appends at
// the end of the history.
void GcwActiveSessionCertify2::InsertCertificate(int32_t index, std::unique_ptr<GcwCertificateInSession> certificate) {
    VP2::Root& root = *fManager->GetVP2Root();
    const std::vector<VP2::Certificate*> own = SessionCertificates();
    const std::vector<VP2::CertificatePtr> all = root.Certificates();
    // The position in the history's list: before the session's entry at
    // `index`, or after its last one.
    size_t at = all.size();
    if (index >= 0 && static_cast<size_t>(index) < own.size()) {
        at = GcwPositionOf(all, own[static_cast<size_t>(index)]);
    } else if (!own.empty()) {
        at = GcwPositionOf(all, own.back()) + 1;
    }
    std::unique_ptr<VP2::Certificate> owned = certificate->ReleaseCertificate();
    // Taken before the move below empties `owned`; the address is the cache key.
    VP2::Certificate* key = owned.get();
    root.AddCertificate(at, std::move(owned));
    fWrappers[key] = std::move(certificate);
    MarkChanged();
}

void GcwActiveSessionCertify2::AppendCertificate(std::unique_ptr<GcwCertificateInSession> certificate) {
    InsertCertificate(GetCertificateCount(), std::move(certificate));
}

void GcwActiveSessionCertify2::RemoveCertificateAt(int32_t index) {
    VP2::Root& root = *fManager->GetVP2Root();
    const std::vector<VP2::Certificate*> own = SessionCertificates();
    if (index < 0 || static_cast<size_t>(index) >= own.size()) throw std::out_of_range("no certificate at this index");
    const std::vector<VP2::CertificatePtr> all = root.Certificates();
    const size_t at = GcwPositionOf(all, own[static_cast<size_t>(index)]);
    // The wrapper stays cached under this address, so the certificate must outlive its removal;
    // this also keeps the address from being reused by a new certificate, which would then get the
    // old wrapper.
    fRemoved.push_back(all[at]);
    root.RemoveCertificate(at);
    root.UpdateCertificateList();
    MarkChanged();
}

int32_t GcwActiveSessionCertify2::MoveCertificate(int32_t index, int32_t delta) {
    VP2::Root& root = *fManager->GetVP2Root();
    std::vector<VP2::Certificate*> own = SessionCertificates();
    const int32_t n = static_cast<int32_t>(own.size());
    // Also rejects an empty session, so the modulo below never divides by zero.
    if (index < 0 || index >= n) throw std::out_of_range("no certificate at this index");
    VP2::Certificate* moving = own[static_cast<size_t>(index)];
    own.erase(own.begin() + index);
    int32_t p = (index + delta) % n;
    // The remainder keeps the sign of a negative sum: with three entries, index 0 and delta -1
    // give -1, then 2, the last place.
    if (p < 0) p += n;
    own.insert(own.begin() + p, moving);
    // The session's entries take their new order in the slots they held.
    std::vector<VP2::CertificatePtr> order = root.Certificates();
    size_t next = 0;
    std::vector<VP2::CertificatePtr> reordered = order;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->GetSession() != GetSession()) continue;
        // Looks up in `order`, since `reordered` is being overwritten. For A, X, B, C with X
        // foreign, moving A by 1 gives B, X, A, C.
        reordered[i] = order[GcwPositionOf(order, own[next++])];
    }
    root.ReorderCertificates(reordered);
    MarkChanged();
    return p;
}

void GcwActiveSessionCertify2::ClearCertificateCache() {
    // Wrapper pointers handed out earlier become invalid here. Wrappers go before the certificates
    // they may refer to.
    fWrappers.clear();
    fRemoved.clear();
}
