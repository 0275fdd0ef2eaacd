#pragma once
// The per-document tools behind the certify workflow's interface. The
// document-tool manager keeps one certified-document tool per open document
// and deletes it when the document begins to close (707); until the
// document is closed (708) it makes none for it, so every interface call for
// a closing document answers as for a document without a tool. A
// certified-document tool owns the document's session manager and mirrors
// the certificates of its active session as certificate tools, which the
// certificate accessors find by (document, certificate id). The tools turn
// changes of certificates and of the certification into client messages.
#include <cstdint>
#include <memory>

#include "GADoc.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GNonCopyable.h"
#include "GObserver.h"
#include "GReceiver.h"
#include "GSubject.h"
#include "GTable.h"

class GString;
class GcwActiveSession;
class GcwCertificate;
class GcwCertificateType;
class GcwSessionManager;

// One certificate of one document. Enters itself in the process-wide
// certificate-tool table at construction unless the key (document,
// certificate id) is there already, so that of two certificates with one id
// the first keeps the entry; removes its own entry when it goes.
class GcwtCertificateTool : public GSubject {
public:
    explicit GcwtCertificateTool(GcwCertificate* certificate);
    ~GcwtCertificateTool() override;

    GcwCertificate* GetCertificate() const { return fCertificate; }
    const GBuffer& GetCertificateID() const { return fID; }
    const GADoc& GetDocument() const { return fDocument; }
    // Tells the observers (the document tool) that the certificate changed.
    void CertificateChanged() { Notify(0); }

    // The tool of (document, id) in the table; null when none.
    static GcwtCertificateTool* Find(const GADoc& document, const GBuffer& id);
    // Forgets every entry (the tools themselves are not deleted).
    static void ClearTable();
    static int32_t TableCount();

private:
    GcwCertificate* fCertificate;  // the active session's
    GBuffer fID;
    GADoc fDocument;
    bool fEntered = false;
};

class GcwtCertifiedDocumentTool : public GNonCopyable, public GObserver {
public:
    // Makes the document's session manager with the history formats of
    // the preferences.
    explicit GcwtCertifiedDocumentTool(const GADoc& document);
    ~GcwtCertifiedDocumentTool() override;

    const GADoc& GetDocument() const { return fDocument; }
    GcwSessionManager* GetSessionManager() const { return fManager.get(); }
    // Null when the document is not certified.
    GcwActiveSession* GetActiveSession() const;
    bool IsCertified() const;
    void GetCertificates(GTable<GcwCertificate*>& out) const;
    int32_t GetCertificateCount() const { return fCertificateTools.Count(); }
    GcwCertificate* GetCertificateAt(int32_t index) const;

    // A certified-document message (kind 5) before and after.
    void StartCertification();
    // Each certificate removed, the last first, with its message; the
    // history removed; then one certified-document message.
    void RemoveCertification();
    // The position of the new certificate, or -1 when its client refused it
    // (or the document is not certified).
    int32_t AddCertificate(const GcwCertificateType& type);
    void RemoveCertificateAt(int32_t position);
    // The first certificate of the id; nothing when none has it.
    void RemoveCertificate(const GBuffer& id);
    void RecordChange(uint32_t mask);
    void TakeOverHistory(GcwtCertifiedDocumentTool& other, bool dropLast);
    void RecordSavedSession(const GString& comment);

    // From the session manager: the certificate tools are rebuilt; from a
    // certificate tool: its certificate changed.
    using GObserver::Update;
    void Update(GSubject* subject, int32_t hint) override;

private:
    void LoadCertificateTools();
    void UnloadCertificateTools();
    void SendDocumentChanged();
    // Kinds 0 added, 1 modified, 2 removed.
    void SendCertificateNotice(int32_t kind, GcwtCertificateTool& tool);

    GADoc fDocument;
    std::unique_ptr<GcwSessionManager> fManager;
    GTable<GcwtCertificateTool*> fCertificateTools;  // owned
    // While the tool starts or removes the certification: the manager's
    // changes send no message of their own.
    bool fOwnChange = false;
};

class GcwtCertifiedDocumentToolManager : public GNonCopyable, public GReceiver<GADoc> {
public:
    GcwtCertifiedDocumentToolManager();
    ~GcwtCertifiedDocumentToolManager() override;

    // The document's tool, made on the first call; null for an empty
    // handle, for a document between its closing and closed messages, and
    // for one whose tool could not be made (an engine exception while its
    // session manager read the file).
    GcwtCertifiedDocumentTool* GetTool(const GADoc& document);
    // The tool when there is one, without making it.
    GcwtCertifiedDocumentTool* FindTool(const GADoc& document) const;
    int32_t GetToolCount() const { return fTools.Count(); }

    void Receive(int32_t id, const GADoc& document) override;

    // The process-wide manager: made by the tools layer's start (so that it
    // hears every document close from then on) or on first use, deleted by
    // the tools layer's stop.
    static GcwtCertifiedDocumentToolManager& Get();
    static bool Exists();
    static void Delete();

private:
    void DeleteTool(const GADoc& document);

    GDict<GADoc, GcwtCertifiedDocumentTool*> fTools{7};  // owned
    GDict<GADoc, bool> fClosing{7};
    GDict<GADoc, bool> fUnreadable{7};  // the tool could not be made
};
