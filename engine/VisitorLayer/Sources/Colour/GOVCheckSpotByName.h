#pragma once
// Reports every path, text, image and shading that uses the named spot
// colour ("Spot color %[]SpotColorName% is used"); its selection, a
// GOVSelectSpotColor of the name, does all the matching.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GOVCheck.h"
#include "GString.h"

class GOVSelectSpotColor;

class GOVCheckSpotByName : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 3156;

    explicit GOVCheckSpotByName(const GString& name);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    // Key 1, the name as a string.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogElement(GOElement* object) override;
    void LogDocument(GODocument*) override {}

    // The spot name as UTF-8 bytes.
    const GBuffer& GetSpotName() const { return fSpotName; }
    GString GetSpotNameText() const;
    const GOVSelectSpotColor& GetSpotSelection() const;
    std::string DescribeArguments() const;

private:
    void SetSpotName(const GString& name);

    GBuffer fSpotName;
};
