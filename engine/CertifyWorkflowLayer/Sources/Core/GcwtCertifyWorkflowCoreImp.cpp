/*
 * Implements the certify workflow's interface: calls that name a document go to that document's
 * tool, its session manager or its active session, and client messages go to observers by
 * certificate type. Most calls fetch the tool through Tool, which makes it when needed, while
 * holding the edit log and recording a change use only a tool that is already there. A changed
 * certificate is reported by its tool, and the resulting notice returns here through
 * NotifyObservers. Start and Stop are counted: the first start installs the workflow, the tool
 * manager and the layers below, and the last stop takes the tools and layers down again.
 */
#include "GcwtCertifyWorkflowCoreImp.h"

#include "GAutoPtr.h"
#include "GPathName.h"
#include "GPrefModule.h"
#include "GString.h"
#include "GcwApplicationRegistry.h"
#include "GcwCertificateIDException.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwClientInterface.h"
#include "GcwClientObserver.h"
#include "GcwCoreLayer.h"
#include "GcwSharedEditingInterface.h"
#include "GcwtSharedEditingCoreImp.h"
#include "GADocSaveParams.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GODocument.h"
#include "GStreamUtilities.h"
#include "GcwActiveSession.h"
#include "GcwActiveSessionCertify1.h"
#include "GcwCertificate.h"
#include "GcwCertificateComposite.h"
#include "GcwCertificateLegacyVudurudiz.h"
#include "GcwSession.h"
#include "GcwSessionManager.h"
#include "GcwtCertifiedDocumentTool.h"
#include "GmProfile.h"

namespace {

// Successful starts not yet matched by a stop. Only the step from 0 to 1 and the one back to 0 do
// any work.
int32_t gcwToolsLayerStarts = 0;
// Optional hooks, null when no processing layer was set. A start hook that returns false makes the
// whole start fail.
bool (*gcwProcessingStart)() = nullptr;
void (*gcwProcessingStop)() = nullptr;

GPathName& SignatureKeyFolder() {
    static GPathName folder;
    return folder;
}

GBuffer& SignatureKeyPassword() {
    static GBuffer password("K4w71Rupe");
    return password;
}

// A preference of the history format is on unless a module says otherwise.
bool GcwFormatKeyOn(const char* key) {
    const GBuffer group("VarnetPDF");
    if (!GPrefModule::HasAnywhere(group, GBuffer(key))) return true;
    // Only the text true switches a format on once the key is set; another value, such as 1,
    // switches it off.
    return GPrefModule::Lookup(group, GBuffer(key)) == GString("true");
}

// Releases a held edit log when the save ends, also by an exception.
struct GcwEditLogRelease {
    GcwtCertifyWorkflowCoreImp* core;
    // A reference, so the document handle must outlive this object.
    const GADoc& document;
    bool held;
    ~GcwEditLogRelease() {
        // Resumes only when the log was really suspended, so that each Resume answers one Suspend.
        if (held) core->ReleaseEditLog(document, -1);
    }
};

}  // namespace

GcwtCertifyWorkflowCoreImp::GcwtCertifyWorkflowCoreImp() {
    // The id is kept because the destructor needs it to take the application out of the registry
    // again.
    fDefaultApplication = RegisterApplication(GcwOwnApplicationInfo());
}

// The registries are shared by the whole process, so they are emptied here and must not yet hold
// entries of a following workflow. The observer tables are deleted but not the observers in them,
// which are only pointed to; the client is owned and goes too.
GcwtCertifyWorkflowCoreImp::~GcwtCertifyWorkflowCoreImp() {
    UnregisterApplication(fDefaultApplication);
    GcwCertificateTypeRegistry::ClearCertificateTypes();
    GcwApplicationRegistry::Clear();
    for (int32_t i = fObservers.FirstEntry(); i >= 0; i = fObservers.NextEntry(i)) delete fObservers.ValueAt(i);
    fObservers.RemoveAll();
    delete fClient;
}

int32_t GcwtCertifyWorkflowCoreImp::RegisterApplication(const GcwApplicationInfo& info) {
    return GcwApplicationRegistry::Register(info);
}

