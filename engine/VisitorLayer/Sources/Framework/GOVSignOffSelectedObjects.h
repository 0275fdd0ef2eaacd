#pragma once
// Signs off the selected objects of one report item: each leaves the item's
// result (its state there becomes "signed off") and gets a sign-off record
// that carries the operator's reason and the item's text. Runs after the
// selection of the item's objects, with the report's database current.
//
// The sign-off configuration names the result it signs off as its update
// configuration, so that a withdrawal finds the result again.
#include <cstdint>

#include "GOVSignOffStep.h"
#include "GString.h"
#include "GrReportItemString.h"

class GrReportItem;

class GOVSignOffSelectedObjects : public GOVSignOffStep {
public:
    static constexpr int32_t kNameText = 4310620;
    static constexpr int32_t kDescriptionText = 4310622;

    // The item's text is rendered for the one object `hitIndex` when
    // `singleHit`, else for all of them.
    GOVSignOffSelectedObjects(GrReportItem* item, bool singleHit, int32_t hitIndex, const GString& reason);
    GOVSignOffSelectedObjects(const GOVSignOffSelectedObjects& other);
    ~GOVSignOffSelectedObjects() override;

    GOVisitorBase* Clone() const override { return new GOVSignOffSelectedObjects(*this); }
    // "Signed off".
    void GetName(GString& out) const override;
    // "Signed-off on '<item text>'. Reason: <reason>".
    void GetDescription(GString& out) const override;
    int32_t GetCategory() const override;

    // Finds or makes the result configuration in the current database and
    // makes the sign-off configuration there.
    void PrepareConfiguration() override;

    const GString& GetReason() const { return fReason; }
    GString GetItemText() const;
    GrRecordConfiguration* GetResultConfiguration() const { return fResultConfiguration; }
    GrRecordConfiguration* GetSignOffConfiguration() const { return fSignOffConfiguration; }

protected:
    void ActOnObject() override;

private:
    GrRecordConfiguration* fItemConfiguration;
    GString fReason;
    GrReportItemString fItemText;
    GrRecordConfiguration* fSignOffConfiguration = nullptr;
    GrRecordConfiguration* fResultConfiguration = nullptr;
};
