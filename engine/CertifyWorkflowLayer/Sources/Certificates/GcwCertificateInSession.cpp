/*
 * Adapts a VP2 certificate to the common certificate interface, converting texts, states, property
 * kinds and zones both ways. Getters read the VP2 record directly. Setters first call
 * PrepareForChange, which may swap that record for a copy when it belongs to an earlier session,
 * and only then write. The wrapper either borrows a record that exists already or owns a new one
 * until ReleaseCertificate hands it over. The manager gives access to the document and the VP2
 * root, and may be null.
 */
#include "GcwCertificateInSession.h"

#include <string>
#include <vector>

#include "GUTF8Encoding.h"
#include "GUUIDGenerator.h"
#include "GUnicodeEncoding.h"
#include "GcwApplicationRegistry.h"
#include "GcwCertificateIDException.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwCertifiedDocumentContext.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwChangeCategories.h"
#include "GcwSession.h"
#include "GcwSessionCertify2.h"
#include "VP2Certificate.h"
#include "VP2Root.h"

namespace {

// Values up to this length stay inline in the metadata.
constexpr int32_t kGcwInlineLimit = 100;

GString GcwFromUTF8(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }
std::string GcwToUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
// Copies by length, so NUL bytes inside a value survive.
std::string GcwBytes(const GBuffer& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}
GBuffer GcwBuffer(const std::string& bytes) { return GBuffer(bytes.data(), static_cast<int32_t>(bytes.size())); }
std::string GcwTag(const GName& name) { return GcwBytes(name.GetText()); }

// Text is what the engine's UTF-8 decoder reads cleanly: a NUL byte or a
// malformed sequence makes the value binary.
bool GcwIsCleanUTF8(const GBuffer& bytes) {
    GBuffer units;
    return GUTF8Encoding::Instance()->ToUnicode(bytes, GUnicodeEncoding::Instance(), units) == kEncodingExact;
}

// Kind 0 picks the form by length and content: 100 clean bytes become text, 100 bytes with a NUL
// become base64, and 101 bytes of either sort become a reference. Kinds 1 and 2 are obeyed
// whatever the length, and 3 falls to the default.
VP2::DataItem::Kind GcwFormOf(const GBuffer& bytes, int32_t kind) {
    switch (kind) {
        case 1:
            return VP2::DataItem::kText;
        case 2:
            return VP2::DataItem::kBase64;
        case 0:
            if (bytes.Length() > kGcwInlineLimit) return VP2::DataItem::kReference;
            return GcwIsCleanUTF8(bytes) ? VP2::DataItem::kText : VP2::DataItem::kBase64;
        default:
            return VP2::DataItem::kReference;
    }
}

// The reverse of GcwFormOf for kinds 1 to 3; 0 is left for a form outside the three.
int32_t GcwKindOf(VP2::DataItem::Kind kind) {
    switch (kind) {
        case VP2::DataItem::kText:
            return 1;
        case VP2::DataItem::kBase64:
            return 2;
        case VP2::DataItem::kReference:
            return 3;
    }
    return 0;
}

GBuffer GcwNewID() {
    GBuffer id;
    GUUIDGenerator().GenerateText(id);
    return id;
}

}  // namespace

// Borrows the certificate: fOwned stays empty, so the record must outlive this wrapper. The ID is
// generated afresh for each wrapper and is not written to the record.
GcwCertificateInSession::GcwCertificateInSession(VP2::Certificate* certificate, GcwCertifiedDocumentContext* manager)
    : fManager(manager),
      fCertificate(certificate),
      fType(GcwBuffer(certificate->GetTypeId()), GcwBuffer(certificate->GetTypeVersion()),
            GcwFromUTF8(certificate->TypeDescription().GetDefaultText()), ClassKindOf(*certificate)),
      fID(GcwNewID()) {}

