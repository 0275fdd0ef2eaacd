#pragma once
// Selects the objects painted in a DeviceN space (Indexed and pattern spaces
// stand for the space under them) of a chosen type (1 DeviceN that is not
// NChannel, 2 NChannel, 3 both) whose attributes dictionary has every
// requested entry with its type: bit 1 "Colorants", 2 "Process", 4
// "MixingHints" (dictionaries), and inside the mixing hints bit 8
// "Solidities" (dictionary), 16 "PrintingOrder" (array), 32 "DotGain"
// (dictionary). Paths and texts are judged by their fill and stroke colour
// as chosen; images and shadings always.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;

class GOVSelectDeviceNWithAttr : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4376;
    enum DeviceNType : int32_t { kPlainDeviceN = 1, kNChannel = 2, kBoth = 3 };
    enum Attribute : int32_t {
        kColorants = 1,
        kProcess = 2,
        kMixingHints = 4,
        kSolidities = 8,
        kPrintingOrder = 16,
        kDotGain = 32
    };

    GOVSelectDeviceNWithAttr(bool fill, bool stroke, int32_t deviceNType, int32_t attributes);
    GOVSelectDeviceNWithAttr(const GOVSelectDeviceNWithAttr& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // False, with "No fill or stroke selected", when neither is chosen.
    bool IsReady(GString& message) override;

    // Keys 1 attributes, 2 DeviceN type, 3 fill, 4 stroke; an absent key
    // leaves its setting.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    bool Matches(GOColorSpaceResource* space) const;
    bool GetFill() const { return fFill; }
    bool GetStroke() const { return fStroke; }
    int32_t GetDeviceNType() const { return fDeviceNType; }
    int32_t GetAttributes() const { return fAttributes; }

private:
    template <class Painted>
    bool SelectPainted(Painted* object) const;

    int32_t fDeviceNType;
    int32_t fAttributes;
    bool fFill;
    bool fStroke;
};
