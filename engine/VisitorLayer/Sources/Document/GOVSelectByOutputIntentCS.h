#pragma once
// Selects the document when the colour kind of its PDF/X output intent
// (1 other, 2 no usable intent, 3 gray, 4 CMYK, 5 RGB) is the one asked
// for ("OutputIntentCS").
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOVSelectByOutputIntentCS : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4404;

    explicit GOVSelectByOutputIntentCS(int32_t colorModel);
    GOVSelectByOutputIntentCS(const GOVSelectByOutputIntentCS& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectDocument(GODocument* object) override;

    int32_t GetMode() const { return fOutputIntentCS; }
    std::string DescribeArguments() const { return "(" + std::to_string(fOutputIntentCS) + ")"; }

private:
    int32_t fOutputIntentCS;
};
