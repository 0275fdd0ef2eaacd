#pragma once
// A certificate of the document's version-2 history seen as a
// GcwCertificate. A certificate may only change in the session in
// progress: before any change of a certificate an earlier session made,
// the certificate is replaced in the history's list, at its position, by a
// copy in the active session, which the wrapper then wraps. Identifiers
// are not stored: each wrapper gets a new one.
#include <cstdint>
#include <memory>

#include "GcwCertificate.h"

class GcwCertifiedDocumentContext;

namespace VP2 {
class Certificate;
class Root;
}  // namespace VP2

class GcwCertificateInSession : public GcwCertificate {
public:
    // Wraps a certificate of the history without owning it.
    GcwCertificateInSession(VP2::Certificate* certificate, GcwCertifiedDocumentContext* manager);
    // Makes and owns a new certificate of the type: a preflight one for
    // class kind 2, else a generic one.
    GcwCertificateInSession(const GcwCertificateType& type, GcwCertifiedDocumentContext* manager);
    ~GcwCertificateInSession() override;

    // The wrapped certificate, no longer owned by the wrapper.
    std::unique_ptr<VP2::Certificate> ReleaseCertificate();
    VP2::Certificate* GetCertificate() const { return fCertificate; }

    const GBuffer& GetID() const override { return fID; }
    GADoc GetDocument() const override;
    const GcwCertificateType& GetType() const override { return fType; }
    void SetTypeVersion(const GBuffer& version) override;
    void SetTypeDescription(const GString& description) override;
    void GetImplDescription(GString& out) override;
    GcwSession* GetSession() override;
    void SetState(int32_t state) override;
    int32_t GetState() override;
    void GetStateDescription(GString& out) override;
    void SetStateDescription(const GString& text) override;
    bool IsInvalidated() override;
    bool HasProperty(const GName& name) override;
    void SetProperty(const GName& name, const GBuffer& bytes, int32_t kind) override;
    void GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) override;
    void RemoveProperty(const GName& name) override;
    void ClearProperties() override;
    void SetDataDescription(const GString& text) override;
    void GetDataDescription(GString& out) override;
    void SetFingerprint(const GBuffer& fingerprint) override;
    void GetFingerprint(GBuffer& out) override;
    void CopyPropertiesTo(GcwCertificate& target) override;
    void SetZones(uint32_t mask) override;
    void GetZones(uint32_t& mask) override;
    void GetStatementDescription(GString& out) override;
    void SetStatementDescription(const GString& text) override;
    bool GetTime(GDate& out) override;

    // The certificate-state numbering against the version-2 one.
    static int32_t FromVP2State(int32_t state);
    static int32_t ToVP2State(int32_t state);
    // 1 generic, 2 preflight, 0 any other class or class version.
    static int32_t ClassKindOf(const VP2::Certificate& certificate);

private:
    void PrepareForChange();
    void SetImplementation();
    void MarkChanged() const;
    VP2::Root* GetRoot() const;

    GcwCertifiedDocumentContext* fManager;  // not owned
    VP2::Certificate* fCertificate;
    std::unique_ptr<VP2::Certificate> fOwned;  // while the wrapper owns it
    GcwCertificateType fType;
    GBuffer fID;
};
