#pragma once
// One colour: a colour space and a value in it. Whenever a value is stored
// with a space, the space converts it into its own kind first (ConvertValue),
// so the value is of the space's kind or null.
#include "GAllocator.h"
#include "GSharedObject.h"

class GBuffer;
class GString;
class GOCloneStrategy;
class GOColorSpaceResource;
class GOColorValue;

class GOColorSpec : public GFastAllocatable {
public:
    // A space (null allowed) and no value.
    explicit GOColorSpec(GOColorSpaceResource* space = nullptr);
    // Takes `value` (owned, null allowed), converted by the space.
    GOColorSpec(GOColorSpaceResource* space, GOColorValue* value);
    // Shares the space, clones the value.
    GOColorSpec(const GOColorSpec& other);
    // The space as the strategy copies resources, the value cloned and
    // converted by that space.
    GOColorSpec(const GOColorSpec& other, GOCloneStrategy& strategy);
    ~GOColorSpec();
    GOColorSpec& operator=(const GOColorSpec& other);

    // Takes `value` (owned), converted by the current space; without a space
    // the value is dropped. The value held already changes nothing.
    void SetValue(GOColorValue* value);
    // Takes the new space and converts the held value into it.
    void SetColorSpace(GOColorSpaceResource* space);
    // Both at once; `value` is owned.
    void Set(GOColorSpaceResource* space, GOColorValue* value);
    bool HasColorSpace() const { return fSpace.Get() != nullptr; }
    GOColorSpaceResource* GetColorSpace() const { return fSpace.Get(); }
    const GOColorValue* GetValue() const { return fValue; }

    // Same space (the same object or equal by the space) and equal values,
    // or both values null.
    bool operator==(const GOColorSpec& other) const;
    bool operator!=(const GOColorSpec& other) const { return !(*this == other); }

    // One step down (new, or null): none without a space or for a coloured
    // tiling pattern; without a value the base space alone.
    GOColorSpec* Next() const;
    // The colour in its final space (new, or null).
    GOColorSpec* Resolve() const;
    // The colour that paints (new, owned by the caller): a pattern colour
    // becomes one of its underlying space, an Indexed colour its table entry.
    GOColorSpec* ResolveBaseColor() const;
    // The colour one step down (new, or null).
    GOColorSpec* GetBaseColor() const;
    // The colour in an alternate space (new, or null).
    GOColorSpec* GetAlternateColor() const;

private:
    GOColorValue* fValue;
    GSharedObject<GOColorSpaceResource> fSpace;
};

// The kind of a colour space as reports and panes name it: the separation's
// colorant kind (with its name when `withName` is set), the mix of a DeviceN
// space's colorants, or the family.
void DescribeColorSpace(GOColorSpaceResource* space, GString& out, bool withName);
// What the DeviceN (or NChannel) space's colorants are: all, process, spot,
// both, or none that prints.
void DescribeDeviceN(GOColorSpaceResource* space, GString& out);
// With a DeviceCMYK alternate: the inks of every colorant at full tint
// through the tint transform, and true; otherwise false.
bool GetCMYKAtFullTint(GOColorSpaceResource* space, double& cyan, double& magenta, double& yellow, double& black);
