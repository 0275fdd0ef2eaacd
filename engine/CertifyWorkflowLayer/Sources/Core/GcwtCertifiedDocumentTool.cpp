#include "GcwtCertifiedDocumentTool.h"

#include <map>
#include <string>
#include <utility>

#include "GADocSignals.h"
#include "GException.h"
#include "GString.h"
#include "GcwActiveSession.h"
#include "GcwCertificate.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwClientInterface.h"
#include "GcwClientObserver.h"
#include "GcwSessionManager.h"
#include "GcwtCertifyWorkflowCoreImp.h"

namespace {

// The key of the certificate-tool table: the document's object and the id
// bytes, compared byte for byte.
typedef std::pair<const void*, std::string> GcwToolKey;

GcwToolKey GcwKeyOf(const GADoc& document, const GBuffer& id) {
    return GcwToolKey(document.GetObjectImp(),
                      std::string(reinterpret_cast<const char*>(id.Data()), static_cast<size_t>(id.Length())));
}

std::map<GcwToolKey, GcwtCertificateTool*>& GcwCertificateTools() {
    static std::map<GcwToolKey, GcwtCertificateTool*> table;
    return table;
}

GcwtCertifiedDocumentToolManager*& GcwToolManager() {
    static GcwtCertifiedDocumentToolManager* manager = nullptr;
    return manager;
}

int32_t GcwWriteModeFlags() {
    const int32_t mode = GcwtCertifyWorkflowCoreImp::GetHistoryFormatMode();
    int32_t flags = 0;
    if (mode & 1) flags |= GcwSessionManager::kWriteFormat1;
    if (mode & 2) flags |= GcwSessionManager::kWriteFormat2;
    return flags;
}

// The flag set for the scope, also when the scope ends by an exception.
struct GcwOwnChange {
    bool& flag;
    explicit GcwOwnChange(bool& f) : flag(f) { flag = true; }
    ~GcwOwnChange() { flag = false; }
};

}  // namespace

// --- Certificate tools ---

GcwtCertificateTool::GcwtCertificateTool(GcwCertificate* certificate)
    : fCertificate(certificate), fID(certificate->GetID()), fDocument(certificate->GetDocument()) {
    fEntered = GcwCertificateTools().emplace(GcwKeyOf(fDocument, fID), this).second;
}

GcwtCertificateTool::~GcwtCertificateTool() {
    if (!fEntered) return;
    auto& table = GcwCertificateTools();
    const auto found = table.find(GcwKeyOf(fDocument, fID));
    if (found != table.end() && found->second == this) table.erase(found);
}

GcwtCertificateTool* GcwtCertificateTool::Find(const GADoc& document, const GBuffer& id) {
    auto& table = GcwCertificateTools();
    const auto found = table.find(GcwKeyOf(document, id));
    return found == table.end() ? nullptr : found->second;
}

void GcwtCertificateTool::ClearTable() {
    for (auto& entry : GcwCertificateTools()) entry.second->fEntered = false;
    GcwCertificateTools().clear();
}

int32_t GcwtCertificateTool::TableCount() { return static_cast<int32_t>(GcwCertificateTools().size()); }

// --- Certified-document tools ---

GcwtCertifiedDocumentTool::GcwtCertifiedDocumentTool(const GADoc& document)
    : fDocument(document), fManager(new GcwSessionManager(document, GcwWriteModeFlags())) {
    fManager->Attach(this);
    LoadCertificateTools();
}

GcwtCertifiedDocumentTool::~GcwtCertifiedDocumentTool() {
    UnloadCertificateTools();
    fManager->Detach(this);
    fManager.reset();
}

GcwActiveSession* GcwtCertifiedDocumentTool::GetActiveSession() const {
    return IsCertified() ? fManager->GetActiveSession() : nullptr;
}

bool GcwtCertifiedDocumentTool::IsCertified() const { return fManager && fManager->IsCertified(); }

void GcwtCertifiedDocumentTool::GetCertificates(GTable<GcwCertificate*>& out) const {
    out.RemoveAll();
    if (GcwActiveSession* active = GetActiveSession()) active->GetCertificates(out);
}

GcwCertificate* GcwtCertifiedDocumentTool::GetCertificateAt(int32_t index) const {
    if (index < 0 || index >= fCertificateTools.Count()) return nullptr;
    return fCertificateTools[index]->GetCertificate();
}

