/*
 * Keeps a tool for each open document that ties its certification history to client messages, and
 * writes earlier states of a certified file out as snapshots. The manager makes a tool on demand
 * and drops it on the document's close signals. Each tool owns a session manager, observes it, and
 * mirrors the active session's certificates in a table whose positions are used for both. Changes
 * come back through Update, which rebuilds the mirror or sends a notice. A snapshot starts at a
 * session entry, which cuts the current file at a revision end or goes back to an earlier
 * original, recursing with one shared set of visited paths.
 */
#include "GcwtCertifiedDocumentTool.h"

#include <map>
#include <memory>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSignals.h"
#include "GAStream.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GcwActiveSession.h"
#include "GcwCertificate.h"
#include "GcwCertificateInSession.h"
#include "GcwCertificateTypeRegistry.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwClientInterface.h"
#include "GcwClientObserver.h"
#include "GcwFormat1Records.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryKeys.h"
#include "GcwHistorySession.h"
#include "GcwHistoryValues.h"
#include "GcwSession.h"
#include "GcwSessionManager.h"
#include "GcwTemporaryFile.h"
#include "GcwtCertifyWorkflowCoreImp.h"
#include "GcwtDocumentSessions.h"

namespace {

// The key of the certificate-tool table: the document's object and the id
// bytes, compared byte for byte.
typedef std::pair<const void*, std::string> GcwToolKey;

// Handles that return the same object give the same key, however many copies of the handle there
// are. The id is taken with its length, so a zero byte inside it does not end the key.
GcwToolKey GcwKeyOf(const GADoc& document, const GBuffer& id) {
    return GcwToolKey(document.GetObjectImp(),
                      std::string(reinterpret_cast<const char*>(id.Data()), static_cast<size_t>(id.Length())));
}

// The table is made on first use, so it does not depend on the order in which static objects of
// other units are set up. It only points to the tools and does not own them.
std::map<GcwToolKey, GcwtCertificateTool*>& GcwCertificateTools() {
    static std::map<GcwToolKey, GcwtCertificateTool*> table;
    return table;
}

GcwtCertifiedDocumentToolManager*& GcwToolManager() {
    static GcwtCertifiedDocumentToolManager* manager = nullptr;
    return manager;
}

// Translates the mode bits into the session manager's flags: mode 3 gives both flags, mode 2 only
// the second. The mode is not 0, since GetHistoryFormatMode answers 3 when both formats are
// switched off.
int32_t GcwWriteModeFlags() {
    const int32_t mode = GcwtCertifyWorkflowCoreImp::GetHistoryFormatMode();
    int32_t flags = 0;
    if (mode & 1) flags |= GcwSessionManager::kWriteFormat1;
    if (mode & 2) flags |= GcwSessionManager::kWriteFormat2;
    return flags;
}

// The flag set for the scope, also when the scope ends by an exception.
struct GcwOwnChange {
    // Refers to the caller's flag, which must outlive this object.
    bool& flag;
    explicit GcwOwnChange(bool& f) : flag(f) { flag = true; }
    // Sets false, not the value from before, so two of these scopes on one flag must not be
    // nested: the inner one would end the outer one's effect.
    ~GcwOwnChange() { flag = false; }
};

}  // namespace

// --- Certificate tools ---

GcwtCertificateTool::GcwtCertificateTool(GcwCertificate* certificate)
    : fCertificate(certificate), fID(certificate->GetID()), fDocument(certificate->GetDocument()) {
    // emplace leaves an existing entry alone and reports false, so a second tool with the same key
    // knows that the entry is not its own. The key is built from the copies made just before, as
    // the destructor does again.
    fEntered = GcwCertificateTools().emplace(GcwKeyOf(fDocument, fID), this).second;
}

// Works only with the copied id and document. The certificate may be gone by now:
// RemoveCertificateAt lets the session delete it before the tool goes.
GcwtCertificateTool::~GcwtCertificateTool() {
    if (!fEntered) return;
    auto& table = GcwCertificateTools();
    const auto found = table.find(GcwKeyOf(fDocument, fID));
    // The entry is erased only when it points to this tool, so one tool cannot take away the entry
    // another holds under the same key.
    if (found != table.end() && found->second == this) table.erase(found);
}