// Builds a new record and keeps it in fOwned. Class kind 2 gets the VudurudizCertificate class,
// every other kind the generic one.
GcwCertificateInSession::GcwCertificateInSession(const GcwCertificateType& type, GcwCertifiedDocumentContext* manager)
    : fManager(manager),
      fCertificate(nullptr),
      fOwned(type.GetClassKind() == 2 ? static_cast<VP2::Certificate*>(new VP2::VudurudizCertificate())
                                      : new VP2::GenericCertificate()),
      fType(type),
      fID(GcwNewID()) {
    fCertificate = fOwned.get();
    PrepareForChange();
    fCertificate->SetTypeId(GcwBytes(type.GetTypeID()));
    fCertificate->SetTypeVersion(GcwBytes(type.GetTypeVersion()));
    fCertificate->TypeDescription().SetDefaultText(GcwToUTF8(type.GetTypeDescription()));
    SetImplementation();
}

GcwCertificateInSession::~GcwCertificateInSession() = default;

// fCertificate still points at the released object, so the new owner must keep it alive while this
// wrapper is in use. A second call returns null.
std::unique_ptr<VP2::Certificate> GcwCertificateInSession::ReleaseCertificate() { return std::move(fOwned); }

int32_t GcwCertificateInSession::FromVP2State(int32_t state) {
    switch (state) {
        case VP2::Certificate::kErrors:
            return 1;
        case VP2::Certificate::kWarnings:
            return 2;
        case VP2::Certificate::kInfo:
            return 4;
        case VP2::Certificate::kSuccess:
            return 3;
        default:
            return 0;
    }
}

int32_t GcwCertificateInSession::ToVP2State(int32_t state) {
    switch (state) {
        case 1:
            return VP2::Certificate::kErrors;
        case 2:
            return VP2::Certificate::kWarnings;
        case 3:
            return VP2::Certificate::kSuccess;
        case 4:
            return VP2::Certificate::kInfo;
        default:
            return VP2::Certificate::kUnknown;
    }
}

// Only class version "1" is recognised: an empty class id gives 1, the VudurudizCertificate id
// gives 2, and anything else gives 0.
int32_t GcwCertificateInSession::ClassKindOf(const VP2::Certificate& certificate) {
    if (certificate.GetClassVersion() != "1") return 0;
    if (certificate.GetClassId().empty()) return 1;
    if (certificate.GetClassId() == VP2::VudurudizCertificate::kClassId) return 2;
    return 0;
}

GADoc GcwCertificateInSession::GetDocument() const { return fManager ? fManager->GetCertifiedDocument() : GADoc(); }

VP2::Root* GcwCertificateInSession::GetRoot() const { return fManager ? fManager->GetVP2Root() : nullptr; }

// Without a manager GetDocument returns a default GADoc, hence the validity check before the
// modified flag is set.
void GcwCertificateInSession::MarkChanged() const {
    const GADoc document = GetDocument();
    if (document.IsValid()) document.SetModified(true);
}

// Every setter calls this before it writes, because fCertificate may point to another object
// afterwards. A certificate with no session, with no root, or in the active session is changed in
// place.
void GcwCertificateInSession::PrepareForChange() {
    VP2::Session* own = fCertificate->GetSession();
    VP2::Root* root = GetRoot();
    if (!own || !root || own == root->ActiveSession()) return;
    const std::vector<VP2::CertificatePtr> list = root->Certificates();
    // The list size stands for "not found". In a list of five, a match at index 2 is replaced at 2
    // and the others keep their places; with no match the copy is appended.
    size_t position = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == fCertificate) position = i;
    }
    // An earlier session's record stays as it was written: the change goes
    // to a copy that takes the certificate's place in the list.
    int32_t sessionState = 1;
    bool invalidated = false;
    int32_t state = 0;
    GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
    // Thrown before the list is touched, so a failure leaves the root and this wrapper as they
    // were.
    if (!workflow) throw GcwCertificateIDException(fID);
    // The status is asked for while the wrapper still refers to the old record; after the swap the
    // answer would concern the copy.
    workflow->GetCertificateStatus(GetDocument(), fID, sessionState, invalidated, state);
    std::unique_ptr<VP2::Certificate> copy = fCertificate->Duplicate();
    VP2::Certificate* made = copy.get();
    if (position < list.size()) {
        root->RemoveCertificate(position);
        root->AddCertificate(position, std::move(copy));
    } else {
        root->AppendCertificate(std::move(copy));
    }
    fCertificate = made;
    // The copy names the application registered for its type, or the default one, in place of the
    // implementation details it was duplicated with.
    SetImplementation();
    // The reported state is carried over only for session state 1 and a certificate that is not
    // invalidated; otherwise the copy keeps the state that Duplicate gave it.
    if (sessionState == 1 && !invalidated) fCertificate->SetState(ToVP2State(state));
    MarkChanged();
}

