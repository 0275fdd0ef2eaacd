#pragma once
// A user and a session of the version-2 history. A session records who
// worked on the document, when, from which byte of the file its revision
// begins, which change categories it touched, its certificates, data and
// the tool and application that ran it.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VP2Certificate.h"
#include "VP2DataItem.h"
#include "VP2LangAlt.h"

namespace VP2 {

class User {
public:
    User() = default;
    // A copy is a new user: every field but the id, which stays empty.
    User(const User& other);
    User& operator=(const User& other);

    // Empty until the user is first written; then unique in the history.
    std::string user_id;
    std::string name, company, street, postal_code, city, state, country, email, phone, fax;
    LangAlt message;
};

typedef std::shared_ptr<User> UserPtr;
typedef std::shared_ptr<Certificate> CertificatePtr;

class Session {
public:
    Session() = default;
    // Clears the session link of each of its certificates.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int32_t GetSessionId() const { return fSessionId; }
    void SetSessionId(int32_t id) { fSessionId = id; }
    // A stored session was read from XMP and is never rewritten.
    bool IsStored() const { return fStored; }
    void SetStored(bool stored) { fStored = stored; }
    const UserPtr& GetUser() const { return fUser; }
    void SetUser(const UserPtr& user) { fUser = user; }

    const std::set<CertificatePtr>& GetCertificates() const { return fCertificates; }
    // The session holds the certificate and becomes its session.
    void AddCertificate(const CertificatePtr& certificate);
    // Clears the certificate's session link and drops it.
    void RemoveCertificate(const CertificatePtr& certificate);

    Zones& GetZones() { return fZones; }
    const Zones& GetZones() const { return fZones; }
    const Time& GetStartTime() const { return fStartTime; }
    void SetStartTime(const Time& time) { fStartTime = time; }
    // Before the session ended: the current UTC time, kept as its end time
    // without ending it.
    const Time& GetEndTime();
    // Also marks the session ended.
    void SetEndTime(const Time& time);
    bool IsEnded() const { return fEnded; }
    void SetEnded(bool ended) { fEnded = ended; }
    int64_t GetStartByte() const { return fStartByte; }
    void SetStartByte(int64_t startByte) { fStartByte = startByte; }
    LangAlt& Comment() { return fComment; }
    const LangAlt& Comment() const { return fComment; }
    std::vector<LangAlt>& ChangeDescriptions() { return fChangeDesc; }
    const std::vector<LangAlt>& ChangeDescriptions() const { return fChangeDesc; }
    DataMap& Data() { return fData; }
    const DataMap& Data() const { return fData; }
    const std::string& GetToolId() const { return fToolId; }
    void SetToolId(const std::string& id) { fToolId = id; }
    const std::string& GetToolVersion() const { return fToolVersion; }
    void SetToolVersion(const std::string& version) { fToolVersion = version; }
    LangAlt& ToolDescription() { return fToolDesc; }
    const LangAlt& ToolDescription() const { return fToolDesc; }
    const std::string& GetApplId() const { return fApplId; }
    void SetApplId(const std::string& id) { fApplId = id; }
    const std::string& GetApplVersion() const { return fApplVersion; }
    void SetApplVersion(const std::string& version) { fApplVersion = version; }
    LangAlt& ApplDescription() { return fApplDesc; }
    const LangAlt& ApplDescription() const { return fApplDesc; }

    // PropertyException 9 "session_id" or "start_byte" when either is
    // negative.
    void Validate() const;

private:
    int32_t fSessionId = -1;
    bool fStored = false;
    UserPtr fUser;
    std::set<CertificatePtr> fCertificates;
    Zones fZones;
    Time fStartTime{};
    Time fEndTime{};
    bool fEnded = false;
    int64_t fStartByte = -1;
    LangAlt fComment;
    std::vector<LangAlt> fChangeDesc;
    DataMap fData;
    std::string fToolId, fToolVersion;
    LangAlt fToolDesc;
    std::string fApplId, fApplVersion;
    LangAlt fApplDesc;
};

}  // namespace VP2