void GcwtCertifyWorkflowCoreImp::UnregisterApplication(const int32_t& application) {
    GcwApplicationRegistry::Unregister(Resolve(application));
}

int32_t GcwtCertifyWorkflowCoreImp::GetDefaultApplicationId() { return fDefaultApplication; }

int32_t GcwtCertifyWorkflowCoreImp::RegisterCertificateClient(GAutoPtr<GcwClientInterface>& client,
                                                              const int32_t& application) {
    // Asked before Release, which gives the pointer away. Inside one argument list the order of
    // the two calls would not be fixed.
    const bool owned = client.Owns();
    // The registry deletes an owned client it refuses.
    return GcwCertificateTypeRegistry::RegisterCertificateType(client.Release(), owned, Resolve(application));
}

bool GcwtCertifyWorkflowCoreImp::UnregisterCertificateType(const int32_t& typeIndex) {
    return GcwCertificateTypeRegistry::UnregisterCertificateType(typeIndex);
}

int32_t GcwtCertifyWorkflowCoreImp::FindCertificateTypeIndex(const GBuffer& typeId) {
    return GcwCertificateTypeRegistry::FindCertificateTypeIndex(typeId);
}

GcwClientInterface* GcwtCertifyWorkflowCoreImp::GetCertificateClient(const GBuffer& typeId) {
    return GcwCertificateTypeRegistry::GetCertificateTypeClass(typeId);
}

GcwtCertifyWorkflowCoreImp::ObserverTable* GcwtCertifyWorkflowCoreImp::FindObservers(const GBuffer& typeId) const {
    ObserverTable* table = nullptr;
    return fObservers.Get(typeId, table) ? table : nullptr;
}

// The first observer of a type makes its table. An observer already entered is not looked for, so
// adding it twice delivers each message twice, and it then takes two removals.
void GcwtCertifyWorkflowCoreImp::AddObserver(GcwClientObserver* observer, const GBuffer& typeId) {
    if (!observer) return;
    ObserverTable* table = FindObservers(typeId);
    if (!table) {
        table = new ObserverTable();
        fObservers.Set(typeId, table);
    }
    table->observers.Append(observer);
}

// Returns the number of observers left for the type, also when this one was not among them, and -1
// when the type has no table at all.
int32_t GcwtCertifyWorkflowCoreImp::RemoveObserver(GcwClientObserver* observer, const GBuffer& typeId) {
    ObserverTable* table = FindObservers(typeId);
    if (!table) return -1;
    const int32_t index = table->observers.Find(observer);
    if (index >= 0) table->observers.RemoveAt(index);
    const int32_t left = table->observers.Count();
    // A table being walked stays until its walk ends.
    if (left == 0 && table->deliveries == 0) {
        fObservers.Remove(typeId);
        delete table;
    }
    return left;
}

// The walk links a stack iterator into the table, which unlinks it again in
// its destructor; the compiler cannot see that and warns about the stored
// address.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
void GcwtCertifyWorkflowCoreImp::Deliver(const GBuffer& typeId, GcwClientMessage* message) {
    ObserverTable* table = FindObservers(typeId);
    if (!table) return;
    // Observers may add and remove observers (themselves included) while
    // they receive: the live iterator skips removed entries it has not
    // reached, keeps its place after a removal and reaches appended ones.
    struct Walk {
        // A count and not a flag, because an observer may cause another delivery for the same type
        // while it receives. The inner walk then goes from 2 back to 1, and the table stays for
        // the outer one. The destructor lowers the count also when an observer throws.
        ObserverTable* table;
        explicit Walk(ObserverTable* t) : table(t) { ++table->deliveries; }
        ~Walk() { --table->deliveries; }
    };
    {
        // The inner scope ends the iterator and the walk before the test below: the iterator
        // unlinks itself from the table, so it must be gone before the table is deleted.
        Walk walk(table);
        GTable<GcwClientObserver*>::Iterator it(table->observers);
        while (it.Next()) (*it)->Receive(message);
    }
    // Makes up for a removal during the walk, when RemoveObserver had to leave the empty table in
    // place.
    if (table->deliveries == 0 && table->observers.IsEmpty()) {
        fObservers.Remove(typeId);
        delete table;
    }
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

void GcwtCertifyWorkflowCoreImp::NotifyObservers(const GBuffer& typeId, GcwClientMessage* message) {
    Deliver(typeId, message);
}

void GcwtCertifyWorkflowCoreImp::NotifyAllObservers(GcwClientMessage* message) {
    // The types as they are now: observers may add or drop types meanwhile.
    GTable<GBuffer> types;
    for (int32_t i = fObservers.FirstEntry(); i >= 0; i = fObservers.NextEntry(i)) types.Append(fObservers.KeyAt(i));
    // A type dropped meanwhile has no table any more, so Deliver returns at once; one added
    // meanwhile is not reached in this round. An observer registered for two types gets the
    // message twice.
    for (int32_t i = 0; i < types.Count(); ++i) Deliver(types[i], message);
}

// --- Documents, through their certified-document tools ---

GcwtCertifiedDocumentTool* GcwtCertifyWorkflowCoreImp::Tool(const GADoc& document) {
    return GcwtCertifiedDocumentToolManager::Get().GetTool(document);
}

// Null has two causes that callers here do not tell apart: the document has no tool, or it is not
// certified.
GcwActiveSession* GcwtCertifyWorkflowCoreImp::Active(const GADoc& document) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    return tool ? tool->GetActiveSession() : nullptr;
}