void GcwtCertifiedDocumentTool::LoadCertificateTools() {
    GTable<GcwCertificate*> certificates;
    GetCertificates(certificates);
    for (int32_t i = 0; i < certificates.Count(); ++i) {
        GcwtCertificateTool* tool = new GcwtCertificateTool(certificates[i]);
        fCertificateTools.Append(tool);
        tool->Attach(this);
    }
}

void GcwtCertifiedDocumentTool::UnloadCertificateTools() {
    while (fCertificateTools.Count() > 0) {
        const int32_t last = fCertificateTools.Count() - 1;
        GcwtCertificateTool* tool = fCertificateTools[last];
        fCertificateTools.RemoveAt(last);
        tool->Detach(this);
        delete tool;
    }
}

void GcwtCertifiedDocumentTool::SendDocumentChanged() {
    if (!HasCertifyWorkflow()) return;
    GcwClientMessageCertDoc message(fDocument, 5);
    GetCertifyWorkflow()->NotifyAllObservers(&message);
}

void GcwtCertifiedDocumentTool::SendCertificateNotice(int32_t kind, GcwtCertificateTool& tool) {
    if (!HasCertifyWorkflow()) return;
    GcwCertificate* certificate = tool.GetCertificate();
    std::unique_ptr<GcwClientMessage> message;
    if (kind == 0) {
        message.reset(new GcwClientMessageAddedCertificate(fDocument, tool.GetCertificateID()));
    } else if (kind == 2) {
        message.reset(new GcwClientMessageRemovedCertificate(fDocument, tool.GetCertificateID()));
    } else {
        message.reset(new GcwClientMessageModifiedCertificate(certificate->GetDocument(), tool.GetCertificateID()));
    }
    GetCertifyWorkflow()->NotifyObservers(certificate->GetType().GetTypeID(), message.get());
}

void GcwtCertifiedDocumentTool::Update(GSubject* subject, int32_t) {
    if (subject == fManager.get()) {
        UnloadCertificateTools();
        LoadCertificateTools();
        // Starting and removing the certification say it themselves.
        if (!fOwnChange) SendDocumentChanged();
        return;
    }
    for (int32_t i = 0; i < fCertificateTools.Count(); ++i) {
        if (fCertificateTools[i] == subject) {
            SendCertificateNotice(1, *fCertificateTools[i]);
            return;
        }
    }
}

void GcwtCertifiedDocumentTool::StartCertification() {
    SendDocumentChanged();
    {
        GcwOwnChange own(fOwnChange);
        fManager->StartCertification();
    }
    SendDocumentChanged();
}

void GcwtCertifiedDocumentTool::RemoveCertification() {
    if (GcwActiveSession* active = GetActiveSession()) {
        for (int32_t position = active->GetCertificateCount() - 1; position >= 0; --position)
            RemoveCertificateAt(position);
    }
    {
        GcwOwnChange own(fOwnChange);
        fManager->RemoveHistory();
    }
    SendDocumentChanged();
}

int32_t GcwtCertifiedDocumentTool::AddCertificate(const GcwCertificateType& type) {
    GcwActiveSession* active = GetActiveSession();
    const GcwCertificateType* registered = GcwCertificateTypeRegistry::FindCertificateType(type.GetTypeID());
    if (!active || !registered) return -1;
    std::unique_ptr<GcwCertificateInSession> certificate(new GcwCertificateInSession(*registered, fManager.get()));
    std::unique_ptr<GcwtCertificateTool> tool(new GcwtCertificateTool(certificate.get()));
    GcwClientInterface* client =
        HasCertifyWorkflow() ? GetCertifyWorkflow()->GetCertificateClient(registered->GetTypeID()) : nullptr;
    if (!client || !client->InitCertificate(fDocument, certificate->GetID())) return -1;
    active->AddCertificate(std::move(certificate));
    const int32_t position = active->GetCertificateCount() - 1;
    GcwtCertificateTool* kept = tool.release();
    fCertificateTools.Append(kept);
    kept->Attach(this);
    SendCertificateNotice(0, *kept);
    return position;
}

