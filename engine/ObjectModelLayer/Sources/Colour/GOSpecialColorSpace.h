#pragma once
// Base of the Separation and DeviceN spaces: colorants named in the array,
// whose tints the tint transform (element 3) maps into the alternate space
// (element 2). Both are made on first request and kept until replaced.
#include "GBuffer.h"
#include "GDict.h"
#include "GOUniformColorSpace.h"
#include "GSharedObject.h"

#include "GOFunction.h"

class GOSpecialColorSpace : public GOUniformColorSpace {
public:
    static constexpr int32_t kKind = 70;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOSpecialColorSpace(const GAObject& object);
    ~GOSpecialColorSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    // The alternate space, not followed further.
    GOColorSpaceResource* GetFinalSpace() override { return GetAlternateSpace(); }
    // The tints through the tint transform into the alternate space.
    GOColorSpec* GetAlternateColor(const GOColorValue& value) override;
    // The tints through the tint transform, resolved in the alternate space;
    // null for a value that is not of the space's own kind and count.
    GOColorSpec* ToFinalColor(const GOColorValue& value) override;

    // Replaces the contents of `out` by the colorant names.
    virtual void GetColorantNames(GTable<GBuffer>& out) = 0;
    virtual void SetColorantNames(const GTable<GBuffer>& names) = 0;
    // Renames colorants (old name to new name); whether any name changed.
    virtual bool RenameColorants(const GDict<GBuffer, GBuffer>& names) = 0;
    // The alternate space (1112024 when it cannot be made; null when the
    // factory knows no space for the element).
    virtual GOColorSpaceResource* GetAlternateSpace();
    virtual void SetAlternateSpace(GOColorSpaceResource* space);
    // The tint transform (1112013 when it cannot be read; null when the
    // element is no function).
    virtual GOFunction* GetTintTransform();
    virtual void SetTintTransform(GOFunction* function);
    // The Separation space that describes the colorant, or null.
    virtual GOColorSpaceResource* FindColorant(const GBuffer& name) = 0;

protected:
    // The clone starts with empty caches.
    GOSpecialColorSpace(const GOSpecialColorSpace& other, GOCloneStrategy& strategy);

    // Whether `value` has the components the tint transform takes.
    virtual bool IsTintValue(const GOColorValue& value) = 0;
    // The outputs of the tint transform for the value's components in the
    // alternate space, as the alternate takes them (new), or null.
    GOColorSpec* ToAlternateColor(const GOColorValue& value);

private:
    GSharedObject<GOColorSpaceResource> fAlternate;
    GSharedObject<GOFunction> fTintTransform;
};

// `value` brought into [0, 1]; NaN gives 0.
inline double GOClampTint(double value) { return !(value >= 0) ? 0 : (value > 1 ? 1 : value); }