void GcwCertificateInSession::SetImplementation() {
    int32_t application = GcwCertificateTypeRegistry::GetCertificateTypeApplication(fType.GetTypeID());
    // The registry answers -1 when it has no application for the type, and the workflow's default
    // is used instead.
    if (application == -1) {
        GcwCertifyWorkflowInterface* workflow = GetCertifyWorkflow();
        if (workflow) application = workflow->GetDefaultApplicationId();
    }
    const GcwApplicationInfo* info = GcwApplicationRegistry::Find(application);
    // With no application found, the implementation fields keep their present values.
    if (!info) return;
    fCertificate->SetImplId(GcwToUTF8(info->identifier));
    fCertificate->SetImplVersion(GcwToUTF8(info->version));
    fCertificate->ImplDescription().SetDefaultText(GcwToUTF8(info->GetDisplayText()));
}

void GcwCertificateInSession::SetTypeVersion(const GBuffer& version) {
    // Setting an equal value returns before PrepareForChange, so it neither copies an earlier
    // record nor marks the document modified.
    if (version == fType.GetTypeVersion()) return;
    PrepareForChange();
    fCertificate->SetTypeVersion(GcwBytes(version));
    // fType holds its own copy of the version and description, so it must be updated together with
    // the record or GetType would answer with old values.
    fType.SetTypeVersion(version);
    MarkChanged();
}

void GcwCertificateInSession::SetTypeDescription(const GString& description) {
    if (description == fType.GetTypeDescription()) return;
    PrepareForChange();
    fCertificate->TypeDescription().SetDefaultText(GcwToUTF8(description));
    fType.SetTypeDescription(description);
    MarkChanged();
}

void GcwCertificateInSession::GetImplDescription(GString& out) {
    out = GcwFromUTF8(fCertificate->ImplDescription().GetDefaultText());
}

// Finds the recorded session whose format-2 part wraps the same VP2 session object, compared by
// address. A certificate not yet in a session, or one without a manager, gives null.
GcwSession* GcwCertificateInSession::GetSession() {
    VP2::Session* own = fCertificate->GetSession();
    if (!own || !fManager) return nullptr;
    return fManager->FindRecordedSession([own](GcwSessionComposite& session) {
        return session.GetFormat2Part() && session.GetFormat2Part()->GetSession() == own;
    });
}

// There is no comparison with the current state: setting the same state again still copies an
// earlier session's certificate.
void GcwCertificateInSession::SetState(int32_t state) {
    PrepareForChange();
    fCertificate->SetState(ToVP2State(state));
    MarkChanged();
}

int32_t GcwCertificateInSession::GetState() { return FromVP2State(fCertificate->GetState()); }

void GcwCertificateInSession::GetStateDescription(GString& out) {
    out = GcwFromUTF8(fCertificate->StateDescription().GetDefaultText());
}

void GcwCertificateInSession::SetStateDescription(const GString& text) {
    PrepareForChange();
    fCertificate->StateDescription().SetDefaultText(GcwToUTF8(text));
}

bool GcwCertificateInSession::IsInvalidated() { return fCertificate->IsInvalidated(); }

bool GcwCertificateInSession::HasProperty(const GName& name) {
    return fCertificate->Data().count(GcwTag(name)) != 0;
}

void GcwCertificateInSession::SetProperty(const GName& name, const GBuffer& bytes, int32_t kind) {
    const VP2::DataItem::Kind form = GcwFormOf(bytes, kind);
    PrepareForChange();
    VP2::Root* root = GetRoot();
    // The item is made first, so that a store that refuses the bytes leaves
    // the old value in place.
    VP2::DataItem item(GcwBytes(bytes), form, root ? root->GetDataReaderWriter() : nullptr);
    VP2::DataMap& data = fCertificate->Data();
    // The old entry has to go first, since emplace leaves an existing key's value untouched.
    data.erase(GcwTag(name));
    data.emplace(GcwTag(name), item);
    MarkChanged();
}

