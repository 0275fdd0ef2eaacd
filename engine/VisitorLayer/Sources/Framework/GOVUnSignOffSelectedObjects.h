#pragma once
// Withdraws the sign-off of the selected objects of one sign-off item: each
// comes back into the result it was signed off from and leaves the sign-off
// record. Runs after the selection of the item's objects, with the report's
// database current.
#include <cstdint>

#include "GOVSignOffStep.h"

class GrReportItem;

class GOVUnSignOffSelectedObjects : public GOVSignOffStep {
public:
    static constexpr int32_t kNameText = 4310621;

    // `item` is the sign-off item, `configuration` its record configuration;
    // `hitIndex` -1 for all its objects.
    GOVUnSignOffSelectedObjects(GrRecordConfiguration* configuration, GrReportItem* item, int32_t hitIndex);
    GOVUnSignOffSelectedObjects(const GOVUnSignOffSelectedObjects& other);
    ~GOVUnSignOffSelectedObjects() override;

    GOVisitorBase* Clone() const override { return new GOVUnSignOffSelectedObjects(*this); }
    // "Unsigned off", also as the description.
    void GetName(GString& out) const override;
    int32_t GetCategory() const override;

    // The sign-off configuration and the result configuration it updates,
    // as the current database has them.
    void PrepareConfiguration() override;

    GrReportItem* GetReportItem() const { return fReportItem; }
    int32_t GetHitIndex() const { return fHitIndex; }
    GrRecordConfiguration* GetResultConfiguration() const { return fResultConfiguration; }
    GrRecordConfiguration* GetSignOffConfiguration() const { return fSignOffConfiguration; }

protected:
    void ActOnObject() override;

private:
    GrRecordConfiguration* fItemConfiguration;
    GrReportItem* fReportItem;
    int32_t fHitIndex;
    GrRecordConfiguration* fSignOffConfiguration = nullptr;
    GrRecordConfiguration* fResultConfiguration = nullptr;
};