GcwtCertificateTool* GcwtCertificateTool::Find(const GADoc& document, const GBuffer& id) {
    auto& table = GcwCertificateTools();
    const auto found = table.find(GcwKeyOf(document, id));
    return found == table.end() ? nullptr : found->second;
}

void GcwtCertificateTool::ClearTable() {
    // With the flag cleared, a tool that outlives the clearing skips the table in its destructor.
    for (auto& entry : GcwCertificateTools()) entry.second->fEntered = false;
    GcwCertificateTools().clear();
}

int32_t GcwtCertificateTool::TableCount() { return static_cast<int32_t>(GcwCertificateTools().size()); }

// --- Certified-document tools ---

GcwtCertifiedDocumentTool::GcwtCertifiedDocumentTool(const GADoc& document)
    : fDocument(document), fManager(new GcwSessionManager(document, GcwWriteModeFlags())) {
    // If making the session manager throws, this line is not reached and nothing has been
    // attached; GetTool catches the exception and decides what becomes of the document.
    fManager->Attach(this);
    LoadCertificateTools();
}

// The certificate tools point to certificates that belong to the manager's session, so they go
// first. The manager is detached before it is destroyed, so that nothing it sends while it goes
// reaches a half-destroyed tool.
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
    // Emptied first, so that an uncertified document gives an empty table and not the caller's old
    // content.
    out.RemoveAll();
    if (GcwActiveSession* active = GetActiveSession()) active->GetCertificates(out);
}

// The index is a position in the tool table, the same number that AddCertificate returns. A
// position out of range, -1 included, gives null, so a caller can pass on a failed result.
GcwCertificate* GcwtCertifiedDocumentTool::GetCertificateAt(int32_t index) const {
    if (index < 0 || index >= fCertificateTools.Count()) return nullptr;
    return fCertificateTools[index]->GetCertificate();
}

// Appends without clearing, so the table must be empty beforehand, as it is in the constructor and
// after UnloadCertificateTools.
void GcwtCertifiedDocumentTool::LoadCertificateTools() {
    GTable<GcwCertificate*> certificates;
    GetCertificates(certificates);
    for (int32_t i = 0; i < certificates.Count(); ++i) {
        GcwtCertificateTool* tool = new GcwtCertificateTool(certificates[i]);
        fCertificateTools.Append(tool);
        // From here on CertificateChanged on this tool arrives in Update.
        tool->Attach(this);
    }
}

void GcwtCertifiedDocumentTool::UnloadCertificateTools() {
    while (fCertificateTools.Count() > 0) {
        const int32_t last = fCertificateTools.Count() - 1;
        GcwtCertificateTool* tool = fCertificateTools[last];
        // The pointer leaves the table before the tool is deleted, so the table holds no deleted
        // tool at any moment. Taking the last one each time moves no other entry.
        fCertificateTools.RemoveAt(last);
        tool->Detach(this);
        delete tool;
    }
}

// The message concerns the document as a whole and has no certificate type, so it goes to the
// observers of all types. It lives on the stack: an observer must not keep its address.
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
    // Reaches only the observers registered for the certificate's type id. The message is deleted
    // when this function returns.
    GetCertifyWorkflow()->NotifyObservers(certificate->GetType().GetTypeID(), message.get());
}

// Tells the senders apart by address: the session manager or one of the certificate tools. A
// subject that is neither is ignored, and the hint is not used.
void GcwtCertifiedDocumentTool::Update(GSubject* subject, int32_t) {
    if (subject == fManager.get()) {
        // All certificate tools are deleted and made anew, so a GcwtCertificateTool pointer or
        // reference taken before a change from the manager must not be used after it.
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
        // The scope covers just the manager's call. A notification from it still rebuilds the
        // certificate tools through Update, but sends no message between the two sent here.
        GcwOwnChange own(fOwnChange);
        fManager->StartCertification();
    }
    SendDocumentChanged();
}

void GcwtCertifiedDocumentTool::RemoveCertification() {
    if (GcwActiveSession* active = GetActiveSession()) {
        // Counts down because each removal moves the later certificates forward: with three
        // certificates the positions are 2, 1, 0, and none is skipped.
        for (int32_t position = active->GetCertificateCount() - 1; position >= 0; --position)
            RemoveCertificateAt(position);
    }
    {
        // The history goes after the certificates: RemoveCertificateAt reaches the session through
        // GetActiveSession, which gives null for a document that is not certified.
        GcwOwnChange own(fOwnChange);
        fManager->RemoveHistory();
    }
    SendDocumentChanged();
}