void GcwCertificateInSession::GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) {
    const VP2::DataMap& data = fCertificate->Data();
    const auto found = data.find(GcwTag(name));
    if (found == data.end()) {
        bytes.Clear();
        return;
    }
    std::string value;
    found->second.GetBytes(value);
    bytes = GcwBuffer(value);
    // Reports the stored form, not the kind once passed in: 150 bytes set with kind 0 read back as
    // kind 3.
    kind = GcwKindOf(found->second.GetKind());
}

void GcwCertificateInSession::RemoveProperty(const GName& name) {
    // Removing an absent name must not trigger the copy of an earlier session's record.
    if (!HasProperty(name)) return;
    PrepareForChange();
    fCertificate->Data().erase(GcwTag(name));
    MarkChanged();
}

void GcwCertificateInSession::ClearProperties() {
    if (fCertificate->Data().empty()) return;
    PrepareForChange();
    fCertificate->Data().clear();
    MarkChanged();
}

void GcwCertificateInSession::SetDataDescription(const GString& text) {
    PrepareForChange();
    fCertificate->DataDescription().SetDefaultText(GcwToUTF8(text));
}

void GcwCertificateInSession::GetDataDescription(GString& out) {
    out = GcwFromUTF8(fCertificate->DataDescription().GetDefaultText());
}

void GcwCertificateInSession::SetFingerprint(const GBuffer& fingerprint) {
    PrepareForChange();
    fCertificate->SetFingerprint(GcwBytes(fingerprint));
}

void GcwCertificateInSession::GetFingerprint(GBuffer& out) { out = GcwBuffer(fCertificate->GetFingerprint()); }

void GcwCertificateInSession::CopyPropertiesTo(GcwCertificate& target) {
    // The tags first: the target may be this certificate's own copy.
    std::vector<std::string> tags;
    for (const auto& entry : fCertificate->Data()) tags.push_back(entry.first);
    for (const std::string& tag : tags) {
        const GName name(tag.c_str());
        GBuffer bytes;
        int32_t kind = 0;
        GetProperty(name, bytes, kind);
        // The kind read is 1, 2 or 3 for a stored item, so the target is told the form and does
        // not choose one by length.
        target.SetProperty(name, bytes, kind);
    }
}

// Compares masks first, then replaces the whole set of zones with the paths the mask stands for;
// zones are not merged.
void GcwCertificateInSession::SetZones(uint32_t mask) {
    uint32_t current = 0;
    GetZones(current);
    if (mask == current) return;
    GcwCategoryPaths paths;
    GcwChangeCategories::MaskToPaths(mask, paths);
    PrepareForChange();
    VP2::Zones zones;
    for (const GString& path : paths) zones.insert(GcwToUTF8(path));
    fCertificate->GetZones() = zones;
    MarkChanged();
}

// The record stores zones as UTF-8 category paths, so the mask is worked out again at each call.
void GcwCertificateInSession::GetZones(uint32_t& mask) {
    GcwCategoryPaths paths;
    for (const std::string& zone : fCertificate->GetZones()) paths.insert(GcwFromUTF8(zone));
    mask = GcwChangeCategories::PathsToMask(paths);
}

void GcwCertificateInSession::GetStatementDescription(GString& out) {
    out = GcwFromUTF8(fCertificate->StatementDescription().GetDefaultText());
}

void GcwCertificateInSession::SetStatementDescription(const GString& text) {
    GString current;
    GetStatementDescription(current);
    if (text == current) return;
    PrepareForChange();
    fCertificate->StatementDescription().SetDefaultText(GcwToUTF8(text));
    MarkChanged();
}

// Passes on DateOf's result, so the caller must check it before using the date.
bool GcwCertificateInSession::GetTime(GDate& out) { return GcwSessionCertify2::DateOf(fCertificate->GetTime(), out); }
