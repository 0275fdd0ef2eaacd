#pragma once
// Check of the tagged PDF/A levels (identity 4795) that the document says it
// is tagged and carries its logical structure (ISO 19005-1 6.8.2.2 and
// 6.8.3, ISO 19005-2 6.7.2.2 and 6.7.3): the catalog's MarkInfo dictionary
// has Marked true, and the catalog has a structure tree root. Each missing
// entry is a report item of its own.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckTaggedStructure : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4795;

    GOVCheckTaggedStructure();
    GOVCheckTaggedStructure(const GOVCheckTaggedStructure& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckTaggedStructure(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    void LogDocument(GODocument* document) override;

    GrRecordConfiguration* GetMarkedConfiguration() const { return fMarked; }
    GrRecordConfiguration* GetTreeConfiguration() const { return fTree; }

private:
    GrRecordConfiguration* fMarked = nullptr;
    GrRecordConfiguration* fTree = nullptr;
};
