#pragma once
// Reports fonts whose embedding differs from mustBeEmbedded: (1, 0) the
// fonts not embedded (identity 1180), (1, 1) those of them that cannot be
// emulated (1182), (0, 1) the embedded fonts (1181), (0, 0) those of them
// that can be emulated (1183). The first two may be set to judge only text that paints.
#include <cstdint>

#include "GOVFontCheck.h"

class GOVCheckFontEmbedded : public GOVFontCheck {
public:
    GOVCheckFontEmbedded(int32_t mustBeEmbedded, int32_t variant);
    GOVCheckFontEmbedded(const GOVCheckFontEmbedded& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    // Keys 0 and 1; the identity follows them.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t Judge(GOFontResource* font, GOTextBase* text) override;
    // A font needs its program only where it paints: the "not embedded"
    // variants may leave out text that paints nothing.
    bool ConcernsRendering() const override { return fMustBeEmbedded != 0; }

    int32_t GetMustBeEmbedded() const { return fMustBeEmbedded; }
    int32_t GetVariant() const { return fVariant; }
    static int32_t IdentityOf(int32_t mustBeEmbedded, int32_t variant);

private:
    void TakeSettings();
    int32_t fMustBeEmbedded;
    int32_t fVariant;
};
