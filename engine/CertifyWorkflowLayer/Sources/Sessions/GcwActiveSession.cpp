/*
 * Records one open session in two history formats at once and presents their certificates as one
 * list. Setters pass each value to both parts, while record writing and stamping go to the
 * format-1 part alone. The list is loaded on first use and must stay index for index in step with
 * the version-2 session, which owns the plain entries; the list holds bare pointers. At most one
 * entry is the composite fLegacy, which joins the format-1 statement to its version-2 twin.
 * Attaching, detaching and removing therefore change the list, the twin and the statement
 * together.
 */
#include "GcwActiveSession.h"

#include <string>

#include "GAArray.h"
#include "GAUndoSuspender.h"
#include "GUTF8Encoding.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwActiveSessionCertify2.h"
#include "GcwCertificateComposite.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwCertifiedDocumentContext.h"
#include "GcwChangeCategories.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "VP2ProofOfVudurudizTicket.h"
#include "VP2Root.h"

namespace {

namespace K = GcwHistoryKeys;
namespace V = GcwHistoryValues;

const GName& GcwLegacyMark() {
    static const GName name("Legacy");
    return name;
}

// Type ID and major version decide; nothing else in the types is compared.
bool GcwSameKind(const GcwCertificateType& a, const GcwCertificateType& b) {
    return a.GetTypeID() == b.GetTypeID() && a.GetMajorVersion() == b.GetMajorVersion();
}

// The version-2 certificate behind an entry of the list.
VP2::Certificate* GcwVersion2Of(GcwCertificate* entry) {
    // A composite is replaced by its twin first, so paired and plain entries take the same path. A
    // null entry gives null.
    if (auto* composite = dynamic_cast<GcwCertificateComposite*>(entry)) entry = composite->GetTwin();
    auto* wrapped = dynamic_cast<GcwCertificateInSession*>(entry);
    return wrapped ? wrapped->GetCertificate() : nullptr;
}

}  // namespace

// The base starts with null parts because the members do not exist yet. fLogger refers to the edit
// log inside fFormat1, so fFormat1 must stay declared before it.
GcwActiveSession::GcwActiveSession(GcwCertifiedDocumentContext* manager, GcwSessionCertify1* previous)
    : GcwSessionComposite(nullptr, nullptr),
      fManager(manager),
      fFormat1(new GcwActiveSessionCertify1(manager, previous)),
      fFormat2(new GcwActiveSessionCertify2(manager)),
      fLogger(manager, *fFormat1->GetEditLog()) {
    SetFormat1Part(fFormat1.get());
    SetFormat2Part(fFormat2.get());
    // Creating the session is no change of the document.
    const GDate now(true);
    // Both parts get the same moment. The version-2 part receives false here, where SetStartTime
    // passes true.
    fFormat1->SetStartTime(now);
    fFormat2->SetStartTime(now, false);
}

GcwActiveSession::~GcwActiveSession() {
    // The base outlives the members during destruction, so its pointers are cleared before the
    // parts are freed.
    SetFormat1Part(nullptr);
    SetFormat2Part(nullptr);
}

GADoc GcwActiveSession::GetDocument() const { return fManager ? fManager->GetCertifiedDocument() : GADoc(); }

// Looks without creating, unlike GetPrivateDict, which makes a missing dictionary.
bool GcwActiveSession::HasPrivateDict() { return fFormat1->GetPrivateDict().IsValid(); }

bool GcwActiveSession::GetPrivateFileID(int32_t index, GString& out) {
    out.Clear();
    GADict entry;
    GAArray sessions;
    return V::GetArray(fFormat1->GetPrivateDict(), K::kSessions, sessions) && V::GetDict(sessions, index, entry) &&
           V::GetNameText(entry, K::kFileID, out);
}

void GcwActiveSession::SetStartTime(const GDate& date) {
    fFormat1->SetStartTime(date);
    fFormat2->SetStartTime(date, true);
}

void GcwActiveSession::SetEndTime(const GDate& date) {
    fFormat1->SetEndTime(date);
    fFormat2->SetEndTime(date);
}

void GcwActiveSession::SetComment(const GString& comment) {
    fFormat1->SetComment(comment);
    fFormat2->SetComment(comment);
}

GAStream GcwActiveSession::WriteRecord(const GAObject& filter) { return fFormat1->WriteRecord(filter); }

void GcwActiveSession::StampSavedRecord(GAStream& record, const GADict& signatureField) {
    fFormat1->StampSavedRecord(record, signatureField);
}

void GcwActiveSession::TakeBackRemovedSignatures(const GAObject& record) {
    fFormat1->TakeBackRemovedSignatures(record);
}

GADict GcwActiveSession::GetPrivateDict() { return fFormat1->GetOrCreatePrivateDict(); }

// Needs no loaded list, and a statement paired with its twin counts once.
int32_t GcwActiveSession::GetCertificateCount() const { return fFormat2->GetCertificateCount(); }

