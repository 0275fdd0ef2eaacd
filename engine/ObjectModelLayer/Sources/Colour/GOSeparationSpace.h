#pragma once
// A Separation colour space: [/Separation name alternate tintTransform].
// One colorant, one tint; the names "All" and "None" get no treatment of
// their own here.
#include "GOSpecialColorSpace.h"

class GOSeparationSpace : public GOSpecialColorSpace {
public:
    using GOSpecialColorSpace::GOSpecialColorSpace;

    static constexpr int32_t kKind = 72;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // The tint into [0, 1].
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    // Tint 1: the full colorant.
    GOColorValue* CreateDefaultValue() override;
    bool IsEqual(GOColorSpaceResource* other) override { return IsEquivalentArray(other, kSeparation); }
    int32_t GetColorSpaceType() override { return kSeparation; }
    void GetFamilyName(GBuffer& out) override { ReadFamilyName(out); }
    int32_t GetComponentCount() override { return 1; }
    int32_t GetRanges(GTable<GORange>& out) override;

    void GetColorantNames(GTable<GBuffer>& out) override;
    // Exactly one name (1112012 for any other count).
    void SetColorantNames(const GTable<GBuffer>& names) override;
    bool RenameColorants(const GDict<GBuffer, GBuffer>& names) override;
    // The space itself when its colorant is `name` (byte for byte).
    GOColorSpaceResource* FindColorant(const GBuffer& name) override;

    // The colorant name (element 1) with its escapes resolved; 1112011.
    virtual void GetColorantName(GBuffer& out);
    // 1112012 when it cannot be stored.
    virtual void SetColorantName(const GBuffer& name);

protected:
    GOSeparationSpace(const GOSeparationSpace& other, GOCloneStrategy& strategy)
        : GOSpecialColorSpace(other, strategy) {}

    bool IsTintValue(const GOColorValue& value) override { return value.GetComponentCount() == 1; }
};
