#pragma once
// Fix that converts colours through device-link profiles. It never walks a
// document itself: in a run it stands for a chain of its own that opens a
// colour-management level, puts its device links into that level, converts
// every colour whose type is the source of a link to the link's target type
// by a colour remapping, and closes the level again.
//
// Link keys are engine colour kinds (2 gray, 3 RGB, 4 CMYK, 6 CalGray, 7
// CalRGB, 8 Lab, 9 ICCBased). The stored form keeps every link as a Flate
// stream of the profile's bytes with its two kinds.
#include <cstdint>

#include "GCConverter.h"
#include "GOVChange.h"
#include "GValueImp.h"

template <class T>
struct GValueTypeOf;
template <>
struct GValueTypeOf<GCDeviceLinkMapping> {
    static constexpr uint32_t kType = GValueImp::kTypeDeviceLinkMapping;
};

class GOVChangeApplyDeviceLink : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4520;

    GOVChangeApplyDeviceLink();
    GOVChangeApplyDeviceLink(const GOVChangeApplyDeviceLink& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // False with "Line %1: No DeviceLink profile selected" without links.
    bool IsReady(GString& message) override;
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;

    // Key 1 the links as an indirect array of streams, key 2 the mode.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    const GCDeviceLinkMapping& GetMapping() const { return fMapping; }
    void SetMapping(const GCDeviceLinkMapping& mapping) { fMapping = mapping; }
    // 0 fill colours, 1 stroke colours, 2 both.
    int32_t GetConvertFillStroke() const { return fConvertFillStroke; }
    void SetConvertFillStroke(int32_t mode) { fConvertFillStroke = mode; }

    // The colour type of the remapping rules for an engine colour kind.
    static int32_t ColorTypeOfEngineKind(int32_t kind);

private:
    GCDeviceLinkMapping fMapping;
    int32_t fConvertFillStroke = 2;
};
