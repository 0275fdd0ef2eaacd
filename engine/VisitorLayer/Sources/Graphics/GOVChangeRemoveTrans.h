#pragma once
// Removes transparency from the selected objects (identity 3133): fill and
// stroke alpha 1, blend mode Normal, no soft mask; an image loses its soft
// mask and its JPEG 2000 alpha data, a form or page its transparency group,
// an annotation its CA below 1. With "RadioAll" off only elements that also
// have all the checked properties (fill or stroke set to overprint, a spot
// colour) change. It removes, it does not flatten, so the look changes.
// Every change is made on a copy of what other objects share (graphics
// states, ExtGState dictionaries, forms, images), so nothing the selection
// left out changes.
#include <cstdint>
#include <vector>

#include "GOVChange.h"
#include "GOVTransparencyFacts.h"

class GOVChangeRemoveTrans : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3133;

    GOVChangeRemoveTrans(int32_t checkFill = 0, int32_t checkStroke = 0, int32_t checkSpot = 0);
    GOVChangeRemoveTrans(const GOVChangeRemoveTrans& other) = default;
    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    // Not ready when neither "RadioAll" nor any property is on.
    bool IsReady(GString& message) override;
    // The three properties under keys 0 to 2, "RadioAll" under 3.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeElement(GOElement* object) override;
    int32_t ChangeAnnotation(GOAnnotation* object) override;
    int32_t ChangeBeginPage(GOPage* object) override;

    int32_t GetCheckFill() const { return fProperties.checkFill; }
    int32_t GetCheckStroke() const { return fProperties.checkStroke; }
    int32_t GetCheckSpot() const { return fProperties.checkSpot; }
    bool GetRadioAll() const { return fProperties.all != 0; }

private:
    int32_t Changed();

    GOVTransparencyFacts::Properties fProperties;
};
