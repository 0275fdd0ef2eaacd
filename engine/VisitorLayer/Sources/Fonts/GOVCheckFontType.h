#pragma once
// Reports fonts of a type code (1 to 7, as GOVFontFacts numbers them).
// With IgnoreDoubleByte 0 the Type 1 and TrueType checks also report the
// composite fonts over such programs (CIDFontType0, CIDFontType2); with
// IgnoreEmbedAsOpenType 1 fonts embedded as OpenType are left out.
#include <cstdint>

#include "GOVFontSettingsCheck.h"

class GOVCheckFontType : public GOVFontSettingsCheck {
public:
    GOVCheckFontType(int32_t fontType, int32_t ignoreDoubleByte, int32_t ignoreEmbedAsOpenType);
    GOVCheckFontType(const GOVCheckFontType& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    int32_t GetFontType() const { return GetSetting(0); }
    int32_t GetIgnoreDoubleByte() const { return GetSetting(1); }
    int32_t GetIgnoreEmbedAsOpenType() const { return GetSetting(2); }

    // 1129 Type 1, 1132 Type 3, 1128 composite, 1130 Multiple Master,
    // 1131 TrueType, 3304 and 3305 composite over Type 1 and TrueType; -1
    // for another code.
    static int32_t IdentityOf(int32_t fontType);

    bool JudgesFontAlone() const override { return true; }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

protected:
    int32_t IdentityOfSettings() const override { return IdentityOf(GetFontType()); }
    int32_t MessageOfSettings() const override;
};
