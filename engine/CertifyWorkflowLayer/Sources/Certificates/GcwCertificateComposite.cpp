/*
 * Presents two borrowed certificates as one: texts fall back from the twin to the legacy half,
 * named properties go to one half by name, and state changes and clearing reach both.
 */
#include "GcwCertificateComposite.h"

#include "GcwCertificateLegacyVudurudiz.h"

GcwCertificateComposite::GcwCertificateComposite(GcwCertificate* legacy, GcwCertificate* twin, int32_t manager)
    : fLegacy(legacy), fTwin(twin), fManager(manager) {}

GcwCertificateComposite::~GcwCertificateComposite() = default;

GcwCertificate& GcwCertificateComposite::PartFor(const GName& name) const {
    return GcwCertificateLegacyVudurudiz::IsLegacyName(name) ? *fLegacy : *fTwin;
}

// Takes the getter as a member pointer, so one fallback serves all four texts.
void GcwCertificateComposite::TextOf(void (GcwCertificate::*get)(GString&), GString& out) {
    (fTwin->*get)(out);
    if (out.IsEmpty()) (fLegacy->*get)(out);
}

void GcwCertificateComposite::GetImplDescription(GString& out) { TextOf(&GcwCertificate::GetImplDescription, out); }

void GcwCertificateComposite::GetStateDescription(GString& out) { TextOf(&GcwCertificate::GetStateDescription, out); }

void GcwCertificateComposite::GetDataDescription(GString& out) { TextOf(&GcwCertificate::GetDataDescription, out); }

void GcwCertificateComposite::GetStatementDescription(GString& out) {
    TextOf(&GcwCertificate::GetStatementDescription, out);
}

// GetState reads the legacy half alone, so writing both keeps the twin in step.
void GcwCertificateComposite::SetState(int32_t state) {
    fLegacy->SetState(state);
    fTwin->SetState(state);
}

void GcwCertificateComposite::ClearProperties() {
    fTwin->ClearProperties();
    fLegacy->ClearProperties();
}

// The twin goes second, so its value is the last one set for a name both halves hold.
void GcwCertificateComposite::CopyPropertiesTo(GcwCertificate& target) {
    fLegacy->CopyPropertiesTo(target);
    fTwin->CopyPropertiesTo(target);
}

bool GcwCertificateComposite::GetTime(GDate& out) {
    if (fTwin->GetTime(out)) return true;
    return fLegacy->GetTime(out);
}
