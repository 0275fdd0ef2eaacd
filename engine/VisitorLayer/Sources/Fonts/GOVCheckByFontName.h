#pragma once
// Reports the use of the font of a name: the font's name without its subset
// tag equals the text exactly (case and spaces count). Identity 3126.
#include <cstdint>

#include "GOVFontCheck.h"
#include "GString.h"

class GOVCheckByFontName : public GOVFontCheck {
public:
    static constexpr int32_t kIdentity = 3126;
    explicit GOVCheckByFontName(const GString& fontName);
    GOVCheckByFontName(const GOVCheckByFontName& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    // The name under key 0 and as "FontName".
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool JudgesFontAlone() const override { return true; }
    int32_t Judge(GOFontResource* font, GOTextBase* text) override;

    const GString& GetFontName() const { return fFontName; }

private:
    GString fFontName;
};