void GcwtCertifyWorkflowCoreImp::StartCertification(const GADoc& document) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->StartCertification();
}

bool GcwtCertifyWorkflowCoreImp::IsCertified(const GADoc& document) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    return tool && tool->IsCertified();
}

void GcwtCertifyWorkflowCoreImp::RemoveCertification(const GADoc& document) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->RemoveCertification();
}

// The option bits switch off and are crossed: option 2 clears mode bit 1, option 1 clears mode bit
// 2. Options 0, 1, 2 and 3 therefore give modes 3, 1, 2 and 0.
int32_t GcwtCertifyWorkflowCoreImp::SaveModeOfOptions(int32_t options) {
    int32_t mode = 0;
    if ((options & 2) == 0) mode |= 1;
    if ((options & 1) == 0) mode |= 2;
    return mode;
}

void GcwtCertifyWorkflowCoreImp::SaveDocument(const GADoc& document, const GString& comment, int32_t options,
                                              const GPathName& target) {
    // A document without a tool is not saved at all. One that has a tool but is not certified is
    // saved, without the comment.
    if (!Tool(document)) return;
    if (GcwActiveSession* active = Active(document)) active->SetComment(comment);
    GODocument model(document, false);
    // The log is held during the save, so that changes the save itself makes in the document are
    // not recorded as edits.
    const bool held = HoldEditLog(document, -1);
    // Declared after the model, so the log is released before the model is destroyed.
    GcwEditLogRelease release{this, document, held};
    const uint32_t mode = static_cast<uint32_t>(SaveModeOfOptions(options));
    // An empty target means saving to the document's own path.
    const GPathName path = target.GetString().IsEmpty() ? document.PathName() : target;
    model.Save(GADocSaveParams(mode, path, 0, 0));
}

int32_t GcwtCertifyWorkflowCoreImp::GetSessionCount(const GADoc& document) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    return tool ? tool->GetSessionManager()->GetSessionCount() : 0;
}

int32_t GcwtCertifyWorkflowCoreImp::GetSessionState(const GADoc& document, int32_t index) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    GcwSession* session = tool ? tool->GetSessionManager()->GetSessionAt(index) : nullptr;
    // A missing tool or session gives 0.
    return session ? session->GetState() : 0;
}

// The id is written only on success; on each failure the caller's buffer stays as it was.
bool GcwtCertifyWorkflowCoreImp::AddCertificate(const GADoc& document, const int32_t& typeIndex,
                                                GBuffer& certificateId) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    const GcwCertificateType* type = GcwCertificateTypeRegistry::GetCertificateType(typeIndex);
    if (!tool || !type || !tool->IsCertified()) return false;
    const int32_t position = tool->AddCertificate(*type);
    // Read back by position, because the tool reports where the certificate went and not the
    // certificate itself.
    GcwCertificate* certificate = position >= 0 ? tool->GetCertificateAt(position) : nullptr;
    if (!certificate) return false;
    certificateId = certificate->GetID();
    return true;
}

