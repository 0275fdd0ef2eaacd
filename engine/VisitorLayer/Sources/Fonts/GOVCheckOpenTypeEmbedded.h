#pragma once
// Reports fonts whose embedding as OpenType differs from the mode: with 0
// (the builders' value) the fonts embedded as OpenType (identity 3301).
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckOpenTypeEmbedded : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 3301;
    explicit GOVCheckOpenTypeEmbedded(int32_t mode);
    GOVCheckOpenTypeEmbedded(const GOVCheckOpenTypeEmbedded& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    int32_t GetMode() const { return fMode; }

private:
    void TakeSettings();
    int32_t fMode;
};
