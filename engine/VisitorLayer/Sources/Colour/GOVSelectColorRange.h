#pragma once
// Selects the paths, texts and stencil masks whose fill (checkWhat 1) or
// stroke (2; 3 either) colour lies in a colour space of one kind with every
// component inside its range: one gray component (520 DeviceGray, 1032
// CalGray), three RGB components (513, 1025), four CMYK components (514),
// the process colorants of a DeviceN colour whose other colorants are 0
// (64), or the tint of a Separation (32) of a chosen colorant or of any but
// "None". With converted values on, a colour of any space is first
// converted into the wanted device space (gray, RGB or CMYK) and judged by
// the converted values. Shadings and other images are never selected.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GOVDefaultSelect.h"

class GOColorSpec;
class GString;

class GOVSelectColorRange : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 1229;
    // How far a component may lie outside its bounds and still count.
    static constexpr double kTolerance = 0.000016;

    // One component; the registered prototype is (0, 1, 1, 520).
    GOVSelectColorRange(double from0, double to0, int32_t checkWhat, int32_t colorSpaceType);
    // A Separation tint: colorant choice 0 "Cyan", 1 "Magenta", 2 "Yellow",
    // 3 "Black", 4 the name given; any other choice leaves the name empty.
    GOVSelectColorRange(double from0, double to0, int32_t checkWhat, bool selectAllSpotColors, int32_t colorantChoice,
                        const GString& colorant);
    // Three components.
    GOVSelectColorRange(double from0, double to0, double from1, double to1, double from2, double to2,
                        int32_t checkWhat, int32_t colorSpaceType);
    // Four components: DeviceCMYK, or with `deviceN` the process colorants
    // of a DeviceN colour.
    GOVSelectColorRange(double from0, double to0, double from1, double to1, double from2, double to2, double from3,
                        double to3, int32_t checkWhat, bool deviceN);
    GOVSelectColorRange(const GOVSelectColorRange& other);
    static void Register();
    GOVisitorBase* Clone() const override;

    void GetName(GString& out) const override;
    // "Select <space> <fill|stroke|fill or stroke> color".
    void GetDescription(GString& out) const override;
    int32_t GetVersion() const override { return 4; }
    // False, with "Line %1: Spot color name missing", for a Separation range
    // of one colorant without a name.
    bool IsReady(GString& message) override;

    // Key 1 the space code, 2 checkWhat, 10..13 and 20..23 the bounds; 24
    // converted values (version 2 and up), 25 and 26 the spot choice
    // (versions 3 and 4).
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;

    // Whether the colour is in range; `fill` is 1 for fill and mask colours,
    // 0 for stroke colours, and `objectKind` picks the colour-management
    // settings a conversion reads (1 objects in general).
    virtual bool IsInRange(const GOColorSpec& color, int32_t fill, int32_t objectKind);

    void SetCheckConvertedValues(bool on);
    bool GetCheckConvertedValues() const { return fCheckConvertedValues; }
    int32_t GetCheckWhat() const { return fCheckWhat; }
    int32_t GetColorSpaceType() const { return fColorSpaceType; }
    bool GetSelectAllSpotColors() const { return fSelectAllSpotColors; }
    const GBuffer& GetColorantName() const { return fColorantName; }
    double GetRangeFrom(int32_t component) const { return fRangeFrom[component]; }
    double GetRangeTo(int32_t component) const { return fRangeTo[component]; }

    // The colour that paints (new, owned by the caller, or null): pattern
    // colours become colours of their underlying space, Indexed colours
    // their table entry, and the colour of an uncoloured pattern one of the
    // space the pattern is painted in.
    static GOColorSpec* ResolvePaintColor(const GOColorSpec& color);

    // The stored code of a space type and back (0 for a type without code).
    static int32_t SpaceCodeOf(int32_t colorSpaceType);
    static int32_t SpaceTypeOf(int32_t code);
    // The arguments in the form of the constructor that makes the range,
    // then "CheckConvertedValues" when that is on.
    std::string DescribeArguments() const;

private:
    void Init(int32_t checkWhat, int32_t colorSpaceType);
    bool InBounds(int32_t component, double value) const;
    bool SelectPainted(bool filled, bool stroked, const GOColorSpec& fill, const GOColorSpec& stroke);
    int32_t StoredVersion() const;

    double fRangeFrom[4] = {0, 0, 0, 0};
    double fRangeTo[4] = {0, 0, 0, 0};
    int32_t fCheckWhat = 1;
    int32_t fColorSpaceType = 520;
    bool fCheckConvertedValues = false;
    bool fSelectAllSpotColors = true;
    GBuffer fColorantName;
};
