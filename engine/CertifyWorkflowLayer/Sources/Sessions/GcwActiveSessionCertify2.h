#pragma once
// The format-2 part of the session in progress: it keeps nothing of its
// own but writes every fact of the session straight into the document's
// version-2 history (the root's active session), and presents that
// session's certificates as GcwCertificate wrappers, one per certificate.
// Each change marks the certified document changed. It follows the core
// layer: a changed contact record becomes the session's new user.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GDate.h"
#include "GObserver.h"
#include "GString.h"
#include "GTable.h"
#include "GcwSessionCertify2.h"

class GcwCertificateInSession;
class GcwCertifiedDocumentContext;

namespace VP2 {
class Certificate;
}  // namespace VP2

class GcwActiveSessionCertify2 : public GcwSessionCertify2, public GObserver {
public:
    // Over the root's active session; the manager's contact becomes its user.
    explicit GcwActiveSessionCertify2(GcwCertifiedDocumentContext* manager);
    ~GcwActiveSessionCertify2() override;

    int32_t GetVerification() override { return 0; }

    // The calendar fields of the date (its offset is not carried).
    void SetStartTime(const GDate& date, bool mark);
    void SetEndTime(const GDate& date);
    void SetComment(const GString& comment);

    int32_t GetCertificateCount() const;
    void GetCertificates(GTable<GcwCertificateInSession*>& out);
    // The cached wrapper, made on the first ask.
    GcwCertificateInSession* GetWrapper(VP2::Certificate* certificate);
    // The wrapper's certificate goes to the history, the wrapper to the cache.
    void InsertCertificate(int32_t index, std::unique_ptr<GcwCertificateInSession> certificate);
    void AppendCertificate(std::unique_ptr<GcwCertificateInSession> certificate);
    void RemoveCertificateAt(int32_t index);
    // The entry at `index` moves to (index + delta) modulo the count; the
    // new index.
    int32_t MoveCertificate(int32_t index, int32_t delta);
    void ClearCertificateCache();

    // Code 1 of the core layer: the contact record changed.
    using GObserver::Update;
    void Update(GSubject* subject, int32_t hint) override;

    // The session's certificates in the history's list order.
    std::vector<VP2::Certificate*> SessionCertificates() const;

private:
    void SetUserFromCore();
    void MarkChanged() const;

    GcwCertifiedDocumentContext* fManager;  // not owned
    std::map<const VP2::Certificate*, std::unique_ptr<GcwCertificateInSession>> fWrappers;
    // Certificates taken from the session stay alive while wrappers of
    // them may still be asked.
    std::vector<std::shared_ptr<VP2::Certificate>> fRemoved;
};
