/*
 * Looks in a document's catalog for XFA form data and, when fLogNeedsRendering is set, for the
 * "NeedsRendering" key. Each finding has a configuration of its own, so one document can be
 * recorded under both, and each marks the check failed. SetUpMessages creates the two
 * configurations and has to run before LogDocument, which logs through them. The option is kept as
 * a field and as a published parameter, and is stored with a version number that tells whether it
 * is present.
 */
#include "GOVCheckXFAForm.h"

#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVCheckXFAName = 494468;
constexpr int32_t kGOVCheckXFAMessage = 4310215;
constexpr int32_t kGOVCheckXFANeedsRendering = 4310850;
constexpr uint32_t kGOVCheckXFACategory = 3825074176u;
}  // namespace

GOVCheckXFAForm::GOVCheckXFAForm(bool logNeedsRendering) : fLogNeedsRendering(logNeedsRendering) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetLevel(3);
    PublishParameters();
    SetCertifyCategory(kGOVCheckXFACategory);
    SetSelection(nullptr);
}

GOVCheckXFAForm::GOVCheckXFAForm(const GOVCheckXFAForm& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fLogNeedsRendering(other.fLogNeedsRendering),
      fXFA(other.fXFA),
      fNeedsRendering(other.fNeedsRendering) {}

void GOVCheckXFAForm::Register() { GOVRegistry::RegisterPrototype(new GOVCheckXFAForm(false)); }

GOVisitorBase* GOVCheckXFAForm::Clone() const {
    GOVCheckXFAForm* clone = new GOVCheckXFAForm(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckXFAForm::GetName(GString& out) const { GStringTable::GetString(kGOVCheckXFAName, out); }

// Version 2 is written only when the option is on and then carries it under key 1; with the option
// off, version 1 is stored without that key.
void GOVCheckXFAForm::SaveParameters(GOValueDict& stored) {
    if (fLogNeedsRendering) {
        stored.PutBool(1, true);
        GOVDocumentSupport::StoreVersion(stored, 2);
    } else {
        GOVDocumentSupport::StoreVersion(stored, 1);
    }
}

void GOVCheckXFAForm::LoadParameters(const GOValueDict& stored) {
    // Reset first, because a version 1 list says nothing about the option and must switch it off
    // even if this object had it on.
    fLogNeedsRendering = false;
    if (GetStoredVersion(stored) == 2) GOVDocumentSupport::LoadBool(stored, 1, fLogNeedsRendering);
    UpdateParameters();
}

void GOVCheckXFAForm::PublishParameters() { SetParameter(GBuffer("LogNeedsRendering"), GValue(fLogNeedsRendering)); }

void GOVCheckXFAForm::UpdateParameters() {
    ReplaceParameter(GBuffer("LogNeedsRendering"), GValue(fLogNeedsRendering));
}

void GOVCheckXFAForm::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "LogNeedsRendering", fLogNeedsRendering);
}

// Both configurations take the level the check has at this moment; a level set later does not
// change them through this method.
void GOVCheckXFAForm::SetUpMessages() {
    fXFA = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fXFA, kGOVCheckXFAMessage);
    fNeedsRendering = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fNeedsRendering, kGOVCheckXFANeedsRendering);
}

void GOVCheckXFAForm::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    // Tested before the form is looked up, so this finding does not depend on an "AcroForm" entry.
    if (fLogNeedsRendering && catalog.Has(GName("NeedsRendering"))) {
        LogConfiguration(fNeedsRendering);
        SetFailed();
    }
    GAObject form;
    catalog.Get(form, GName("AcroForm"));
    // Without a form dictionary there can be no XFA entry, and a finding logged above stands.
    if (form.GetType() != kGADict) return;
    // The packets are only counted as present, never decoded.
    GAObject xfa;
    GADict(form).Get(xfa, GName("XFA"));
    // XFA data may be one stream or an array of packets; either form counts, and gives a single
    // hit however many packets the array has.
    if (xfa.GetType() == kGAStream || xfa.GetType() == kGAArray) {
        LogConfiguration(fXFA);
        SetFailed();
    }
}
