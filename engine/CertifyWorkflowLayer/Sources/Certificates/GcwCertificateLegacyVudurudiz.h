#pragma once
// The one statement a format-1 session makes: that the document was
// preflighted against the certification profile in effect, with the result
// kept in the record's document state and the profile, report and sign-off
// databases kept as streams of the record. Every answer is read from the
// session part at the call, and every change is written into it; the
// profile name and the statement are fixed when the certificate is made.
#include <cstdint>

#include "GcwCertificate.h"

class GcwActiveSessionCertify1;
class GcwCertifiedDocumentContext;

class GcwCertificateLegacyVudurudiz : public GcwCertificate {
public:
    explicit GcwCertificateLegacyVudurudiz(GcwActiveSessionCertify1* part);
    ~GcwCertificateLegacyVudurudiz() override;

    // "com.palvenne.vudurudiz" "1.0", preflight class, built once.
    static const GcwCertificateType& LegacyType();
    static const GName& ProfileName();          // "PDFProfile"
    static const GName& ReportDatabase1Name();  // "ReportDatabase1"
    static const GName& ReportDatabase2Name();  // "ReportDatabase2"
    static const GName& SignOffDatabaseName();  // "SignOffDatabase2"
    // Whether the name is one of the four above.
    static bool IsLegacyName(const GName& name);

    // Legacy certificates have no identifier: empty.
    const GBuffer& GetID() const override;
    GADoc GetDocument() const override;
    const GcwCertificateType& GetType() const override { return LegacyType(); }
    void SetTypeVersion(const GBuffer&) override {}
    void SetTypeDescription(const GString&) override {}
    void GetImplDescription(GString& out) override;
    GcwSession* GetSession() override;
    void SetState(int32_t state) override;
    int32_t GetState() override;
    void GetStateDescription(GString& out) override;
    void SetStateDescription(const GString&) override {}
    bool IsInvalidated() override { return false; }
    bool HasProperty(const GName& name) override;
    void SetProperty(const GName& name, const GBuffer& bytes, int32_t kind) override;
    // The stream's whole content and kind 3; other names: nothing and 0.
    void GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) override;
    void RemoveProperty(const GName& name) override;
    void ClearProperties() override;
    void SetDataDescription(const GString&) override {}
    void GetDataDescription(GString& out) override { out = fProfileName; }
    void SetFingerprint(const GBuffer&) override {}
    void GetFingerprint(GBuffer&) override {}
    void CopyPropertiesTo(GcwCertificate& target) override;
    void SetZones(uint32_t) override {}
    void GetZones(uint32_t&) override {}
    void GetStatementDescription(GString& out) override { out = fStatement; }
    void SetStatementDescription(const GString&) override {}
    bool GetTime(GDate& out) override;

private:
    // The stream property `name` written with `bytes` (null: deleted).
    void Write(const GName& name, const GBuffer* bytes);
    void CopyProperty(const GName& name, GcwCertificate& target);

    GcwActiveSessionCertify1* fPart;         // not owned
    GcwCertifiedDocumentContext* fManager;  // not owned; may be null
    GString fProfileName;
    GString fStatement;
};
