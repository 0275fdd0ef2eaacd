#pragma once
// The colour space [/Pattern base] of uncoloured tiling patterns: its colour
// questions go to the base space, made on first request and kept.
#include "GOUniformColorSpace.h"
#include "GSharedObject.h"

class GOTilingBaseSpace : public GOUniformColorSpace {
public:
    static constexpr int32_t kKind = 60;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOTilingBaseSpace(const GAObject& object);
    ~GOTilingBaseSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // The space, then its base (once per walk).
    void Accept(GOVisitor& visitor) override;

    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    bool IsEqual(GOColorSpaceResource* other) override { return IsEquivalentArray(other, kPatternWithBase); }
    int32_t GetColorSpaceType() override { return kPatternWithBase; }
    void GetFamilyName(GBuffer& out) override { out = GBuffer("TilingBaseSpace"); }
    // Element 1 as the factory makes it (null when it makes none).
    GOColorSpaceResource* GetBaseSpace() override;
    int32_t GetComponentCount() override;
    int32_t GetRanges(GTable<GORange>& out) override;

protected:
    GOTilingBaseSpace(const GOTilingBaseSpace& other, GOCloneStrategy& strategy)
        : GOUniformColorSpace(other, strategy) {}

private:
    // The base when it is another uniform space that can be asked now: a
    // base that leads back here, directly or through others, is none.
    GOUniformColorSpace* UsableBase();

    GSharedObject<GOColorSpaceResource> fBase;
};