void GcwtCertifyWorkflowCoreImp::GetCertificateIds(const GADoc& document, GTable<GBuffer>& ids) {
    ids.RemoveAll();
    GcwtCertifiedDocumentTool* tool = Tool(document);
    if (!tool) return;
    GTable<GcwCertificate*> certificates;
    tool->GetCertificates(certificates);
    // The ids are copied in the order of the active session. Two certificates with one id appear
    // twice, though calls by id reach only the first.
    for (int32_t i = 0; i < certificates.Count(); ++i) ids.Append(certificates[i]->GetID());
}

void GcwtCertifyWorkflowCoreImp::RemoveCertificate(const GADoc& document, const GBuffer& certificateId) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->RemoveCertificate(certificateId);
}

bool GcwtCertifyWorkflowCoreImp::GetPublishedCertificateId(const GADoc& document, GBuffer& certificateId) {
    certificateId.Clear();
    GcwActiveSession* active = Active(document);
    GcwCertificate* published = active ? active->FindPublishedCertificate() : nullptr;
    if (!published) return false;
    certificateId = published->GetID();
    return true;
}

// Throws when nothing is found, which includes a document that has no tool or is not certified, so
// the setters and getters below need no null test. The reference must not be kept, as a change of
// the sessions rebuilds the tools.
GcwtCertificateTool& GcwtCertifyWorkflowCoreImp::CertificateTool(const GADoc& document,
                                                                 const GBuffer& certificateId) {
    // Making the document's tool makes the tools of its certificates.
    Tool(document);
    GcwtCertificateTool* tool = GcwtCertificateTool::Find(document, certificateId);
    if (!tool) throw GcwCertificateIDException(certificateId);
    return *tool;
}

GcwCertificate& GcwtCertifyWorkflowCoreImp::Certificate(const GADoc& document, const GBuffer& certificateId) {
    return *CertificateTool(document, certificateId).GetCertificate();
}

bool GcwtCertifyWorkflowCoreImp::SetCertificateTypeInfo(const GADoc& document, const GBuffer& id,
                                                        const GcwCertificateType& type) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    GcwCertificate& certificate = *tool.GetCertificate();
    const GcwCertificateType& current = certificate.GetType();
    // Only the version and the description are compared and taken over; the type id of the
    // certificate is not touched. False means that nothing differed and no notice was sent.
    if (current.GetTypeVersion() == type.GetTypeVersion() &&
        current.GetTypeDescription() == type.GetTypeDescription())
        return false;
    certificate.SetTypeVersion(type.GetTypeVersion());
    certificate.SetTypeDescription(type.GetTypeDescription());
    // Sent after both values are set, so that an observer which reads the certificate sees them
    // together.
    tool.CertificateChanged();
    return true;
}

void GcwtCertifyWorkflowCoreImp::GetCertificateTypeInfo(const GADoc& document, const GBuffer& id,
                                                        GcwCertificateType& type) {
    type = Certificate(document, id).GetType();
}

void GcwtCertifyWorkflowCoreImp::SetCertificateStatement(const GADoc& document, const GBuffer& id,
                                                         const GString& statement) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    GString current;
    tool.GetCertificate()->GetStatementDescription(current);
    // An equal text is neither written nor reported, so an observer that sets the same text again
    // while it receives the notice starts no further round. The zones and the state text are
    // handled the same way.
    if (current == statement) return;
    tool.GetCertificate()->SetStatementDescription(statement);
    tool.CertificateChanged();
}

void GcwtCertifyWorkflowCoreImp::GetCertificateStatement(const GADoc& document, const GBuffer& id,
                                                         GString& statement) {
    Certificate(document, id).GetStatementDescription(statement);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateZones(const GADoc& document, const GBuffer& id, uint32_t zones) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    uint32_t current = 0;
    tool.GetCertificate()->GetZones(current);
    if (current == zones) return;
    tool.GetCertificate()->SetZones(zones);
    tool.CertificateChanged();
}

