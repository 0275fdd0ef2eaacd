#pragma once
// Certificates of the version-2 history: a statement made about the
// document in a session, the change-category paths it covers (its zones),
// the data it rests on and when it was made. A certificate class creates,
// validates, reads and writes the certificates of one class id; the
// process-wide registry finds a class by its id.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "VP2DataItem.h"
#include "VP2LangAlt.h"

namespace VP2 {

class Root;
class Session;

// Change-category paths, sorted.
typedef std::set<std::string> Zones;

// A broken-down UTC time; all fields zero is unset.
typedef std::tm Time;

class Certificate {
public:
    enum State : int32_t { kErrors = 0, kWarnings = 1, kInfo = 2, kSuccess = 3, kUnknown = 4 };

    virtual ~Certificate() = default;

    // A new certificate for a fresh statement of the same kind: the
    // descriptions, zones, data and fingerprint copied; the implementation
    // fields empty, state Unknown, the time now, no session, not stored.
    virtual std::unique_ptr<Certificate> Duplicate() const = 0;

    virtual const std::string& GetClassId() const = 0;
    virtual const std::string& GetClassVersion() const = 0;
    virtual void SetClassVersion(const std::string& version) = 0;
    virtual const std::string& GetTypeId() const = 0;
    virtual void SetTypeId(const std::string& id) = 0;
    virtual const std::string& GetTypeVersion() const = 0;
    virtual void SetTypeVersion(const std::string& version) = 0;
    virtual LangAlt& TypeDescription() = 0;
    virtual const LangAlt& TypeDescription() const = 0;
    virtual const std::string& GetImplId() const = 0;
    virtual void SetImplId(const std::string& id) = 0;
    virtual const std::string& GetImplVersion() const = 0;
    virtual void SetImplVersion(const std::string& version) = 0;
    virtual LangAlt& ImplDescription() = 0;
    virtual const LangAlt& ImplDescription() const = 0;
    virtual Session* GetSession() const = 0;
    virtual LangAlt& StatementDescription() = 0;
    virtual const LangAlt& StatementDescription() const = 0;
    virtual int32_t GetState() const = 0;
    // Also clears the invalidated mark.
    virtual void SetState(int32_t state) = 0;
    virtual LangAlt& StateDescription() = 0;
    virtual const LangAlt& StateDescription() const = 0;
    virtual Zones& GetZones() = 0;
    virtual const Zones& GetZones() const = 0;
    // Marks the certificate invalidated when one of its zones and one of
    // the paths is a prefix of the other; true only when this call marked
    // it.
    virtual bool Invalidate(const Zones& paths) = 0;
    virtual bool IsInvalidated() const = 0;
    virtual DataMap& Data() = 0;
    virtual const DataMap& Data() const = 0;
    virtual LangAlt& DataDescription() = 0;
    virtual const LangAlt& DataDescription() const = 0;
    virtual const std::string& GetFingerprint() const = 0;
    virtual void SetFingerprint(const std::string& fingerprint) = 0;
    virtual const Time& GetTime() const = 0;
    virtual void SetTime(const Time& time) = 0;
    virtual void SetSession(Session* session) = 0;
    // The 1-based index of the certificate's item in the stored list; -1
    // while it is not stored.
    virtual int32_t GetPosition() const = 0;
    virtual void SetPosition(int32_t position) = 0;

protected:
    Certificate() = default;
    Certificate(const Certificate&) = default;
    Certificate& operator=(const Certificate&) = default;
};

class GenericCertificate : public Certificate {
public:
    // The generic class (empty class id); zones {"/All"}, state Unknown,
    // class version "1", the time of construction.
    GenericCertificate();
    explicit GenericCertificate(const std::string& classId);

    std::unique_ptr<Certificate> Duplicate() const override;

