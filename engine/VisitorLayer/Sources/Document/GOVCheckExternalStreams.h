#pragma once
// Check for streams whose data lies in a file outside the document
// (identity 4319): one hit with the number found. A hit marks the linked
// PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GADoc;

class GOVCheckExternalStreams : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4319;

    GOVCheckExternalStreams();
    GOVCheckExternalStreams(const GOVCheckExternalStreams& other) = default;

    static void Register();
    // The number of external streams reachable from the catalog, each
    // indirect object counted once.
    static int32_t CountExternalStreams(const GADoc& document);

    GOVisitorBase* Clone() const override { return new GOVCheckExternalStreams(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* object) override;
};