void GcwtCertifyWorkflowCoreImp::GetCertificateZones(const GADoc& document, const GBuffer& id, uint32_t& zones) {
    Certificate(document, id).GetZones(zones);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateState(const GADoc& document, const GBuffer& id, int32_t state) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    // Written and reported without comparing, so setting the state it already has sends a notice
    // again.
    tool.GetCertificate()->SetState(state);
    tool.CertificateChanged();
}

void GcwtCertifyWorkflowCoreImp::GetCertificateStatus(const GADoc& document, const GBuffer& id,
                                                      int32_t& sessionState, bool& invalidated, int32_t& state) {
    GcwCertificate& certificate = Certificate(document, id);
    GcwSession* session = certificate.GetSession();
    // A certificate without a session answers 1, the same number the snapshot code names
    // kGcwInWorkflow.
    sessionState = session ? session->GetState() : 1;
    invalidated = certificate.IsInvalidated();
    state = certificate.GetState();
}

void GcwtCertifyWorkflowCoreImp::SetCertificateStateText(const GADoc& document, const GBuffer& id,
                                                         const GString& text) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    GString current;
    tool.GetCertificate()->GetStateDescription(current);
    if (current == text) return;
    tool.GetCertificate()->SetStateDescription(text);
    tool.CertificateChanged();
}

void GcwtCertifyWorkflowCoreImp::GetCertificateStateText(const GADoc& document, const GBuffer& id, GString& text) {
    Certificate(document, id).GetStateDescription(text);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateProperty(const GADoc& document, const GBuffer& id, const GName& name,
                                                        const GBuffer& value, int32_t kind) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    // Not compared with the present value, so each call sends one modified notice.
    tool.GetCertificate()->SetProperty(name, value, kind);
    tool.CertificateChanged();
}