// The type is compared first, so the property is read only from certificates of the legacy kind.
bool GcwActiveSession::IsLegacyTwin(GcwCertificate& certificate) {
    if (!GcwSameKind(certificate.GetType(), GcwCertificateLegacyVudurudiz::LegacyType())) return false;
    GBuffer value;
    int32_t kind = 0;
    certificate.GetProperty(GcwLegacyMark(), value, kind);
    return value == GBuffer("true");
}

std::unique_ptr<GcwCertificateInSession> GcwActiveSession::MakeTwin() {
    std::unique_ptr<GcwCertificateInSession> twin(
        new GcwCertificateInSession(GcwCertificateLegacyVudurudiz::LegacyType(), fManager));
    // This mark lets a later load recognise the twin and pair it again.
    twin->SetProperty(GcwLegacyMark(), GBuffer("true"), 0);
    return twin;
}

// fLegacy must be set. The mark is removed from the copy, because the next load would otherwise
// take it for a twin.
std::unique_ptr<GcwCertificateInSession> GcwActiveSession::MakePlainCopy() {
    std::unique_ptr<GcwCertificateInSession> plain(new GcwCertificateInSession(fLegacy->GetType(), fManager));
    GcwCertificate::CopyTo(*fLegacy, *plain, true);
    plain->RemoveProperty(GcwLegacyMark());
    return plain;
}

// Compares addresses, not contents.
int32_t GcwActiveSession::IndexOf(const GcwCertificate* certificate) const {
    for (int32_t i = 0; i < fCertificates.Count(); ++i) {
        if (fCertificates[i] == certificate) return i;
    }
    return -1;
}

void GcwActiveSession::LoadCertificates() {
    if (fLoaded) return;
    GTable<GcwCertificateInSession*> wrappers;
    fFormat2->GetCertificates(wrappers);
    for (int32_t i = 0; i < wrappers.Count(); ++i) {
        // Only the first twin is paired; a further one is listed as a plain certificate. Wrappers
        // A, twin, B become A, composite, B, with the same indexes as in the version-2 session.
        if (!IsLegacyTwin(*wrappers[i]) || fLegacy) {
            fCertificates.Append(wrappers[i]);
            continue;
        }
        fLegacy.reset(new GcwCertificateComposite(fFormat1->GetLegacyVudurudizCertificate(true), wrappers[i]));
        fCertificates.Append(fLegacy.get());
    }
    GcwCertificateLegacyVudurudiz* statement = fFormat1->GetLegacyVudurudizCertificate(false);
    // The format-1 record has a statement but no twin was found, so one is made from the
    // statement's state and texts. Undo is suspended meanwhile.
    if (statement && !fLegacy) {
        const GAUndoSuspender quiet(GetDocument());
        std::unique_ptr<GcwCertificateInSession> twin = MakeTwin();
        twin->SetState(statement->GetState());
        GString text;
        statement->GetStateDescription(text);
        twin->SetStateDescription(text);
        statement->GetStatementDescription(text);
        twin->SetStatementDescription(text);
        statement->GetDataDescription(text);
        twin->SetDataDescription(text);
        // The address is taken before ownership moves to the version-2 session; the composite
        // below needs it.
        GcwCertificateInSession* kept = twin.get();
        fFormat2->AppendCertificate(std::move(twin));
        fLegacy.reset(new GcwCertificateComposite(statement, kept));
        fCertificates.Append(fLegacy.get());
    }
    fLoaded = true;
}

void GcwActiveSession::ResetCertificates() {
    if (!fLoaded) return;
    // The retired composite refers to fReplacement, and composites refer to wrappers of the
    // version-2 session, so composites go first and the cache last.
    fRetired.reset();
    fReplacement.reset();
    fLegacy.reset();
    fCertificates.RemoveAll();
    fFormat2->ClearCertificateCache();
    fLoaded = false;
}

void GcwActiveSession::GetCertificates(GTable<GcwCertificate*>& out) {
    LoadCertificates();
    out = fCertificates;
}

void GcwActiveSession::AddCertificate(std::unique_ptr<GcwCertificateInSession> certificate) {
    LoadCertificates();
    GcwCertificateInSession* kept = certificate.get();
    fFormat2->AppendCertificate(std::move(certificate));
    // Appended at the end on both sides, which keeps the indexes equal.
    fCertificates.Append(kept);
}

void GcwActiveSession::RemoveCertificate(int32_t index) {
    LoadCertificates();
    if (fLegacy && IndexOf(fLegacy.get()) == index) {
        // The contents are copied before the statement is dropped, since dropping clears its
        // properties. The composite moves to fRetired and gets the copy as its format-1 side in
        // place of the statement about to be freed.
        fReplacement.reset(new GcwCertificateInSession(GcwCertificateLegacyVudurudiz::LegacyType(), fManager));
        GcwCertificate::CopyTo(*fLegacy, *fReplacement, true);
        fRetired = std::move(fLegacy);
        // The retired statement no longer speaks for the record.
        fRetired->SetLegacyPart(fReplacement.get());
        fFormat1->DropLegacyVudurudizCertificate();
    }
    if (index >= 0 && index < fCertificates.Count()) fCertificates.RemoveAt(index);
    fFormat2->RemoveCertificateAt(index);
}

