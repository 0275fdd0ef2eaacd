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

namespace {

int32_t gcwToolsLayerStarts = 0;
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
    return GPrefModule::Lookup(group, GBuffer(key)) == GString("true");
}

}  // namespace

GcwtCertifyWorkflowCoreImp::GcwtCertifyWorkflowCoreImp() {
    fDefaultApplication = RegisterApplication(GcwOwnApplicationInfo());
}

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

void GcwtCertifyWorkflowCoreImp::AddObserver(GcwClientObserver* observer, const GBuffer& typeId) {
    if (!observer) return;
    ObserverTable* table = FindObservers(typeId);
    if (!table) {
        table = new ObserverTable();
        fObservers.Set(typeId, table);
    }
    table->observers.Append(observer);
}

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
        ObserverTable* table;
        explicit Walk(ObserverTable* t) : table(t) { ++table->deliveries; }
        ~Walk() { --table->deliveries; }
    };
    {
        Walk walk(table);
        GTable<GcwClientObserver*>::Iterator it(table->observers);
        while (it.Next()) (*it)->Receive(message);
    }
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
    for (int32_t i = 0; i < types.Count(); ++i) Deliver(types[i], message);
}

// No document has a certified-document tool: each operation on a document
// answers as for one that is closing.
void GcwtCertifyWorkflowCoreImp::StartCertification(const GADoc&) {}

bool GcwtCertifyWorkflowCoreImp::IsCertified(const GADoc&) { return false; }

void GcwtCertifyWorkflowCoreImp::RemoveCertification(const GADoc&) {}

void GcwtCertifyWorkflowCoreImp::SaveDocument(const GADoc&, const GString&, int32_t, const GPathName&) {}

int32_t GcwtCertifyWorkflowCoreImp::GetSessionCount(const GADoc&) { return 0; }

int32_t GcwtCertifyWorkflowCoreImp::GetSessionState(const GADoc&, int32_t) { return 0; }

bool GcwtCertifyWorkflowCoreImp::AddCertificate(const GADoc&, const int32_t&, GBuffer&) { return false; }

void GcwtCertifyWorkflowCoreImp::GetCertificateIds(const GADoc&, GTable<GBuffer>& ids) { ids.RemoveAll(); }

void GcwtCertifyWorkflowCoreImp::RemoveCertificate(const GADoc&, const GBuffer&) {}

bool GcwtCertifyWorkflowCoreImp::GetPublishedCertificateId(const GADoc&, GBuffer& certificateId) {
    certificateId.Clear();
    return false;
}

void GcwtCertifyWorkflowCoreImp::NoCertificate(const GBuffer& certificateId) const {
    throw GcwCertificateIDException(certificateId);
}