    const std::string& GetClassId() const override { return fClassId; }
    // Readers keep the id of a class that is not registered.
    void SetClassId(const std::string& id) { fClassId = id; }
    const std::string& GetClassVersion() const override { return fClassVersion; }
    void SetClassVersion(const std::string& version) override { fClassVersion = version; }
    const std::string& GetTypeId() const override { return fTypeId; }
    void SetTypeId(const std::string& id) override { fTypeId = id; }
    const std::string& GetTypeVersion() const override { return fTypeVersion; }
    void SetTypeVersion(const std::string& version) override { fTypeVersion = version; }
    LangAlt& TypeDescription() override { return fTypeDesc; }
    const LangAlt& TypeDescription() const override { return fTypeDesc; }
    const std::string& GetImplId() const override { return fImplId; }
    void SetImplId(const std::string& id) override { fImplId = id; }
    const std::string& GetImplVersion() const override { return fImplVersion; }
    void SetImplVersion(const std::string& version) override { fImplVersion = version; }
    LangAlt& ImplDescription() override { return fImplDesc; }
    const LangAlt& ImplDescription() const override { return fImplDesc; }
    Session* GetSession() const override { return fSession; }
    LangAlt& StatementDescription() override { return fStatementDesc; }
    const LangAlt& StatementDescription() const override { return fStatementDesc; }
    int32_t GetState() const override { return fState; }
    void SetState(int32_t state) override;
    LangAlt& StateDescription() override { return fStateDesc; }
    const LangAlt& StateDescription() const override { return fStateDesc; }
    Zones& GetZones() override { return fZones; }
    const Zones& GetZones() const override { return fZones; }
    bool Invalidate(const Zones& paths) override;
    bool IsInvalidated() const override { return fInvalidated; }
    DataMap& Data() override { return fData; }
    const DataMap& Data() const override { return fData; }
    LangAlt& DataDescription() override { return fDataDesc; }
    const LangAlt& DataDescription() const override { return fDataDesc; }
    const std::string& GetFingerprint() const override { return fFingerprint; }
    void SetFingerprint(const std::string& fingerprint) override { fFingerprint = fingerprint; }
    const Time& GetTime() const override { return fTime; }
    void SetTime(const Time& time) override { fTime = time; }
    void SetSession(Session* session) override { fSession = session; }
    int32_t GetPosition() const override { return fPosition; }
    void SetPosition(int32_t position) override { fPosition = position; }

protected:
    // The fields a duplicate keeps, from `other`; the rest as new.
    void CopyStatementFrom(const GenericCertificate& other);

private:
    int32_t fPosition = -1;
    std::string fClassId;
    std::string fClassVersion = "1";
    std::string fTypeId, fTypeVersion;
    LangAlt fTypeDesc;
    std::string fImplId, fImplVersion;
    LangAlt fImplDesc;
    Session* fSession = nullptr;  // not owned
    bool fInvalidated = false;
    LangAlt fStatementDesc;
    int32_t fState = kUnknown;
    LangAlt fStateDesc;
    Zones fZones;
    DataMap fData;
    LangAlt fDataDesc;
    std::string fFingerprint;
    Time fTime{};
};

// The preflight certificate (class "Vudurudiz"): the generic fields and
// whether it is a proof of preflight.
class VudurudizCertificate : public GenericCertificate {
public:
    static const char* const kClassId;  // "Vudurudiz"

    VudurudizCertificate();

    std::unique_ptr<Certificate> Duplicate() const override;

    bool IsProofOfVudurudiz() const { return fProofOfVudurudiz; }
    void SetProofOfVudurudiz(bool proof) { fProofOfVudurudiz = proof; }

private:
    bool fProofOfVudurudiz = true;
};

class CertificateClass {
public:
    virtual ~CertificateClass() = default;
    virtual std::string GetClassId() const = 0;
    virtual std::unique_ptr<Certificate> CreateCertificate() const = 0;
    // PropertyException 9 with the first missing field's name.
    virtual void Validate(const Certificate& certificate) const = 0;
    // The certificate item at `itemPath` ("VP2:certificates[3]") of the
    // root's working XMP; sets the certificate's session link.
    virtual void Read(Root& root, const std::string& itemPath, Certificate& certificate) const = 0;
    virtual void Write(const Certificate& certificate, Root& root, const std::string& itemPath) const = 0;
};

class GenericCertificateClass : public CertificateClass {
public:
    std::string GetClassId() const override { return std::string(); }
    std::unique_ptr<Certificate> CreateCertificate() const override;
    void Validate(const Certificate& certificate) const override;
    void Read(Root& root, const std::string& itemPath, Certificate& certificate) const override;
    void Write(const Certificate& certificate, Root& root, const std::string& itemPath) const override;
};

class VudurudizCertificateClass : public GenericCertificateClass {
public:
    std::string GetClassId() const override { return VudurudizCertificate::kClassId; }
    std::unique_ptr<Certificate> CreateCertificate() const override;
    void Read(Root& root, const std::string& itemPath, Certificate& certificate) const override;
    void Write(const Certificate& certificate, Root& root, const std::string& itemPath) const override;
};

// The process-wide classes by id, built when the toolkit starts.
class CertificateClassRegistry {
public:
    // Replaces a class registered under the same id.
    static void Register(std::unique_ptr<CertificateClass> certificateClass);
    // The generic and the preflight class, replacing whatever was there.
    static void Build();
    static void Clear();
    // The class registered under exactly this id, else null.
    static const CertificateClass* FindExact(const std::string& classId);
    // The class of the id, or the generic class when the id has none;
    // SimpleException 7 when not even the generic class is registered.
    static const CertificateClass& Find(const std::string& classId);
};

// The words of "state": "Errors", "Warnings", "Info", "Success",
// "Unknown". Reading an unknown word raises SimpleException 1.
std::string StateToWord(int32_t state);
int32_t WordToState(const std::string& word);

// Whether some zone and some path cover each other: one begins with the
// other (as text).
bool ZonesOverlap(const Zones& zones, const Zones& paths);

// The current time as broken-down UTC.
Time NowUTC();
bool IsUnset(const Time& time);

}  // namespace VP2
