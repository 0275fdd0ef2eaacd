#pragma once
// Selects text, line art or images (by the purpose: 0x4000 text, 0x800
// paths, 0x8000 images and inline images, 0x4FFC00 every element) by the
// rendering intent of their graphics state, compared byte for byte with the
// wanted name: 6969 equal, 6970 different (also when the element has none),
// 6971 some intent, 6972 none, 6973 none or one of the four standard ones,
// 6974 one that is not standard; any other operator selects nothing.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GOVDefaultSelect.h"

class GString;

class GOVSelectByRenderingIntent : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 3149;

    GOVSelectByRenderingIntent(const GString& intent, int32_t purpose, int32_t comparison);
    GOVSelectByRenderingIntent(const GOVSelectByRenderingIntent& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }

    // Key 1 the purpose, 2 the intent's code (666 to 669, 0 for any other
    // name), 3 the operator; version 2 for the operators up to 6972.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectElement(GOElement* object) override;

    // Whether an intent meets the operator against the wanted name.
    bool Matches(const GBuffer& intent) const;
    // Whether the purpose looks at the element.
    static bool Examines(int32_t purpose, const GOElement& element);
    // Whether the name is one of the four standard intents.
    static bool IsStandardIntent(const GBuffer& name);
    // The standard intent of a code counted from `base` (0 to 3), else the
    // empty name.
    static GBuffer IntentOfCode(int32_t code, int32_t base);
    // The code of a standard intent counted from `base`, else -1.
    static int32_t CodeOfIntent(const GBuffer& name, int32_t base);

    int32_t GetPurpose() const { return fPurpose; }
    int32_t GetOperator() const { return fOperator; }
    const GBuffer& GetWantedIntent() const { return fWantedIntent; }
    // ("intent", purpose, operator).
    std::string DescribeArguments() const;

private:
    int32_t fPurpose;
    int32_t fOperator;
    GBuffer fWantedIntent;
};
