#pragma once
// A document's version-2 history in memory: its sessions in order (the
// last one possibly active), their users, the certificates of every
// session in one ordered list, and the working XMP the history is read
// from and written into.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VP2Certificate.h"
#include "VP2PrivateDataReaderWriter.h"
#include "VP2Session.h"

namespace VP2 {

class Root {
public:
    // `store` null: referenced data is refused (the default store).
    explicit Root(std::unique_ptr<PrivateDataReaderWriter> store = nullptr);
    ~Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    // Deletes every session and the pending certificate and empties the
    // certificate list; keeps the working XMP, the store and the current
    // user.
    void Reset();

    std::vector<Session*> Sessions() const;
    Session* ActiveSession() const;
    Session* FindSession(int32_t sessionId) const;
    // The distinct users of the sessions, in order of first appearance.
    std::vector<UserPtr> Users() const;
    const UserPtr& GetUser() const { return fUser; }
    // The current user, and the active session's user.
    void SetUser(const UserPtr& user);

    // SimpleException 5 while a session is active.
    Session* StartSession(bool adoptPending);
    // SimpleException 4 without an active session; the session's checks
    // (PropertyException 9, SimpleException 7) leave it active.
    Session* EndSession();
    // The checks of EndSession, without ending.
    void FinishActiveSession();
    // Index into Sessions(); std::out_of_range outside it.
    void RemoveSession(size_t index, bool withEarlier);
    // std::out_of_range for a session that is not the root's.
    void RemoveSession(const Session* session, bool withEarlier);
    // Adds the paths to the active session's zones and invalidates what
    // they touch; SimpleException 4 without an active session.
    bool RegisterChange(const Zones& paths);

    std::vector<CertificatePtr> Certificates();
    // Into the active session and the list at `index` (0 to the list's
    // length, else std::out_of_range); SimpleException 4 without an active
    // session.
    void AddCertificate(size_t index, std::unique_ptr<Certificate> certificate);
    void AppendCertificate(std::unique_ptr<Certificate> certificate);
    // Takes the list's certificate at `index` from its session; it leaves
    // the list at the next update. std::out_of_range outside the list.
    void RemoveCertificate(size_t index);
    // SimpleException 8 unless `order` holds each listed certificate once.
    void ReorderCertificates(const std::vector<CertificatePtr>& order);

    VudurudizCertificate* GetPendingCertificate() const { return fPending.get(); }
    void SetPendingCertificate(std::unique_ptr<VudurudizCertificate> certificate);

    // The toolkit's packet object of the history, owned by the root.
    void* GetWorkingXMP() const { return fXMP; }
    // Takes ownership of `xmp` (not null), freeing the one before.
    void ReplaceWorkingXMP(void* xmp);
    PrivateDataReaderWriter* GetDataReaderWriter() const { return fStore.get(); }

    // The certificate list as it stands, without bringing it up to date.
    std::vector<CertificatePtr>& RawCertificateList() { return fCertificates; }
    // A session read from XMP, appended at the end (readers only).
    void AppendStoredSession(std::unique_ptr<Session> session);

    // Drops list entries no session holds and appends those missing.
    void UpdateCertificateList();

    // The process-wide application identity that new sessions copy.
    static void SetApplicationId(const std::string& id);
    static void SetApplicationVersion(const std::string& version);
    static LangAlt& ApplicationDescription();
    static const std::string& GetApplicationId();
    static const std::string& GetApplicationVersion();
    // Empties the application identity.
    static void ClearApplicationIdentity();

private:
    void RemoveSessionAt(size_t index, bool withEarlier);

    void* fXMP = nullptr;  // owned
    std::unique_ptr<PrivateDataReaderWriter> fStore;
    UserPtr fUser;
    std::vector<std::unique_ptr<Session>> fSessions;
    bool fActive = false;
    std::unique_ptr<VudurudizCertificate> fPending;
    std::vector<CertificatePtr> fCertificates;
};

}  // namespace VP2