bool GcwtCertifyWorkflowCoreImp::HasCertificateProperty(const GADoc& document, const GBuffer& id,
                                                        const GName& name) {
    return Certificate(document, id).HasProperty(name);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateProperty(const GADoc& document, const GBuffer& id, const GName& name,
                                                        GBuffer& value, int32_t& kind) {
    Certificate(document, id).GetProperty(name, value, kind);
}

void GcwtCertifyWorkflowCoreImp::RemoveCertificateProperty(const GADoc& document, const GBuffer& id,
                                                           const GName& name) {
    GcwtCertificateTool& tool = CertificateTool(document, id);
    tool.GetCertificate()->RemoveProperty(name);
    tool.CertificateChanged();
}

void GcwtCertifyWorkflowCoreImp::SetCertificateDataInfo(const GADoc& document, const GBuffer& id,
                                                        const GString& description, const GBuffer& fingerprint) {
    // Works on the certificate directly and not through its tool, so no modified notice follows.
    GcwCertificate& certificate = Certificate(document, id);
    certificate.SetDataDescription(description);
    certificate.SetFingerprint(fingerprint);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateDataInfo(const GADoc& document, const GBuffer& id,
                                                        GString& description, GBuffer& fingerprint) {
    GcwCertificate& certificate = Certificate(document, id);
    certificate.GetDataDescription(description);
    certificate.GetFingerprint(fingerprint);
}

void GcwtCertifyWorkflowCoreImp::SetPrivateData(const GADoc& document, const GAObject& data) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->GetSessionManager()->SetPrivateDataFilter(data);
}

bool GcwtCertifyWorkflowCoreImp::IsCertifiedDocument(const GADoc& document) { return IsCertified(document); }

// Looks without making anything: neither the tool manager nor a tool comes into being, so holding
// the log of a document that takes no part in the workflow does not read its history.
GcwActiveSession* GcwtCertifyWorkflowCoreImp::OwnActive(const GADoc& document) {
    if (!GcwtCertifiedDocumentToolManager::Exists()) return nullptr;
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().FindTool(document);
    return tool ? tool->GetActiveSession() : nullptr;
}

// True means that the log was suspended and that the caller owes one ReleaseEditLog. The second
// parameter is not used.
bool GcwtCertifyWorkflowCoreImp::HoldEditLog(const GADoc& document, const int32_t&) {
    GcwActiveSession* active = OwnActive(document);
    if (!active) return false;
    active->GetEditLogger().Suspend();
    return true;
}

bool GcwtCertifyWorkflowCoreImp::ReleaseEditLog(const GADoc& document, const int32_t&) {
    GcwActiveSession* active = OwnActive(document);
    if (!active) return false;
    active->GetEditLogger().Resume();
    return true;
}

bool GcwtCertifyWorkflowCoreImp::LogEdit(const GADoc& document, const GcwEditLogRecord& record, int32_t& recordId,
                                         const int32_t& application) {
    GcwActiveSession* active = Active(document);
    if (!active) return false;
    // The record id is set only here; when the document has no active session, the caller's value
    // is left alone.
    recordId = active->GetEditLogger().AddRecord(Resolve(application), record);
    return true;
}

bool GcwtCertifyWorkflowCoreImp::IsLoggingEdits(const GADoc& document) { return Active(document) != nullptr; }

void GcwtCertifyWorkflowCoreImp::BeginEditLog(const GADoc& document) {
    // The run's changes come as records: the change signals that make them
    // are not logged a second time.
    if (HoldEditLog(document, -1)) fEditLogHolds.Append(document);
    // Set also when no hold was taken, as for a document without an active session.
    fEditLogOpen = true;
}

void GcwtCertifyWorkflowCoreImp::EndEditLog(const GADoc& document) {
    for (int32_t i = 0; i < fEditLogHolds.Count(); ++i) {
        // Compared by the object behind the handle, so a different handle to the same document
        // ends the run too.
        if (fEditLogHolds[i].GetObjectImp() != document.GetObjectImp()) continue;
        fEditLogHolds.RemoveAt(i);
        ReleaseEditLog(document, -1);
        // Ends one run only: a document begun twice has two entries and needs two ends, matching
        // its two suspensions.
        break;
    }
    // With runs open for two documents, ending the first leaves one hold and the flag stays true.
    fEditLogOpen = fEditLogHolds.Count() > 0;
}

// Takes ownership: the record is deleted on return, whether or not it was logged. The id it was
// given is not passed back.
void GcwtCertifyWorkflowCoreImp::AddEditLogRecord(const GADoc& document, std::unique_ptr<GcwEditLogRecord> record) {
    if (!record) return;
    int32_t recordId = -1;
    LogEdit(document, *record, recordId, -1);
}

bool GcwtCertifyWorkflowCoreImp::RemoveEditLogRecord(const GADoc& document, int32_t recordId,
                                                     const int32_t& application) {
    GcwActiveSession* active = Active(document);
    return active && active->GetEditLogger().RemoveRecord(Resolve(application), recordId);
}

void GcwtCertifyWorkflowCoreImp::SetCertifiedProfile(const GADoc& document, const GmProfile& profile) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    GcwActiveSession* active = tool ? tool->GetActiveSession() : nullptr;
    // The profile is stored on the legacy certificate, which is reached through the first format's
    // part of the session, so without that part nothing is kept.
    if (!active || !active->GetActive1()) return;
    // The profile is kept as the bytes of its file.
    const GPathName path = profile.GetRoot().GetDoc().PathName();
    // A profile whose document has no path has no file to read.
    if (path.GetString().IsEmpty()) return;
    GBuffer bytes;
    {
        GFileInStream in(path);
        GStreamReadAll(in, bytes);
    }
    GcwCertificateLegacyVudurudiz* legacy = active->GetActive1()->GetLegacyVudurudizCertificate(true);
    legacy->SetProperty(GcwCertificateLegacyVudurudiz::ProfileName(), bytes, 2);
    // Reported through the session manager and not through a certificate tool, so that it also
    // covers a certificate for which no tool has been made yet.
    tool->GetSessionManager()->NotifySessionsChanged();
}

bool GcwtCertifyWorkflowCoreImp::SetSessionComment(const GADoc& document, const GString& comment) {
    GcwActiveSession* active = Active(document);
    if (!active) return false;
    active->SetComment(comment);
    return true;
}

void GcwtCertifyWorkflowCoreImp::SetSessionOption(const GADoc& document, int32_t option) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->GetSessionManager()->SetFileMappingMode(option);
}