void GcwtCertifiedDocumentTool::RemoveCertificateAt(int32_t position) {
    if (position < 0 || position >= fCertificateTools.Count()) return;
    std::unique_ptr<GcwtCertificateTool> tool(fCertificateTools[position]);
    fCertificateTools.RemoveAt(position);
    tool->Detach(this);
    // The message names the certificate by the tool's copy of its id: the
    // session deletes the certificate itself.
    const GBuffer typeId = tool->GetCertificate()->GetType().GetTypeID();
    const GBuffer id = tool->GetCertificateID();
    if (GcwActiveSession* active = GetActiveSession()) active->RemoveCertificate(position);
    if (HasCertifyWorkflow()) {
        GcwClientMessageRemovedCertificate message(fDocument, id);
        GetCertifyWorkflow()->NotifyObservers(typeId, &message);
    }
}

void GcwtCertifiedDocumentTool::RemoveCertificate(const GBuffer& id) {
    if (!IsCertified()) return;
    for (int32_t i = 0; i < fCertificateTools.Count(); ++i) {
        if (fCertificateTools[i]->GetCertificateID() == id) {
            RemoveCertificateAt(i);
            return;
        }
    }
}

void GcwtCertifiedDocumentTool::RecordChange(uint32_t mask) {
    GcwActiveSession* active = GetActiveSession();
    if (active && active->RecordChange(mask)) SendDocumentChanged();
}

void GcwtCertifiedDocumentTool::TakeOverHistory(GcwtCertifiedDocumentTool& other, bool dropLast) {
    fManager->TakeOverHistory(*other.fManager, dropLast);
}

void GcwtCertifiedDocumentTool::RecordSavedSession(const GString& comment) { fManager->RecordSavedSession(comment); }

// --- The document-tool manager ---

GcwtCertifiedDocumentToolManager::GcwtCertifiedDocumentToolManager() {
    Connect(kGADocWillClose);
    Connect(kGADocDidReleaseFile);
}

GcwtCertifiedDocumentToolManager::~GcwtCertifiedDocumentToolManager() {
    DisconnectAll();
    for (int32_t i = fTools.FirstEntry(); i >= 0; i = fTools.NextEntry(i)) delete fTools.ValueAt(i);
    fTools.RemoveAll();
}

GcwtCertifiedDocumentTool* GcwtCertifiedDocumentToolManager::FindTool(const GADoc& document) const {
    GcwtCertifiedDocumentTool* tool = nullptr;
    return fTools.Get(document, tool) ? tool : nullptr;
}

GcwtCertifiedDocumentTool* GcwtCertifiedDocumentToolManager::GetTool(const GADoc& document) {
    if (!document.IsValid() || fClosing.Contains(document) || fUnreadable.Contains(document)) return nullptr;
    if (GcwtCertifiedDocumentTool* tool = FindTool(document)) return tool;
    std::unique_ptr<GcwtCertifiedDocumentTool> tool;
    try {
        tool.reset(new GcwtCertifiedDocumentTool(document));
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        // A file the history cannot be read from at all (a header without
        // a version number, say) takes no part in the workflow; it is not
        // tried again until it is opened again.
        fUnreadable.Set(document, true);
        return nullptr;
    }
    fTools.Set(document, tool.get());
    return tool.release();
}

void GcwtCertifiedDocumentToolManager::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillClose) {
        if (!fClosing.Contains(document)) fClosing.Set(document, true);
        DeleteTool(document);
    } else if (id == kGADocDidReleaseFile) {
        fClosing.Remove(document);
        fUnreadable.Remove(document);
        // A closed document keeps no tool, whenever it was made.
        DeleteTool(document);
    }
}

void GcwtCertifiedDocumentToolManager::DeleteTool(const GADoc& document) {
    GcwtCertifiedDocumentTool* tool = FindTool(document);
    if (!tool) return;
    fTools.Remove(document);
    delete tool;
}

GcwtCertifiedDocumentToolManager& GcwtCertifiedDocumentToolManager::Get() {
    GcwtCertifiedDocumentToolManager*& manager = GcwToolManager();
    if (!manager) manager = new GcwtCertifiedDocumentToolManager();
    return *manager;
}

bool GcwtCertifiedDocumentToolManager::Exists() { return GcwToolManager() != nullptr; }

void GcwtCertifiedDocumentToolManager::Delete() {
    GcwtCertifiedDocumentToolManager*& manager = GcwToolManager();
    delete manager;
    manager = nullptr;
}
