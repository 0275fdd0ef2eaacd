#pragma once
// The one door through which the rest of the system reaches the certify
// workflow: the certified history that a document keeps inside its own file,
// its sessions and certificates, and the applications and certificate
// clients that record into it. The process-wide implementation is installed
// by the workflow's start and removed by its stop.
//
// Conventions: an application identifier of -1 stands for the workflow's own
// application. An operation that names a document whose certified-document
// tool cannot be made (the document is closing) does nothing and answers
// false, 0, -1 or an empty result. Certificates are named by their id, ids
// and type ids are compared byte for byte; a certificate id the document
// does not have raises GcwCertificateIDException in the property accessors.
// Everything runs on the thread that owns the documents.
#include <cstdint>

#include "GBuffer.h"
#include "GTable.h"

class GADoc;
class GAObject;
class GName;
class GPathName;
class GString;
class GcwCertificateType;
class GcwClientInterface;
class GcwClientMessage;
class GcwClientObserver;
class GcwEditLogRecord;
class GmProfile;
struct GcwApplicationInfo;
template <class T>
class GAutoPtr;

class GcwCertifyWorkflowInterface {
public:
    // Applications and certificate clients.
    virtual int32_t RegisterApplication(const GcwApplicationInfo& info) = 0;
    virtual void UnregisterApplication(const int32_t& application) = 0;
    virtual int32_t GetDefaultApplicationId() = 0;
    // Takes the client from `client`; the type index, or -1 when the type
    // was refused (the client is then deleted when it was owned).
    virtual int32_t RegisterCertificateClient(GAutoPtr<GcwClientInterface>& client, const int32_t& application) = 0;
    virtual bool UnregisterCertificateType(const int32_t& typeIndex) = 0;
    virtual int32_t FindCertificateTypeIndex(const GBuffer& typeId) = 0;
    virtual GcwClientInterface* GetCertificateClient(const GBuffer& typeId) = 0;

    // Observers of a certificate type; they may add and remove observers
    // while a message is being delivered to them.
    virtual void AddObserver(GcwClientObserver* observer, const GBuffer& typeId) = 0;
    // Removes the first occurrence; the number of observers the type keeps,
    // or -1 when the type has no observers.
    virtual int32_t RemoveObserver(GcwClientObserver* observer, const GBuffer& typeId) = 0;
    virtual void NotifyObservers(const GBuffer& typeId, GcwClientMessage* message) = 0;
    virtual void NotifyAllObservers(GcwClientMessage* message) = 0;

    // Certification of a document.
    virtual void StartCertification(const GADoc& document) = 0;
    virtual bool IsCertified(const GADoc& document) = 0;
    virtual void RemoveCertification(const GADoc& document) = 0;
    // Saves with the file writer's mode 3, less bit 1 when options has bit 0
    // and less bit 0 when options has bit 1; an empty target saves over the
    // document's own file.
    virtual void SaveDocument(const GADoc& document, const GString& comment, int32_t options,
                              const GPathName& target) = 0;
    virtual int32_t GetSessionCount(const GADoc& document) = 0;
    // `index` below GetSessionCount.
    virtual int32_t GetSessionState(const GADoc& document, int32_t index) = 0;

    // Certificates of the active session.
    virtual bool AddCertificate(const GADoc& document, const int32_t& typeIndex, GBuffer& certificateId) = 0;
    virtual void GetCertificateIds(const GADoc& document, GTable<GBuffer>& ids) = 0;
    virtual void RemoveCertificate(const GADoc& document, const GBuffer& certificateId) = 0;
    virtual bool GetPublishedCertificateId(const GADoc& document, GBuffer& certificateId) = 0;