// The certificate and its tool exist before the client is asked, so the client can already reach
// the certificate by document and id while it initialises it. On a refusal both are destroyed on
// return, the tool first because it was declared last.
int32_t GcwtCertifiedDocumentTool::AddCertificate(const GcwCertificateType& type) {
    GcwActiveSession* active = GetActiveSession();
    // The certificate is built on the registry's type object, not on the caller's, so a type that
    // is not registered is refused.
    const GcwCertificateType* registered = GcwCertificateTypeRegistry::FindCertificateType(type.GetTypeID());
    if (!active || !registered) return -1;
    std::unique_ptr<GcwCertificateInSession> certificate(new GcwCertificateInSession(*registered, fManager.get()));
    std::unique_ptr<GcwtCertificateTool> tool(new GcwtCertificateTool(certificate.get()));
    GcwClientInterface* client =
        HasCertifyWorkflow() ? GetCertifyWorkflow()->GetCertificateClient(registered->GetTypeID()) : nullptr;
    if (!client || !client->InitCertificate(fDocument, certificate->GetID())) return -1;
    // Ownership passes to the session. The object itself does not move, so the certificate pointer
    // inside the tool stays valid.
    active->AddCertificate(std::move(certificate));
    const int32_t position = active->GetCertificateCount() - 1;
    GcwtCertificateTool* kept = tool.release();
    fCertificateTools.Append(kept);
    // Attached only after the client has accepted: changes the client reports through the tool
    // during InitCertificate send no modified notice ahead of the added one.
    kept->Attach(this);
    SendCertificateNotice(0, *kept);
    return position;
}

void GcwtCertifiedDocumentTool::RemoveCertificateAt(int32_t position) {
    if (position < 0 || position >= fCertificateTools.Count()) return;
    // Takes ownership out of the table, so the tool lives until the end of this function and is
    // then deleted.
    std::unique_ptr<GcwtCertificateTool> tool(fCertificateTools[position]);
    fCertificateTools.RemoveAt(position);
    tool->Detach(this);
    // The message names the certificate by the tool's copy of its id: the
    // session deletes the certificate itself.
    const GBuffer typeId = tool->GetCertificate()->GetType().GetTypeID();
    const GBuffer id = tool->GetCertificateID();
    // From here on the tool's certificate pointer must not be followed, which is why both ids were
    // copied above. The position is valid for the session too, as tools and certificates are added
    // and removed in step.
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
            // The removal has shifted the table, and a further certificate with the same id is to
            // stay, so the loop cannot go on.
            return;
        }
    }
}

void GcwtCertifiedDocumentTool::RecordChange(uint32_t mask) {
    GcwActiveSession* active = GetActiveSession();
    // The session decides whether the mask counts as a change; when it answers false, no message
    // goes out.
    if (active && active->RecordChange(mask)) SendDocumentChanged();
}

void GcwtCertifiedDocumentTool::TakeOverHistory(GcwtCertifiedDocumentTool& other, bool dropLast) {
    // The two tools must be different ones; the workflow's TakeOverHistory checks that before it
    // calls.
    fManager->TakeOverHistory(*other.fManager, dropLast);
}

void GcwtCertifiedDocumentTool::RecordSavedSession(const GString& comment) { fManager->RecordSavedSession(comment); }

// --- The document-tool manager ---

GcwtCertifiedDocumentToolManager::GcwtCertifiedDocumentToolManager() {
    // Both signals are needed: the first deletes the tool and starts the time in which none is
    // made, the second ends that time.
    Connect(kGADocWillClose);
    Connect(kGADocDidReleaseFile);
}

GcwtCertifiedDocumentToolManager::~GcwtCertifiedDocumentToolManager() {
    // Disconnected first, so that no document signal comes in while the tools are being deleted.
    DisconnectAll();
    for (int32_t i = fTools.FirstEntry(); i >= 0; i = fTools.NextEntry(i)) delete fTools.ValueAt(i);
    fTools.RemoveAll();
}

