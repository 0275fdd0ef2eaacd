#pragma once
// Check that reports each drawing of a reference XObject, a form whose
// dictionary points ("Ref") to content in another PDF (identity 4389).
// Every hit marks the linked PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckReferenceXObjects : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4389;

    GOVCheckReferenceXObjects();
    GOVCheckReferenceXObjects(const GOVCheckReferenceXObjects& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The document itself is no hit.
    void LogDocument(GODocument*) override {}
    void LogForm(GOForm* object) override;
};
