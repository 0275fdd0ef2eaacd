#pragma once
// Base of the colour spaces. A space keeps only its PDF object (a name, an
// array or a pattern) and answers everything else from it when asked: its
// family as a type code, equality with another space, which values it takes
// and how it brings them into range, and the spaces below it.
//
// The base answers neutrally (no value, no family, equal only to itself) so
// that every family class can be made before its own part of the interface
// exists; the families override what they know.
#include "GBuffer.h"
#include "GOResource.h"
#include "GTable.h"

class GOColorSpec;
class GOColorValue;

// The (minimum, maximum) of one component.
struct GORange {
    double min;
    double max;
};

class GOColorSpaceResource : public GOResource {
public:
    using GOResource::GOResource;

    static constexpr int32_t kKind = 32;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // The kinds of every colour-space class together: what a strategy is
    // asked before colour spaces are handed to a visitor.
    static const GOTypeSet& GetColorSpaceTypeSet();

    // The families. Device spaces carry 0x200, CIE-based ones 0x400; within
    // both 0x1 is RGB-like, 0x2 CMYK, 0x4 Lab, 0x8 gray, 0x80 ICC-based.
    enum ColorSpaceType : int32_t {
        kUnknownType = 0,
        kIndexed = 0x10,
        kSeparation = 0x20,
        kDeviceN = 0x40,
        kDeviceRGB = 0x201,
        kDeviceCMYK = 0x202,
        kDeviceGray = 0x208,
        kCalRGB = 0x401,
        kLab = 0x404,
        kCalGray = 0x408,
        kICCBased = 0x480,
        kShadingPattern = 0x800,
        kTilingPattern = 0x1000,
        kUncoloredTilingPattern = 0x2000,
        kPatternWithBase = 0x4000
    };

    const GOTypeSet& GetTypeSet() const override;
    // Hands the space to VisitColorSpaceResource.
    void Accept(GOVisitor& visitor) override;

    // Brings a value of the space's own kind into its ranges, in place.
    virtual void ClampValue(GOColorValue& value);
    // A value of the space's own kind made from `value`, or null. `value` is
    // owned: it is deleted unless it is itself the answer.
    virtual GOColorValue* ConvertValue(GOColorValue* value);
    // A new value holding the space's initial colour (null in this base).
    virtual GOColorValue* CreateDefaultValue();
    // Whether `other` denotes the same colour space; never throws.
    virtual bool IsEqual(GOColorSpaceResource* other);
    virtual int32_t GetColorSpaceType();
    // Replaces `out` by the family name.
    virtual void GetFamilyName(GBuffer& out);
    // Whether colours of the space are component values (pattern spaces: no).
    virtual bool IsUniform();
    // One step down: the space itself unless a family says otherwise.
    virtual GOColorSpaceResource* GetBaseSpace();
    // The space in which colours end up (null for a coloured tiling pattern).
    virtual GOColorSpaceResource* GetFinalSpace();
    // The colour of `value` in the alternate space of a space that has one
    // (separations and DeviceN), or null.
    virtual GOColorSpec* GetAlternateColor(const GOColorValue& value);
    // The object factory's space for another colour-space object (so that
    // a recorded replacement of a space resolves to a space).
    GOResource* CreateFromObject(const GAObject& object) const override;

protected:
    GOColorSpaceResource(const GOColorSpaceResource& other) = default;
    GOColorSpaceResource(const GOColorSpaceResource& other, const GAObject& object) : GOResource(other, object) {}
};
