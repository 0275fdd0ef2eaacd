#pragma once
// The format-1 part of the session in progress. While the certified
// document is open it gathers the session's record in a session document
// of its own; at the save it turns the record into one stream of the
// certified document (the record stream, appended to the history's
// "Sessions" by the session manager); after the save it computes the
// record's stamp over the saved file and writes it into the file in place.
// A second constructor makes the part of a record written afterwards for a
// stretch of history that was not recorded in this form (document state 4),
// whose stamp is the checksum of the file up to that stretch's end.
#include <cstdint>
#include <memory>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDigSignatureMessage.h"
#include "GAStream.h"
#include "GDate.h"
#include "GInStream.h"
#include "GReceiver.h"
#include "GTable.h"
#include "GcwContactInfo.h"
#include "GcwEditLog.h"
#include "GcwSessionCertify1.h"
#include "GcwSessionDocument.h"
#include "GcwUserInfo.h"

class GcwCertificateLegacyVudurudiz;
class GcwSession;
class GcwSessionCertify2;
class GcwSessionHost;

class GcwActiveSessionCertify1 : public GcwSessionCertify1, public GReceiver<GADocDigSignatureMessage> {
public:
    // The session in progress after `previous` (null for the first).
    GcwActiveSessionCertify1(GcwSessionHost* host, GcwSessionCertify1* previous);
    // A record written afterwards: times, comment and user from the
    // version-2 part when there is one; stamped up to `span` of `document`.
    GcwActiveSessionCertify1(GcwSessionHost* host, GcwSessionCertify2* version2, const GString& comment,
                             const GADoc& document, int64_t span);
    ~GcwActiveSessionCertify1() override;

    int32_t GetDocState() override { return fDocState; }
    void GetComment(GString& out) override { out = fComment; }
    bool GetStartTime(GDate& out) override;
    bool GetEndTime(GDate& out) override;
    // The stored user, else the preferences' contact and the workstation.
    void GetUserInfo(GcwUserInfo& out) override;
    // The display text of the workflow's own application.
    void GetSessionEnv(GString& out) override;
    const GcwContactInfo* GetJobInfo() override;
    GcwEditLog* GetEditLog() override { return &fEditLog; }
    // "VarnetWF" of the session document's catalog, made when it is none.
    void GetRecordDict(GADict& out) override;
    GADoc GetCertifiedDocument() const { return fDocument; }

    void SetComment(const GString& comment);
    void SetDocState(int32_t state);
    void SetStartTime(const GDate& date) { fStartTime = date; }
    void SetEndTime(const GDate& date);
    bool HasCertificationData();
    // The preflight statement of this record as a certificate, made on
    // the first ask when `force` or a certification profile is in effect;
    // null otherwise. The part owns it.
    GcwCertificateLegacyVudurudiz* GetLegacyVudurudizCertificate(bool force);
    // Deletes the statement: each of its stream properties is recorded as
    // deleted, the document state becomes 1, the certificate goes.
    void DropLegacyVudurudizCertificate();
    // The profile file's data (null for none, which writes "Deleted");
    // false without a record.
    bool SetProfile(std::unique_ptr<GInStream> data);
    // The profile in effect as the bytes of a profile file, read from a
    // temporary file that goes with the stream; an empty stream without.
    std::unique_ptr<GInStream> GetProfileStream();
    void SetProfileDB(std::unique_ptr<GInStream> data);
    void SetReportDatabase(std::unique_ptr<GInStream> data);
    void SetSignOffDatabase(std::unique_ptr<GInStream> data);
    GADict GetPrivateDict();
    GADict GetOrCreatePrivateDict();

    // At will-save: the record stream, a new stream of the certified
    // document encoded through the filters `filter` names; null without a
    // session document.
    GAStream WriteRecord(const GAObject& filter);
    // After the save: writes the record's stamp into the saved file in
    // place, leaving out the still-empty byte range of `signatureField`
    // (may be empty). A stamp value that cannot be found or does not fit is
    // left as it is.
    void StampSavedRecord(GAStream& record, const GADict& signatureField);
    // After a withdrawn save: the removed signatures the record listed.
    void TakeBackRemovedSignatures(const GAObject& record);
    const GTable<GADict>& GetRemovedSignatures() const { return fRemovedSignatures; }

    // 748 and 749: the value of a removed or cleared signature is kept.
    void Receive(int32_t id, const GADocDigSignatureMessage& message) override;

    // The record stream of a session of the list that has none in this form
    // (from its format-2 part when it is a history session).
    static GAStream WriteRecordAfterwards(GcwSessionHost* host, GcwSession& session, const GString& comment,
                                          int64_t span, const GAObject& filter);

private:
    void Subscribe();
    void Changed() const;
    void SetDatabase(const char* key, int32_t version, std::unique_ptr<GInStream> data);
    void PutStamp(const GADict& dict);

    GADoc fDocument;
    GString fComment;
    int32_t fDocState = 1;
    GTable<GADict> fRemovedSignatures;
    int64_t fChecksumSpan = 0;
    GADoc fChecksumDocument;
    std::unique_ptr<GcwUserInfo> fUser;
    GDate fStartTime;
    GDate fEndTime;
    GcwEditLog fEditLog;
    std::unique_ptr<GcwContactInfo> fJobInfo;
    std::unique_ptr<GcwSessionDocument> fSessionDocument;
    std::unique_ptr<GcwCertificateLegacyVudurudiz> fLegacyCertificate;
};
