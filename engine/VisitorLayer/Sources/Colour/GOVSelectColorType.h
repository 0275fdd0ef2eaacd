#pragma once
// Selects the objects of an element type (0 text and line art, 1 images, 2
// any object, 3 transparency groups) whose colour is of a colour type (0
// RGB, 1 CMYK, 2 indexed, 3 device-specific, 4 calibrated, 5 unknown, which
// nothing matches, 6 gray, 7 calibrated gray, 8 calibrated RGB, 9 Lab, 10
// ICC based, 11 pattern or shading, 12 spot, 13 RGB gray or impure CMYK
// gray, 14 RGB black or impure CMYK black, 15 NChannel). Colours are judged
// in the space they paint in: Indexed and pattern spaces are followed to
// their base, except for the indexed and pattern types themselves.
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOColorSpec;

class GOVSelectColorType : public GOVDefaultSelect {
public:
    GOVSelectColorType(int32_t elementType, int32_t colorType, bool extraFlag, bool ignoreDeviceNProcessColors);
    GOVisitorBase* Clone() const override;

    // Keys 1 to 4 always, key 5 only at version 5.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    int32_t GetVersion() const override { return 5; }
    // The lowest version that holds the settings.
    int32_t GetNeededVersion() const;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;
    bool SelectBeginPage(GOPage* object) override;
    bool SelectBeginForm(GOForm* object) override;

    bool MatchesColorType(const GOColorSpec& color) const;
    // Mode 0: RGB gray or impure CMYK gray; 1: RGB black or impure CMYK
    // black. ICC-based colours count through an RGB or CMYK alternate when
    // asked. A colour without a value is neither.
    static bool IsSpecialGrayOrBlack(int32_t mode, const GOColorSpec& color, bool includeICC);

    int32_t GetElementType() const { return fElementType; }
    int32_t GetColorType() const { return fColorType; }
    bool GetExtraFlag() const { return fExtraFlag; }
    bool GetIgnoreDeviceNProcessColors() const { return fIgnoreDeviceNProcessColors; }
    bool GetSpecialColorRangeIncludesICC() const { return fSpecialColorRangeIncludesICC; }
    void SetSpecialColorRangeIncludesICC(bool on) { fSpecialColorRangeIncludesICC = on; }

private:
    template <class Object>
    bool MatchesPaint(Object* object) const;

    int32_t fElementType;
    int32_t fColorType;
    bool fExtraFlag;
    bool fIgnoreDeviceNProcessColors;
    bool fSpecialColorRangeIncludesICC = false;
};
