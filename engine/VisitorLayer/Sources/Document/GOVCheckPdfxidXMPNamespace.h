#pragma once
// Check of the PDF/X identification namespace of the document's XMP
// metadata (identity 4385): metadata missing, every property of the
// namespace other than "pdfxid:GTS_PDFXVersion", and that property
// missing are hits, each a report item of its own.
#include <cstdint>

#include "GAutoPtr.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GODocument;
class GrRecordConfiguration;

class GOVCheckPdfxidXMPNamespace : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4385;

    GOVCheckPdfxidXMPNamespace();
    GOVCheckPdfxidXMPNamespace(const GOVCheckPdfxidXMPNamespace& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPdfxidXMPNamespace(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    GrRecordConfiguration* GetInvalidConfiguration() const { return fInvalid; }
    GrRecordConfiguration* GetVersionMissingConfiguration() const { return fVersionMissing; }

private:
    GrRecordConfiguration* fInvalid = nullptr;
    GrRecordConfiguration* fVersionMissing = nullptr;
    int32_t fHitNumber = 0;
};