// Prefers the published certificate and falls back to the legacy one. The choice counts only if
// the document's tool lists it, since callers need its position; otherwise the answer is null and
// the position is left unset.
GcwCertificate* GcwtCertifyWorkflowCoreImp::PreflightCertificate(const GADoc& document, int32_t* position) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    GcwActiveSession* active = tool ? tool->GetActiveSession() : nullptr;
    if (!active) return nullptr;
    GcwCertificate* chosen = active->FindPublishedCertificate();
    if (!chosen) chosen = active->GetLegacyCertificate();
    if (!chosen) return nullptr;
    for (int32_t i = 0; i < tool->GetCertificateCount(); ++i) {
        if (tool->GetCertificateAt(i) == chosen) {
            if (position) *position = i;
            return chosen;
        }
    }
    return nullptr;
}

// The record id is the certificate's position, the number WriteKeptReport and WriteKeptSignOffs
// take. It must be asked for again after certificates were added or removed.
int32_t GcwtCertifyWorkflowCoreImp::GetPreflightRecordId(const GADoc& document) {
    int32_t position = -1;
    return PreflightCertificate(document, &position) ? position : -1;
}

namespace {

// A missing or empty property returns before the target is opened, so the caller can try another
// property with the same target.
bool GcwWriteProperty(GcwCertificate& certificate, const GName& name, const GPathName& target) {
    if (!certificate.HasProperty(name)) return false;
    GBuffer bytes;
    int32_t kind = 0;
    certificate.GetProperty(name, bytes, kind);
    if (bytes.IsEmpty()) return false;
    GFileOutStream out(target, true);
    // Counts as written only when all bytes went out.
    return out.Write(bytes) == bytes.Length();
}

}  // namespace

int32_t GcwtCertifyWorkflowCoreImp::WriteKeptReport(const GADoc& document, int32_t recordId, const GPathName& target) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    GcwCertificate* certificate = tool ? tool->GetCertificateAt(recordId) : nullptr;
    if (!certificate) return 0;
    // The second database is preferred, and the first is tried only when the second could not be
    // written. The result tells the caller which one the target holds: 2, 1, or 0 for neither.
    if (GcwWriteProperty(*certificate, GcwCertificateLegacyVudurudiz::ReportDatabase2Name(), target)) return 2;
    if (GcwWriteProperty(*certificate, GcwCertificateLegacyVudurudiz::ReportDatabase1Name(), target)) return 1;
    return 0;
}

bool GcwtCertifyWorkflowCoreImp::WriteKeptSignOffs(const GADoc& document, int32_t recordId, const GPathName& target) {
    GcwtCertifiedDocumentTool* tool = Tool(document);
    GcwCertificate* certificate = tool ? tool->GetCertificateAt(recordId) : nullptr;
    return certificate && GcwWriteProperty(*certificate, GcwCertificateLegacyVudurudiz::SignOffDatabaseName(), target);
}

void GcwtCertifyWorkflowCoreImp::TakeOverHistory(const GADoc& source, const GADoc& target, int32_t dropLast) {
    GcwtCertifiedDocumentTool* from = Tool(source);
    GcwtCertifiedDocumentTool* to = Tool(target);
    // Both documents need a tool, and a document does not take over its own history.
    if (from && to && from != to) to->TakeOverHistory(*from, dropLast != 0);
}

void GcwtCertifyWorkflowCoreImp::RecordSavedSession(const GADoc& document, const GString& comment) {
    if (GcwtCertifiedDocumentTool* tool = Tool(document)) tool->RecordSavedSession(comment);
}

// A count, so that suspensions can be nested: after two suspensions and one resume it stands at 1
// and notifications are still off. Each suspension needs exactly one resume.
void GcwtCertifyWorkflowCoreImp::SuspendNotifications(bool resume) { fSuspension += resume ? -1 : 1; }

bool GcwtCertifyWorkflowCoreImp::IsNotSuspended() { return fSuspension == 0; }

void GcwtCertifyWorkflowCoreImp::RecordChange(const GADoc& document, uint32_t changeMask) {
    // Uses only a tool that is already there, so a change in a document nobody has asked about
    // does not make its history be read.
    if (!GcwtCertifiedDocumentToolManager::Exists()) return;
    if (GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().FindTool(document))
        tool->RecordChange(changeMask);
}

