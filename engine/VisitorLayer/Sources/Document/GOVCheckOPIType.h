#pragma once
// Check of the OPI version of images and forms (identity 1190). "OPIType"
// is the required type: 0 no OPI allowed, 1 OPI 1.3 only, 2 OPI 2.0 only,
// 3 any OPI version; other values report nothing. It sees the images and
// forms that carry or inherit OPI information; the type found is 1 for a
// "1.3" dictionary, 2 for a "2.0" one, 3 for both, 0 for neither.
#include <cstdint>

#include "GADict.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckOPIType : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1190;

    explicit GOVCheckOPIType(int32_t opiType = 1);
    GOVCheckOPIType(const GOVCheckOPIType& other) = default;

    static void Register();
    // The type code of an OPI dictionary.
    static int32_t TypeFound(const GADict& opi);
    // Whether the type found breaks the requirement.
    static bool Breaks(int32_t required, int32_t found);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogXObject(GOXObject* object) override;

    int32_t GetOPIType() const { return fOPIType; }

private:
    int32_t fOPIType;
};
