#pragma once
// The action "Remove annotation": removes the selected annotations from
// their page and records one hit for each under its removal configuration
// ("Removed annotation"). "Remove selection" hands annotations to it.
#include <cstdint>

#include "GOVRemove.h"

class GrRecordConfiguration;

class GOVRemoveAnnot : public GOVDefaultRemoveBase {
public:
    GOVRemoveAnnot();
    GOVRemoveAnnot(const GOVRemoveAnnot& other) = default;
    ~GOVRemoveAnnot() override;

    GOVisitorBase* Clone() const override { return new GOVRemoveAnnot(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t RemoveAnnotation(GOAnnotation* annotation) override;

    // The removal configuration, when it belongs to the current database.
    GrRecordConfiguration* GetRemovalConfiguration() const;

private:
    GrRecordConfiguration* fRemoval = nullptr;
    uint64_t fRemovalGeneration = 0;
};
