#pragma once
// The certify workflow's process-wide implementation: a facade that keeps
// the workflow's own application, the observers of each certificate type, a
// suspension counter and the client of the engine library, and forwards the
// rest to the application and certificate-type registries and to the
// documents' certified-document tools.
//
// Every operation that names a document works through the document's
// certified-document tool, made on the first call; a document that is
// closing (and an empty handle) gets none, and the operation answers as the
// interface says for such a document.
//
// Start and Stop are the counted start and stop of the workflow's tools
// layer. The first start makes the core and the shared-editing
// implementation and installs them, starts the core layer and then the
// processing layer of reports and visitors above; the last stop undoes that
// in reverse. The processing layer sits above this one and hands over its
// start and stop through SetProcessingLayer.
#include <cstdint>
#include <memory>

#include "GADoc.h"
#include "GDict.h"
#include "GTable.h"
#include "GcwCertifyWorkflowInterface.h"
#include "GcwEditLogRecord.h"

class GPathName;
class GcwActiveSession;
class GcwCertificate;
class GcwtCertificateTool;
class GcwtCertifiedDocumentTool;

class GcwtCertifyWorkflowCoreImp : public GcwCertifyWorkflowInterface {
public:
    // Registers the workflow's own application (GcwOwnApplicationInfo).
    GcwtCertifyWorkflowCoreImp();
    // Unregisters the own application, then empties both registries.
    ~GcwtCertifyWorkflowCoreImp() override;

    int32_t RegisterApplication(const GcwApplicationInfo& info) override;
    void UnregisterApplication(const int32_t& application) override;
    int32_t GetDefaultApplicationId() override;
    int32_t RegisterCertificateClient(GAutoPtr<GcwClientInterface>& client, const int32_t& application) override;
    bool UnregisterCertificateType(const int32_t& typeIndex) override;
    int32_t FindCertificateTypeIndex(const GBuffer& typeId) override;
    GcwClientInterface* GetCertificateClient(const GBuffer& typeId) override;
    void AddObserver(GcwClientObserver* observer, const GBuffer& typeId) override;
    int32_t RemoveObserver(GcwClientObserver* observer, const GBuffer& typeId) override;
    void NotifyObservers(const GBuffer& typeId, GcwClientMessage* message) override;
    void NotifyAllObservers(GcwClientMessage* message) override;
    void StartCertification(const GADoc& document) override;
    bool IsCertified(const GADoc& document) override;
    void RemoveCertification(const GADoc& document) override;
    void SaveDocument(const GADoc& document, const GString& comment, int32_t options,
                      const GPathName& target) override;
    int32_t GetSessionCount(const GADoc& document) override;
    int32_t GetSessionState(const GADoc& document, int32_t index) override;
    bool AddCertificate(const GADoc& document, const int32_t& typeIndex, GBuffer& certificateId) override;
    void GetCertificateIds(const GADoc& document, GTable<GBuffer>& ids) override;
    void RemoveCertificate(const GADoc& document, const GBuffer& certificateId) override;
    bool GetPublishedCertificateId(const GADoc& document, GBuffer& certificateId) override;
    bool SetCertificateTypeInfo(const GADoc& document, const GBuffer& certificateId,
                                const GcwCertificateType& type) override;
    void GetCertificateTypeInfo(const GADoc& document, const GBuffer& certificateId,
                                GcwCertificateType& type) override;
    void SetCertificateStatement(const GADoc& document, const GBuffer& certificateId,
                                 const GString& statement) override;
    void GetCertificateStatement(const GADoc& document, const GBuffer& certificateId, GString& statement) override;
    void SetCertificateZones(const GADoc& document, const GBuffer& certificateId, uint32_t zones) override;
    void GetCertificateZones(const GADoc& document, const GBuffer& certificateId, uint32_t& zones) override;
    void SetCertificateState(const GADoc& document, const GBuffer& certificateId, int32_t state) override;
    void GetCertificateStatus(const GADoc& document, const GBuffer& certificateId, int32_t& sessionState,
                              bool& invalidated, int32_t& state) override;
    void SetCertificateStateText(const GADoc& document, const GBuffer& certificateId, const GString& text) override;
    void GetCertificateStateText(const GADoc& document, const GBuffer& certificateId, GString& text) override;
    void SetCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name,
                                const GBuffer& value, int32_t kind) override;
    bool HasCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name) override;
    void GetCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name,
                                GBuffer& value, int32_t& kind) override;
    void RemoveCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name) override;
    void SetCertificateDataInfo(const GADoc& document, const GBuffer& certificateId, const GString& description,
                                const GBuffer& fingerprint) override;
    void GetCertificateDataInfo(const GADoc& document, const GBuffer& certificateId, GString& description,
                                GBuffer& fingerprint) override;
    void SetPrivateData(const GADoc& document, const GAObject& data) override;
    bool IsCertifiedDocument(const GADoc& document) override;
    bool HoldEditLog(const GADoc& document, const int32_t& application) override;
    bool ReleaseEditLog(const GADoc& document, const int32_t& application) override;
    bool LogEdit(const GADoc& document, const GcwEditLogRecord& record, int32_t& recordId,
                 const int32_t& application) override;
    bool RemoveEditLogRecord(const GADoc& document, int32_t recordId, const int32_t& application) override;
    void SetCertifiedProfile(const GADoc& document, const GmProfile& profile) override;
    bool SetSessionComment(const GADoc& document, const GString& comment) override;
    void SetSessionOption(const GADoc& document, int32_t option) override;
    int32_t GetPreflightRecordId(const GADoc& document) override;
    int32_t WriteKeptReport(const GADoc& document, int32_t recordId, const GPathName& target) override;
    bool WriteKeptSignOffs(const GADoc& document, int32_t recordId, const GPathName& target) override;
    void TakeOverHistory(const GADoc& source, const GADoc& target, int32_t dropLast) override;
    void RecordSavedSession(const GADoc& document, const GString& comment) override;
    void SuspendNotifications(bool resume) override;
    bool IsNotSuspended() override;
    void RecordChange(const GADoc& document, uint32_t changeMask) override;

    // The edit log of a run: a document logs its edits while it has an
    // active session.
    virtual bool IsLoggingEdits(const GADoc& document);
    // Open and close the edit log of a run over the document; the run's
    // records come between. The edit log is held meanwhile, so that the
    // change signals of the run's changes are not logged beside its records.
    virtual void BeginEditLog(const GADoc& document);
    virtual void EndEditLog(const GADoc& document);
    bool IsEditLogOpen() const { return fEditLogOpen; }
    // Appends the record to the document's edit log; the record is the
    // core's from the call on, also when it cannot be kept.
    virtual void AddEditLogRecord(const GADoc& document, std::unique_ptr<GcwEditLogRecord> record);

    // Replaces name, product, version and long version of the application
    // registered under `application` (-1: the own one); false, with nothing
    // changed, for an unknown identifier.
    bool SetApplicationInfo(const int32_t& application, const GcwApplicationInfo& info);
    // The engine library's client, owned; setting one deletes the one before.
    void SetClient(GcwClientInterface* client);
    GcwClientInterface* GetClient() const { return fClient; }

    // The folder of the signing-key files, kept for the process.
    static void SetSignatureKeyFolder(const GPathName& folder);
    static const GPathName& GetSignatureKeyFolder();
    // The password of the signing-key files, a setting of the engine's
    // configuration ("K4w71Rupe" unless set). Never logged or shown.
    static void SetSignatureKeyPassword(const GBuffer& password);
    static const GBuffer& GetSignatureKeyPassword();

    // Which history formats certified documents write, from the preference
    // group "VarnetPDF": bit 0 "WriteVarnetPDF1", bit 1 "WriteVarnetPDF2". A
    // key is on when no preference module has it or its value is "true"; a
    // mode of 0 becomes 3.
    static int32_t GetHistoryFormatMode();

    // The counted tools layer start and stop (see above); false, with
    // nothing counted or installed, when a layer below or above does not
    // start.
    static bool Start();
    static void Stop();
    // The processing layer's counted start and stop, called at the end of
    // the first Start and at the beginning of the last Stop. Null for none.
    static void SetProcessingLayer(bool (*start)(), void (*stop)());

    // The file writer's save mode of SaveDocument's options: bit 0 unless
    // options has bit 1, bit 1 unless options has bit 0.
    static int32_t SaveModeOfOptions(int32_t options);

