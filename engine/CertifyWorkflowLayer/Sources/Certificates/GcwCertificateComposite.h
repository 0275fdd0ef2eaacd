#pragma once
// The preflight statement of a session kept in both history formats, seen
// as one certificate: the legacy half speaks for the format-1 record, the
// twin is its version-2 certificate. Identity, type, texts and zones are
// the twin's; the session and the state are the legacy half's, and the
// legacy half's four stream properties go to it. Neither half is owned.
#include <cstdint>

#include "GcwCertificate.h"

class GcwCertificateComposite : public GcwCertificate {
public:
    GcwCertificateComposite(GcwCertificate* legacy, GcwCertificate* twin, int32_t manager = 0);
    ~GcwCertificateComposite() override;

    GcwCertificate* GetLegacyPart() const { return fLegacy; }
    GcwCertificate* GetTwin() const { return fTwin; }
    void SetLegacyPart(GcwCertificate* legacy) { fLegacy = legacy; }
    int32_t GetManager() const { return fManager; }

    const GBuffer& GetID() const override { return fTwin->GetID(); }
    GADoc GetDocument() const override { return fTwin->GetDocument(); }
    const GcwCertificateType& GetType() const override { return fTwin->GetType(); }
    void SetTypeVersion(const GBuffer& version) override { fTwin->SetTypeVersion(version); }
    void SetTypeDescription(const GString& description) override { fTwin->SetTypeDescription(description); }
    void GetImplDescription(GString& out) override;
    GcwSession* GetSession() override { return fLegacy->GetSession(); }
    void SetState(int32_t state) override;
    int32_t GetState() override { return fLegacy->GetState(); }
    void GetStateDescription(GString& out) override;
    void SetStateDescription(const GString& text) override { fTwin->SetStateDescription(text); }
    bool IsInvalidated() override { return false; }
    bool HasProperty(const GName& name) override { return PartFor(name).HasProperty(name); }
    void SetProperty(const GName& name, const GBuffer& bytes, int32_t kind) override {
        PartFor(name).SetProperty(name, bytes, kind);
    }
    void GetProperty(const GName& name, GBuffer& bytes, int32_t& kind) override {
        PartFor(name).GetProperty(name, bytes, kind);
    }
    void RemoveProperty(const GName& name) override { PartFor(name).RemoveProperty(name); }
    void ClearProperties() override;
    void SetDataDescription(const GString& text) override { fTwin->SetDataDescription(text); }
    void GetDataDescription(GString& out) override;
    void SetFingerprint(const GBuffer& fingerprint) override { fTwin->SetFingerprint(fingerprint); }
    void GetFingerprint(GBuffer& out) override { fTwin->GetFingerprint(out); }
    void CopyPropertiesTo(GcwCertificate& target) override;
    void SetZones(uint32_t mask) override { fTwin->SetZones(mask); }
    void GetZones(uint32_t& mask) override { fTwin->GetZones(mask); }
    void GetStatementDescription(GString& out) override;
    void SetStatementDescription(const GString& text) override { fTwin->SetStatementDescription(text); }
    bool GetTime(GDate& out) override;

private:
    GcwCertificate& PartFor(const GName& name) const;
    // The twin's text, else the legacy half's.
    void TextOf(void (GcwCertificate::*get)(GString&), GString& out);

    GcwCertificate* fLegacy;  // not owned
    GcwCertificate* fTwin;    // not owned
    int32_t fManager;
};
