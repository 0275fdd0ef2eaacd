#pragma once
// Selects text and line art by their fill and stroke colours, and images
// and shadings by their colour space, when the colour is ICC-based (after
// Indexed and pattern spaces) with an alternate space of a subtype:
// 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK, 3 Lab. A constructor subtype of
// 4 leaves that side out. With both text sides looked at, fill and stroke
// must both match. The settings are stored packed into one integer.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;

class GOVSelectByICCTagSubType : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4335;

    GOVSelectByICCTagSubType(int32_t textFill, int32_t textStroke, int32_t image);
    GOVSelectByICCTagSubType(const GOVSelectByICCTagSubType& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    int32_t GetVersion() const override { return 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    static bool MatchesSubType(GOColorSpaceResource* space, int32_t subtype);
    // The settings as stored under key 1.
    int32_t GetPacked() const;
    // The constructor's three subtypes (4 for a side left out).
    std::string DescribeArguments() const;

    bool GetCheckTextFill() const { return fCheckTextFill; }
    bool GetCheckTextStroke() const { return fCheckTextStroke; }
    bool GetCheckImageFill() const { return fCheckImageFill; }

private:
    template <class Painted>
    bool SelectPainted(Painted* object) const;

    bool fCheckImageFill = false;
    int32_t fPopupImageFill = 1;
    bool fCheckTextFill = false;
    int32_t fPopupTextFill = 0;
    bool fCheckTextStroke = false;
    int32_t fPopupTextStroke = 0;
};