private:
    // The document's tool; null for a closing document or an empty handle.
    GcwtCertifiedDocumentTool* Tool(const GADoc& document);
    // Null when the document has no tool or is not certified.
    GcwActiveSession* Active(const GADoc& document);
    // The active session of the document's tool when it has one already:
    // the calls that come from a document's own session (its edit logger,
    // its signing) reach the session manager that runs it and never make a
    // second one for the document.
    GcwActiveSession* OwnActive(const GADoc& document);
    // GcwCertificateIDException when the document has no certificate of the id.
    GcwtCertificateTool& CertificateTool(const GADoc& document, const GBuffer& certificateId);
    GcwCertificate& Certificate(const GADoc& document, const GBuffer& certificateId);
    // The certificate of the active session that speaks for the document's
    // preflight: the published one, else the legacy one; its position among
    // the certificates in `position`. Null when there is none.
    GcwCertificate* PreflightCertificate(const GADoc& document, int32_t* position);

    struct ObserverTable {
        GTable<GcwClientObserver*> observers;  // not owned; may repeat
        int32_t deliveries = 0;                // walks running over the table
    };

    int32_t Resolve(int32_t application) const { return application == -1 ? fDefaultApplication : application; }
    ObserverTable* FindObservers(const GBuffer& typeId) const;
    void Deliver(const GBuffer& typeId, GcwClientMessage* message);

    int32_t fDefaultApplication = -1;
    GDict<GBuffer, ObserverTable*> fObservers{7};  // owned tables
    int32_t fSuspension = 0;
    GcwClientInterface* fClient = nullptr;  // owned
    bool fEditLogOpen = false;
    GTable<GADoc> fEditLogHolds;  // the documents whose edit log a run holds
};