GcwtCertifiedDocumentTool* GcwtCertifiedDocumentToolManager::FindTool(const GADoc& document) const {
    GcwtCertifiedDocumentTool* tool = nullptr;
    return fTools.Get(document, tool) ? tool : nullptr;
}

GcwtCertifiedDocumentTool* GcwtCertifiedDocumentToolManager::GetTool(const GADoc& document) {
    // The marks are tested before the lookup, so a closing document gets null even from code that
    // runs in the middle of its closing.
    if (!document.IsValid() || fClosing.Contains(document) || fUnreadable.Contains(document)) return nullptr;
    if (GcwtCertifiedDocumentTool* tool = FindTool(document)) return tool;
    std::unique_ptr<GcwtCertifiedDocumentTool> tool;
    // Lack of memory and an abort are passed on by handlers placed ahead of the general one: they
    // say nothing about the file, so the document must not be marked unreadable for them.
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
    // Entered while the unique pointer still owns the tool, so an exception from Set does not leak
    // it. After the release the dictionary is the owner, and callers must not delete what they
    // get.
    fTools.Set(document, tool.get());
    return tool.release();
}

void GcwtCertifiedDocumentToolManager::Receive(int32_t id, const GADoc& document) {
    if (id == kGADocWillClose) {
        // The mark comes before the deletion, so a GetTool call made while the tool is being
        // destroyed gets null and does not make a new one.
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
    // Removed from the dictionary first, so that a lookup during the destructor does not find a
    // tool that is half gone.
    fTools.Remove(document);
    delete tool;
}

GcwtCertifiedDocumentToolManager& GcwtCertifiedDocumentToolManager::Get() {
    GcwtCertifiedDocumentToolManager*& manager = GcwToolManager();
    if (!manager) manager = new GcwtCertifiedDocumentToolManager();
    return *manager;
}

bool GcwtCertifiedDocumentToolManager::Exists() { return GcwToolManager() != nullptr; }

// Works also when there is no manager. A later call of Get makes a new one with no memory of
// closing or unreadable documents.
void GcwtCertifiedDocumentToolManager::Delete() {
    GcwtCertifiedDocumentToolManager*& manager = GcwToolManager();
    delete manager;
    manager = nullptr;
}

// --- Snapshots of the sessions ---
namespace {


// Compared with what GetState returns. A session in this state is not used as the source of a
// snapshot's content or of its stamp.
constexpr int32_t kGcwCorrupt = 3;
constexpr int32_t kGcwInWorkflow = 1;
constexpr int32_t kGcwCopyChunk = 1 << 16;

std::string GcwPlatform(const GPathName& path) {
    return path.GetPlatformString().ToStdString(GUTF8Encoding::Instance());
}

// The real path of an existing regular file; empty for anything else.
std::string GcwRegularFile(const GPathName& path) {
    const std::string text = GcwPlatform(path);
    struct stat st;
    if (text.empty() || stat(text.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::string();
    // With a null buffer realpath allocates the result itself, hence the free below. Links are
    // resolved, so two ways to one file give one string, which the set of visited files depends
    // on.
    char* resolved = realpath(text.c_str(), nullptr);
    if (!resolved) return std::string();
    std::string out(resolved);
    free(resolved);
    return out;
}

// Null counts as no match here and in GcwIsHistory, so a missing session needs no test of its own.
bool GcwIsUnknown(GcwSession* session) { return session && session->IsKindOf(GcwSession::UnknownSessionKind()); }

bool GcwIsHistory(GcwSession* session) { return session && session->IsKindOf(GcwSession::HistorySessionKind()); }

// The number of unknown sessions at the start of the list.
int32_t GcwLeadingUnknown(const GcwSessionManager& manager) {
    // Session indexes count these unknown sessions, while the history's array does not, so callers
    // subtract this number to get from one to the other.
    int32_t n = 0;
    while (n < manager.GetSessionCount() && GcwIsUnknown(manager.GetSessionAt(n))) ++n;
    return n;
}

int64_t GcwRevisionEnd(GcwSession* session) {
    if (auto* history = dynamic_cast<GcwHistorySession*>(session)) return history->GetRevisionEnd();
    if (auto* unknown = dynamic_cast<GcwSessionUnknown*>(session)) return unknown->GetRevisionEnd();
    // Any other kind of session, and null, gives -1, which CutFile refuses because it is below 1.
    return -1;
}

// A file removed when the scope ends (the temporary copy of an embedded
// original).
struct GcwRemovedFile {
    GPathName path;
    ~GcwRemovedFile() {
        // An empty path means that no temporary file was made. The deletion must not throw, as it
        // may run while an exception is under way.
        if (!path.GetString().IsEmpty()) GFileSystem::DeleteNoThrow(path);
    }
};

}  // namespace

// Looks the session up at each call by position, so an entry is valid only while its manager lives
// and the list of sessions keeps its order.
GcwSession* GcwtSessionEntry::GetSession() const { return manager ? manager->GetSessionAt(index) : nullptr; }

bool GcwtSessionEntry::IsNotLast() const { return manager && index < manager->GetSessionCount() - 1; }

int32_t GcwtSessionEntry::CreateSnapshot(const GPathName& target) const {
    GcwtCreateSnapshotNoUserInteraction none;
    return CreateSnapshotWith(target, none);
}

// The target is deleted on each result but kWritten, so no partial file stays behind; it must
// therefore not name a file that is to be kept. Engine exceptions become kNotMade, except lack of
// memory and an abort, which go on to the caller.
int32_t GcwtSessionEntry::CreateSnapshotWith(const GPathName& target,
                                             GcwtCreateSnapshotUserInteraction& interaction) const {
    // One set for the whole request: Make and UseOriginal pass it down through all originals.
    std::set<std::string> visited;
    int32_t result = kNotMade;
    try {
        result = Make(target, interaction, visited);
    } catch (const GMemoryException&) {
        GFileSystem::DeleteNoThrow(target);
        throw;
    } catch (const GAbortException&) {
        GFileSystem::DeleteNoThrow(target);
        throw;
    } catch (const GException&) {
        result = kNotMade;
    }
    if (result != kWritten) GFileSystem::DeleteNoThrow(target);
    return result;
}

// Copies the first bytes of the source. In a file that grew by incremental saves, the bytes up to
// a revision's end are the whole file as it was then.
int32_t GcwtSessionEntry::CutFile(const GPathName& source, int64_t length, const GPathName& target) {
    if (length < 1) return kNotMade;
    GFileInStream in(source);
    GFileOutStream out(target, true);
    int64_t left = length;
    while (left > 0) {
        GBuffer chunk;
        // The last piece is only as long as what is left: 150000 bytes are read as 65536, 65536
        // and 18928. A shorter read is fine too, since only the bytes really read are counted off.
        const int32_t asked = left > kGcwCopyChunk ? kGcwCopyChunk : static_cast<int32_t>(left);
        const int32_t read = in.Read(chunk, asked);
        // A file shorter than the length asked is no snapshot.
        if (read <= 0) return kNotMade;
        out.Write(chunk);
        left -= read;
    }
    return kWritten;
}

int32_t GcwtSessionEntry::Cut(int64_t length, const GPathName& target) const {
    const int32_t result = CutFile(manager->GetCertifiedDocument().PathName(), length, target);
    // CutFile has returned and its streams are gone, so the new file can be opened again as a
    // document.
    if (result == kWritten) RestoreHeaderVersion(target);
    return result;
}

void GcwtSessionEntry::RestoreHeaderVersion(const GPathName& target) const {
    // With two unknown sessions in front, session 3 is entry 1 of the history's array. An unknown
    // session gives a negative number and has no entry.
    const int32_t n = index - GcwLeadingUnknown(*manager);
    const GAArray sessions = manager->GetSessionsArray();
    if (n < 0 || !sessions.IsValid() || n >= sessions.GetCount()) return;
    // The first later session that changed the header version recorded the
    // version the cut file had.
    for (int32_t k = n + 1; k < sessions.GetCount(); ++k) {
        GAStream stream;
        if (!GcwHistoryValues::GetStream(sessions, k, stream)) continue;
        GADict dict;
        stream.GetDict(dict);
        GAArray changes;
        if (!GcwHistoryValues::GetArray(dict, GcwHistoryKeys::kStampChanges, changes)) continue;
        for (int32_t c = 0; c < changes.GetCount(); ++c) {
            GADict change;
            GBuffer type;
            int32_t oldMinor = 0;
            if (!GcwHistoryValues::GetDict(changes, c, change) || !GcwHistoryValues::GetName(change, GcwHistoryKeys::kType, type) ||
                !(type == GBuffer(GcwHistoryKeys::kTypeVersion)) || !GcwHistoryValues::GetInteger(change, GcwHistoryKeys::kOldMinor, oldMinor))
                continue;
            // If the next session raised the minor version from 4 to 6 and the one after it to 7,
            // the file cut at this session gets 4. The search stops at the first such record, as
            // later ones hold newer versions.
            GADoc cut(target, GBuffer(), 0);
            GcwFormat1Records::PatchHeaderVersion(cut, 1, oldMinor);
            cut.Close();
            return;
        }
    }
}

// Chooses by the kind of session: an unknown one is cut at its revision end, perhaps after a
// question; a history session is cut from the current file or fetched through an original; any
// other one is the whole file as it is on disk.
int32_t GcwtSessionEntry::Make(const GPathName& target, GcwtCreateSnapshotUserInteraction& interaction,
                               std::set<std::string>& visited) const {
    GcwSession* session = GetSession();
    if (!session) return kNotMade;
    const int32_t count = manager->GetSessionCount();
    // Enters the current file, so that no original further down the chain can lead back to it. An
    // empty string for a missing file does not matter, as UseOriginal tests for that first.
    visited.insert(GcwRegularFile(manager->GetCertifiedDocument().PathName()));
    if (GcwIsUnknown(session)) {
        GcwSession* next = index + 1 < count ? manager->GetSessionAt(index + 1) : nullptr;
        // Of four sessions, number 2 is always reliable, number 1 only when session 2 is a history
        // session that is not corrupt, and number 3, the last, always needs the confirmation.
        const bool reliable =
            (index < count - 2 && GcwIsHistory(next) && next->GetState() != kGcwCorrupt) || index == count - 2;
        if (!reliable && !interaction.ConfirmUnreliable()) return kNotMade;
        return Cut(GcwRevisionEnd(session), target);
    }
    if (GcwIsHistory(session)) {
        int32_t holder = -1;
        // Searches from the end, so the latest session after this one that has a private
        // dictionary is taken: for session 1 of five the order is 4, 3, 2.
        for (int32_t j = count - 1; j > index && holder < 0; --j)
            if (manager->GetSessionAt(j)->HasPrivateDict()) holder = j;
        if (holder < 0) {
            // An unbroken incremental chain: the current file still holds
            // the session's revision.
            if (session->GetState() != kGcwInWorkflow) return kNotMade;
            return Cut(GcwRevisionEnd(session), target);
        }
        GcwSession* broken = manager->GetSessionAt(holder);
        if (broken->GetState() == kGcwCorrupt) return kNotMade;
        GString fileId;
        // The file id leads to an entry of the file mapping, which may offer an embedded stream, a
        // relative path and a full path. They are tried in that order.
        if (broken->GetPrivateFileID(index, fileId)) {
            GADict mapping, entry;
            const GADict history = manager->GetHistoryDict();
            const std::string key = fileId.ToStdString(GUTF8Encoding::Instance());
            if (history.IsValid() && GcwHistoryValues::GetDict(history, GcwHistoryKeys::kFileMapping, mapping) &&
                GcwHistoryValues::GetDict(mapping, key.c_str(), entry)) {
                GAStream embedded;
                if (GcwHistoryValues::GetStream(entry, "FileStream", embedded)) {
                    GcwRemovedFile copy{GcwTemporaryFile::MakePath("Quillon_XXX")};
                    if (!copy.path.GetString().IsEmpty()) {
                        GBuffer bytes;
                        embedded.GetData(bytes);
                        {
                            // The inner scope closes the stream, so all bytes are in the file
                            // before UseOriginal opens it.
                            GFileOutStream out(copy.path, true);
                            out.Write(bytes);
                        }
                        const int32_t result = UseOriginal(copy.path, target, visited);
                        // Only kNotMade moves on to the next source. A mismatch is final: an
                        // original was found, but its stamp differs.
                        if (result != kNotMade) return result;
                    }
                }
                GString text;
                if (GcwHistoryValues::GetText(entry, "RelativeDIPath", text)) {
                    // A relative path is taken from the folder of the certified document, not from
                    // the process's current folder.
                    const GPathName relative(text);
                    const GPathName resolved =
                        relative.IsRelative()
                            ? GPathName(manager->GetCertifiedDocument().PathName().GetParent(), relative)
                            : relative;
                    const int32_t result = UseOriginal(resolved, target, visited);
                    if (result != kNotMade) return result;
                }
                if (GcwHistoryValues::GetText(entry, "DIPath", text)) {
                    const int32_t result = UseOriginal(GPathName(text), target, visited);
                    if (result != kNotMade) return result;
                }
            }
        }
        GPathName located;
        if (interaction.LocateOriginal(located)) return UseOriginal(located, target, visited);
        return kNotMade;
    }
    if (session->GetState() == kGcwCorrupt) return kNotMade;
    struct stat st;
    const std::string file = GcwPlatform(manager->GetCertifiedDocument().PathName());
    if (stat(file.c_str(), &st) != 0) return kNotMade;
    // The length comes from the file on disk, so changes not yet saved are not part of the
    // snapshot.
    return Cut(static_cast<int64_t>(st.st_size), target);
}

int32_t GcwtSessionEntry::UseOriginal(const GPathName& original, const GPathName& target,
                                      std::set<std::string>& visited) const {
    // Only regular files, and none already on the way (the current file
    // among them): a chain of originals that loops ends here.
    const std::string real = GcwRegularFile(original);
    if (real.empty() || visited.count(real)) return kNotMade;
    GADoc document(original, GBuffer(), 0);
    // Declared after the document, so it closes it on each way out before the handle goes.
    // Exceptions are swallowed because one that leaves a destructor during unwinding ends the
    // program.
    struct Closer {
        GADoc& doc;
        ~Closer() {
            try {
                doc.Close();
            } catch (...) {
            }
        }
    } closer{document};
    // The manager owns this tool and deletes it when the document closes, so the tool, its session
    // manager and the entry below are usable only inside this function.
    GcwtCertifiedDocumentTool* tool = GcwtCertifiedDocumentToolManager::Get().GetTool(document);
    if (!tool || !tool->IsCertified()) return kNotMade;
    GcwSessionManager& other = *tool->GetSessionManager();
    // Sessions are matched by their place after the unknown ones, whose number may differ between
    // the files: session 3 here with two unknown is session 2 there with one.
    const int32_t j = GcwLeadingUnknown(other) + (index - GcwLeadingUnknown(*manager));
    if (j < 0 || j >= other.GetSessionCount() - 1) return kNotMade;
    GcwtSessionEntry theirs;
    theirs.manager = &other;
    theirs.index = j;
    // Questions are asked for the first file only; further down the chain nobody is asked.
    GcwtCreateSnapshotNoUserInteraction none;
    const int32_t made = theirs.Make(target, none, visited);
    if (made != kWritten) return made;
    GBuffer sealOfOriginal, sealOfThis;
    auto* theirSession = dynamic_cast<GcwHistorySession*>(other.GetSessionAt(j));
    if (theirSession && theirSession->GetState() != kGcwCorrupt) {
        theirSession->GetStamp(sealOfOriginal);
    } else {
        // Without a usable stamp in the original, the checksum is worked out from the snapshot
        // just written, which is why this comes after Make.
        GADoc written(target, GBuffer(), 0);
        GcwHistoryCheckSumGenerator(written).Generate(sealOfOriginal);
        written.Close();
    }
    if (auto* mine = dynamic_cast<GcwHistorySession*>(GetSession())) mine->GetStamp(sealOfThis);
    if (!(sealOfOriginal == sealOfThis)) return kMismatch;
    return kWritten;
}

// The entries hold positions in the tool's manager, so the list has to be made again after
// sessions change and must not outlive the tool.
void GcwtDocumentSessions::ListSessions(GTable<GcwtSessionEntry>& out) const {
    out.RemoveAll();
    GcwSessionManager* manager = fTool.GetSessionManager();
    if (!manager) return;
    for (int32_t i = 0; i < manager->GetSessionCount(); ++i) {
        GcwtSessionEntry entry;
        entry.manager = manager;
        entry.index = i;
        out.Append(entry);
    }
}