bool GcwtCertifyWorkflowCoreImp::SetCertificateTypeInfo(const GADoc&, const GBuffer& id, const GcwCertificateType&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateTypeInfo(const GADoc&, const GBuffer& id, GcwCertificateType&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateStatement(const GADoc&, const GBuffer& id, const GString&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateStatement(const GADoc&, const GBuffer& id, GString&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateZones(const GADoc&, const GBuffer& id, uint32_t) { NoCertificate(id); }

void GcwtCertifyWorkflowCoreImp::GetCertificateZones(const GADoc&, const GBuffer& id, uint32_t&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateState(const GADoc&, const GBuffer& id, int32_t) { NoCertificate(id); }

void GcwtCertifyWorkflowCoreImp::GetCertificateStatus(const GADoc&, const GBuffer& id, int32_t&, bool&, int32_t&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateStateText(const GADoc&, const GBuffer& id, const GString&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateStateText(const GADoc&, const GBuffer& id, GString&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateProperty(const GADoc&, const GBuffer& id, const GName&,
                                                        const GBuffer&, int32_t) {
    NoCertificate(id);
}

bool GcwtCertifyWorkflowCoreImp::HasCertificateProperty(const GADoc&, const GBuffer& id, const GName&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateProperty(const GADoc&, const GBuffer& id, const GName&, GBuffer&,
                                                        int32_t&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::RemoveCertificateProperty(const GADoc&, const GBuffer& id, const GName&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetCertificateDataInfo(const GADoc&, const GBuffer& id, const GString&,
                                                        const GBuffer&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::GetCertificateDataInfo(const GADoc&, const GBuffer& id, GString&, GBuffer&) {
    NoCertificate(id);
}

void GcwtCertifyWorkflowCoreImp::SetPrivateData(const GADoc&, const GAObject&) {}

bool GcwtCertifyWorkflowCoreImp::IsCertifiedDocument(const GADoc& document) { return IsCertified(document); }

bool GcwtCertifyWorkflowCoreImp::HoldEditLog(const GADoc&, const int32_t&) { return false; }

bool GcwtCertifyWorkflowCoreImp::ReleaseEditLog(const GADoc&, const int32_t&) { return false; }

bool GcwtCertifyWorkflowCoreImp::LogEdit(const GADoc&, const GcwEditLogRecord&, int32_t&, const int32_t&) {
    return false;
}

bool GcwtCertifyWorkflowCoreImp::IsLoggingEdits(const GADoc&) { return false; }

void GcwtCertifyWorkflowCoreImp::BeginEditLog() { fEditLogOpen = true; }

void GcwtCertifyWorkflowCoreImp::EndEditLog() { fEditLogOpen = false; }

void GcwtCertifyWorkflowCoreImp::AddEditLogRecord(const GADoc& document, std::unique_ptr<GcwEditLogRecord> record) {
    if (!record) return;
    int32_t recordId = -1;
    LogEdit(document, *record, recordId, -1);
}

bool GcwtCertifyWorkflowCoreImp::RemoveEditLogRecord(const GADoc&, int32_t, const int32_t&) { return false; }

void GcwtCertifyWorkflowCoreImp::SetCertifiedProfile(const GADoc&, const GmProfile&) {}

bool GcwtCertifyWorkflowCoreImp::SetSessionComment(const GADoc&, const GString&) { return false; }

void GcwtCertifyWorkflowCoreImp::SetSessionOption(const GADoc&, int32_t) {}

int32_t GcwtCertifyWorkflowCoreImp::GetPreflightRecordId(const GADoc&) { return -1; }

int32_t GcwtCertifyWorkflowCoreImp::WriteKeptReport(const GADoc&, int32_t, const GPathName&) { return 0; }

bool GcwtCertifyWorkflowCoreImp::WriteKeptSignOffs(const GADoc&, int32_t, const GPathName&) { return false; }

void GcwtCertifyWorkflowCoreImp::TakeOverHistory(const GADoc&, const GADoc&, int32_t) {}

void GcwtCertifyWorkflowCoreImp::RecordSavedSession(const GADoc&, const GString&) {}

void GcwtCertifyWorkflowCoreImp::SuspendNotifications(bool resume) { fSuspension += resume ? -1 : 1; }

bool GcwtCertifyWorkflowCoreImp::IsNotSuspended() { return fSuspension == 0; }

void GcwtCertifyWorkflowCoreImp::RecordChange(const GADoc&, uint32_t) {}

bool GcwtCertifyWorkflowCoreImp::SetApplicationInfo(const int32_t& application, const GcwApplicationInfo& info) {
    return GcwApplicationRegistry::Update(Resolve(application), info);
}

void GcwtCertifyWorkflowCoreImp::SetClient(GcwClientInterface* client) {
    if (client == fClient) return;
    GcwClientInterface* old = fClient;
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
    return mode == 0 ? 3 : mode;
}

bool GcwtCertifyWorkflowCoreImp::Start() {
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
    GcwRaiseSharedCount();
    if (!GcwCoreLayerStart()) {
        GcwLowerSharedCount();
        return false;
    }
    if (gcwProcessingStart && !gcwProcessingStart()) {
        GcwCoreLayerStop();
        GcwLowerSharedCount();
        return false;
    }
    ++gcwToolsLayerStarts;
    return true;
}

void GcwtCertifyWorkflowCoreImp::Stop() {
    if (gcwToolsLayerStarts == 0) return;
    if (--gcwToolsLayerStarts > 0) return;
    if (gcwProcessingStop) gcwProcessingStop();
    GcwCoreLayerStop();
    GcwLowerSharedCount();
}

void GcwtCertifyWorkflowCoreImp::SetProcessingLayer(bool (*start)(), void (*stop)()) {
    gcwProcessingStart = start;
    gcwProcessingStop = stop;
}