int32_t GcwActiveSession::MoveCertificate(int32_t index, int32_t delta) {
    LoadCertificates();
    // The version-2 session works out the target and the list follows it. With four entries, index
    // 3 and delta 1 give (3 + 1) modulo 4, so the last entry becomes the first. The index must be
    // valid; it is not checked here.
    const int32_t to = fFormat2->MoveCertificate(index, delta);
    GcwCertificate* moving = fCertificates[index];
    fCertificates.RemoveAt(index);
    fCertificates.InsertAt(to, moving);
    return to;
}

GcwCertificate* GcwActiveSession::FindPublishedCertificate() {
    LoadCertificates();
    VP2::Root* root = fManager ? fManager->GetVP2Root() : nullptr;
    const VP2::CertificatePtr published = root ? VP2::CurrentProofOfVudurudiz(*root) : VP2::CertificatePtr();
    if (!published) return nullptr;
    for (int32_t i = 0; i < fCertificates.Count(); ++i) {
        // Compares the certificate objects themselves, so an equal copy does not match.
        if (GcwVersion2Of(fCertificates[i]) == published.get()) return fCertificates[i];
    }
    return nullptr;
}

int32_t GcwActiveSession::IndexOfType(const GcwCertificateType& type) {
    LoadCertificates();
    for (int32_t i = 0; i < fCertificates.Count(); ++i) {
        if (GcwSameKind(fCertificates[i]->GetType(), type)) return i;
    }
    return -1;
}

bool GcwActiveSession::DetachLegacyCertificate() {
    LoadCertificates();
    if (!fLegacy) return false;
    const GAUndoSuspender quiet(GetDocument());
    // The copy and the index are taken while the composite still exists. The composite then goes
    // before the statement and the twin it refers to.
    std::unique_ptr<GcwCertificateInSession> plain = MakePlainCopy();
    const int32_t index = IndexOf(fLegacy.get());
    fLegacy.reset();
    fFormat1->DropLegacyVudurudizCertificate();
    fCertificates[index] = plain.get();
    fFormat2->RemoveCertificateAt(index);
    fFormat2->InsertCertificate(index, std::move(plain));
    return true;
}

bool GcwActiveSession::AttachLegacyCertificate() {
    LoadCertificates();
    const int32_t a = IndexOfType(GcwCertificateLegacyVudurudiz::LegacyType());
    // Without an entry of the legacy type there is nothing to pair, and the result is that of
    // detaching: false when no pair exists.
    if (a < 0) return DetachLegacyCertificate();
    if (fLegacy && IndexOf(fLegacy.get()) == a) return false;
    const GAUndoSuspender quiet(GetDocument());
    if (fLegacy) {
        // The entry at `a` and the paired statement exchange contents, then
        // places.
        std::unique_ptr<GcwCertificateInSession> plain = MakePlainCopy();
        // The plain copy made above holds the statement's old contents, which this line
        // overwrites.
        GcwCertificate::CopyTo(*fCertificates[a], *fLegacy, true);
        GcwCertificate::CopyTo(*plain, *fCertificates[a], true);
        const int32_t legacyAt = IndexOf(fLegacy.get());
        // With P at 0, X at 1 and the pair L at 2, the first move gives X, L, P and the second, by
        // -1, gives L, X, P. Contents were exchanged before, so the visible order is unchanged
        // while the pair now stands first.
        MoveCertificate(a, legacyAt - a);
        const int32_t now = IndexOf(fLegacy.get());
        MoveCertificate(now, a - now);
        return true;
    }
    GcwCertificateLegacyVudurudiz* statement = fFormat1->GetLegacyVudurudizCertificate(true);
    std::unique_ptr<GcwCertificateInSession> twin = MakeTwin();
    fLegacy.reset(new GcwCertificateComposite(statement, twin.get()));
    // Copied before the next line removes the entry, which the version-2 session owns.
    GcwCertificate::CopyTo(*fCertificates[a], *fLegacy, false);
    fFormat2->RemoveCertificateAt(a);
    fFormat2->InsertCertificate(a, std::move(twin));
    fCertificates[a] = fLegacy.get();
    return true;
}

bool GcwActiveSession::RecordChange(uint32_t mask) {
    LoadCertificates();
    GcwCategoryPaths paths;
    GcwChangeCategories::MaskToPaths(mask, paths);
    VP2::Zones zones;
    for (const GString& path : paths) zones.insert(path.ToStdString(GUTF8Encoding::Instance()));
    VP2::Root* root = fManager ? fManager->GetVP2Root() : nullptr;
    // The result comes from the version-2 history alone; resetting DocState below does not affect
    // it.
    const bool invalidated = root && root->RegisterChange(zones);
    if (fLegacy) {
        uint32_t covered = 0;
        fLegacy->GetZones(covered);
        // One shared category is enough. Covered bits 0x6 and a mask of 0x2 reset the state; a
        // mask of 0x1 leaves it.
        if ((covered & mask) != 0) fFormat1->SetDocState(1);
    }
    return invalidated;
}
