#pragma once
// Selects paths and text by the colour spaces of their fill and stroke
// colours, and images, inline images and shading operators by their colour
// space, each group against a colour-space kind and, for the ICC-based,
// DeviceN and NChannel kinds, a number of components (-1 any). Kinds:
// 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK, 3 CalGray, 4 CalRGB, 5 Lab,
// 6 ICCBased, 7 DeviceN, 8 Separation, 9 NChannel (judged on the base space
// that Indexed and pattern spaces lead to), 10 Indexed, 11 shading pattern
// (judged on the colour's own space; a shading operator always matches 11).
// Every enabled group must hold. A kind of -1 given to a constructor turns
// its group off.
#include <cstdint>
#include <string>

#include "GOVDefaultSelect.h"

class GOColorSpaceResource;
class GOColorSpec;

class GOVSelectByColorSpace : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 2104;

    // Fill and stroke of kind 0 and image of kind 1, all enabled, any count.
    GOVSelectByColorSpace();
    GOVSelectByColorSpace(int32_t fillKind, int32_t strokeKind, int32_t imageKind);
    GOVSelectByColorSpace(int32_t fillKind, int32_t fillCount, int32_t strokeKind, int32_t strokeCount,
                          int32_t imageKind, int32_t imageCount);
    GOVSelectByColorSpace(const GOVSelectByColorSpace& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override;

    void SetCriteria(int32_t fillKind, int32_t fillCount, int32_t strokeKind, int32_t strokeCount, int32_t imageKind,
                     int32_t imageCount);

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
    int32_t GetVersion() const override { return 4; }
    // The lowest version that holds the settings of all three groups.
    int32_t GetNeededVersion() const;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    bool SelectPath(GOPath* object) override;
    bool SelectText(GOText* object) override;
    bool SelectImageBase(GOImageInterface* object) override;
    bool SelectShading(GOShading* object) override;

    static bool MatchesColorSpace(GOColorSpaceResource* space, int32_t kind, int32_t count);
    // A group that is off, a kind outside 0 to 11 and the count -1 pass;
    // otherwise the count must suit the kind (message 472630 when not).
    static bool IsValidComponentCount(bool enabled, int32_t kind, int32_t count, GString& message);
    // The space that Indexed, shading-pattern and uncoloured-pattern spaces
    // lead to; the space itself for every other kind; null for a chain
    // that never ends.
    static GOColorSpaceResource* BaseSpaceOf(GOColorSpaceResource* space);
    // Three groups as stored under key 1: bits 0-3 the image kind, 4 image
    // on, 5-8 the stroke kind, 9 stroke on, 10-13 the fill kind, 14 fill on.
    static int32_t PackGroups(bool fillOn, int32_t fillKind, bool strokeOn, int32_t strokeKind, bool imageOn,
                              int32_t imageKind);
    static void UnpackGroups(int32_t packed, bool& fillOn, int32_t& fillKind, bool& strokeOn, int32_t& strokeKind,
                             bool& imageOn, int32_t& imageKind);
    // The colour space of an image, or of the colour a stencil mask paints.
    static GOColorSpaceResource* ImageSpaceOf(GOImageInterface* image);

    bool IsFillOn() const { return fCheckTextFill; }
    bool IsStrokeOn() const { return fCheckTextStroke; }
    bool IsImageOn() const { return fCheckImageFill; }
    int32_t GetFillKind() const { return fPopupTextFill; }
    int32_t GetStrokeKind() const { return fPopupTextStroke; }
    int32_t GetImageKind() const { return fPopupImageFill; }
    int32_t GetFillCount() const { return fTextFillNrOfComponents; }
    int32_t GetStrokeCount() const { return fTextStrokeNrOfComponents; }
    int32_t GetImageCount() const { return fImageFillNrOfComponents; }
    // The arguments of the constructor that makes these settings: three
    // kinds when no group has a count, else the six; -1 for a group off.
    std::string DescribeArguments() const;

private:
    template <class Painted>
    bool MatchesPaint(Painted* object) const;

    bool fCheckTextFill = true;
    bool fCheckTextStroke = true;
    bool fCheckImageFill = true;
    int32_t fPopupTextFill = 0;
    int32_t fPopupTextStroke = 0;
    int32_t fPopupImageFill = 1;
    int32_t fTextFillNrOfComponents = -1;
    int32_t fTextStrokeNrOfComponents = -1;
    int32_t fImageFillNrOfComponents = -1;
};