    // Properties of one certificate.
    virtual bool SetCertificateTypeInfo(const GADoc& document, const GBuffer& certificateId,
                                        const GcwCertificateType& type) = 0;
    virtual void GetCertificateTypeInfo(const GADoc& document, const GBuffer& certificateId,
                                        GcwCertificateType& type) = 0;
    virtual void SetCertificateStatement(const GADoc& document, const GBuffer& certificateId,
                                         const GString& statement) = 0;
    virtual void GetCertificateStatement(const GADoc& document, const GBuffer& certificateId,
                                         GString& statement) = 0;
    virtual void SetCertificateZones(const GADoc& document, const GBuffer& certificateId, uint32_t zones) = 0;
    virtual void GetCertificateZones(const GADoc& document, const GBuffer& certificateId, uint32_t& zones) = 0;
    virtual void SetCertificateState(const GADoc& document, const GBuffer& certificateId, int32_t state) = 0;
    virtual void GetCertificateStatus(const GADoc& document, const GBuffer& certificateId, int32_t& sessionState,
                                      bool& invalidated, int32_t& state) = 0;
    virtual void SetCertificateStateText(const GADoc& document, const GBuffer& certificateId,
                                         const GString& text) = 0;
    virtual void GetCertificateStateText(const GADoc& document, const GBuffer& certificateId, GString& text) = 0;
    virtual void SetCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name,
                                        const GBuffer& value, int32_t kind) = 0;
    virtual bool HasCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name) = 0;
    virtual void GetCertificateProperty(const GADoc& document, const GBuffer& certificateId, const GName& name,
                                        GBuffer& value, int32_t& kind) = 0;
    virtual void RemoveCertificateProperty(const GADoc& document, const GBuffer& certificateId,
                                           const GName& name) = 0;
    virtual void SetCertificateDataInfo(const GADoc& document, const GBuffer& certificateId,
                                        const GString& description, const GBuffer& fingerprint) = 0;
    virtual void GetCertificateDataInfo(const GADoc& document, const GBuffer& certificateId, GString& description,
                                        GBuffer& fingerprint) = 0;

    virtual void SetPrivateData(const GADoc& document, const GAObject& data) = 0;
    virtual bool IsCertifiedDocument(const GADoc& document) = 0;

    // The edit log of the active session.
    virtual bool HoldEditLog(const GADoc& document, const int32_t& application) = 0;
    virtual bool ReleaseEditLog(const GADoc& document, const int32_t& application) = 0;
    virtual bool LogEdit(const GADoc& document, const GcwEditLogRecord& record, int32_t& recordId,
                         const int32_t& application) = 0;
    virtual bool RemoveEditLogRecord(const GADoc& document, int32_t recordId, const int32_t& application) = 0;

    // The run state of a certified document: its certified profile, the
    // comment of its active session, the session option, and the preflight
    // report that its current preflight record keeps.
    virtual void SetCertifiedProfile(const GADoc& document, const GmProfile& profile) = 0;
    // False when the document has no active session.
    virtual bool SetSessionComment(const GADoc& document, const GString& comment) = 0;
    virtual void SetSessionOption(const GADoc& document, int32_t option) = 0;
    // -1 when the document has no preflight record.
    virtual int32_t GetPreflightRecordId(const GADoc& document) = 0;
    // Writes the report that the record keeps into the file: 2 for a report
    // database of the second format, 1 for one of the first, 0 when the
    // document keeps none.
    virtual int32_t WriteKeptReport(const GADoc& document, int32_t recordId, const GPathName& target) = 0;
    // Writes the sign-off part of that report; whether it was written.
    virtual bool WriteKeptSignOffs(const GADoc& document, int32_t recordId, const GPathName& target) = 0;

    virtual void TakeOverHistory(const GADoc& source, const GADoc& target, int32_t dropLast) = 0;
    virtual void RecordSavedSession(const GADoc& document, const GString& comment) = 0;

    // `resume` false suspends, true resumes; suspensions nest.
    virtual void SuspendNotifications(bool resume) = 0;
    virtual bool IsNotSuspended() = 0;
    virtual void RecordChange(const GADoc& document, uint32_t changeMask) = 0;

    virtual ~GcwCertifyWorkflowInterface() = default;
};

// Null outside the workflow's lifetime.
GcwCertifyWorkflowInterface* GetCertifyWorkflow();
bool HasCertifyWorkflow();
// Deletes the workflow installed before and installs `workflow` (may be
// null). For the workflow's start and stop only.
void SetCertifyWorkflow(GcwCertifyWorkflowInterface* workflow);