bool GcwtCertifyWorkflowCoreImp::SetApplicationInfo(const int32_t& application, const GcwApplicationInfo& info) {
    return GcwApplicationRegistry::Update(Resolve(application), info);
}

void GcwtCertifyWorkflowCoreImp::SetClient(GcwClientInterface* client) {
    // Setting the same client again must do nothing, because the delete below would destroy the
    // client just installed.
    if (client == fClient) return;
    GcwClientInterface* old = fClient;
    // The new client is in place before the old one is deleted, so code that runs in the old one's
    // destructor does not meet a deleted client here.
    fClient = client;
    delete old;
}

void GcwtCertifyWorkflowCoreImp::SetSignatureKeyFolder(const GPathName& folder) { SignatureKeyFolder() = folder; }

void GcwtCertifyWorkflowCoreImp::SetSignatureKeyPassword(const GBuffer& password) {
    SignatureKeyPassword() = password;
}

const GBuffer& GcwtCertifyWorkflowCoreImp::GetSignatureKeyPassword() { return SignatureKeyPassword(); }

const GPathName& GcwtCertifyWorkflowCoreImp::GetSignatureKeyFolder() { return SignatureKeyFolder(); }

int32_t GcwtCertifyWorkflowCoreImp::GetHistoryFormatMode() {
    int32_t mode = 0;
    if (GcwFormatKeyOn("WriteVarnetPDF1")) mode |= 1;
    if (GcwFormatKeyOn("WriteVarnetPDF2")) mode |= 2;
    // With both formats switched off both are written, so a history always has a format. A
    // document's tool reads this when it is made; a later change of the preferences affects only
    // tools made afterwards.
    return mode == 0 ? 3 : mode;
}

bool GcwtCertifyWorkflowCoreImp::Start() {
    // A later start only counts and repeats none of the steps below.
    if (gcwToolsLayerStarts > 0) {
        ++gcwToolsLayerStarts;
        return true;
    }
    // A workflow left installed by a core layer that outlived the last stop
    // goes first: its destructor empties the registries that the new core
    // registers its own application in.
    SetCertifyWorkflow(nullptr);
    SetCertifyWorkflow(new GcwtCertifyWorkflowCoreImp());
    SetSharedEditing(new GcwtSharedEditingCoreImp());
    // Listening from now on: a document that closes before any call for it
    // is known to be closing.
    GcwtCertifiedDocumentToolManager::Get();
    GcwRaiseSharedCount();
    if (!GcwCoreLayerStart()) {
        // A failed start undoes the tool manager and the shared count and leaves the start count
        // at 0, so the next call goes through all steps again and no Stop is owed.
        GcwtCertifiedDocumentToolManager::Delete();
        GcwLowerSharedCount();
        return false;
    }
    // Runs last, as it needs the core layer; when it fails, that layer has already started and
    // must be stopped as well.
    if (gcwProcessingStart && !gcwProcessingStart()) {
        GcwtCertifiedDocumentToolManager::Delete();
        GcwCoreLayerStop();
        GcwLowerSharedCount();
        return false;
    }
    ++gcwToolsLayerStarts;
    return true;
}

void GcwtCertifyWorkflowCoreImp::Stop() {
    // A stop without a start is ignored, so the count does not fall below 0.
    if (gcwToolsLayerStarts == 0) return;
    // After three starts, the first two stops only count down and the third does the work.
    if (--gcwToolsLayerStarts > 0) return;
    // The processing layer stops first, while the tools and the core layer are still there, in
    // reverse of the order in Start.
    if (gcwProcessingStop) gcwProcessingStop();
    // The documents' tools, and with them their session managers.
    GcwtCertifiedDocumentToolManager::Delete();
    // Tools that belonged to documents have removed their own entries by now. This drops what is
    // left and makes the tools concerned leave the table alone later.
    GcwtCertificateTool::ClearTable();
    GcwCoreLayerStop();
    GcwLowerSharedCount();
}

// The hooks are read at the first start and at the last stop, so the pair has to be set before the
// first start and kept until the last stop; otherwise a stop would run without its start.
void GcwtCertifyWorkflowCoreImp::SetProcessingLayer(bool (*start)(), void (*stop)()) {
    gcwProcessingStart = start;
    gcwProcessingStop = stop;
}
