#pragma once
// An uncoloured tiling pattern paired with the space its colour is given in:
// ["UncoloredPattern" pattern base], made by the resource manager when an
// uncoloured pattern is selected in a [/Pattern base] space. Its values are
// values of the base space.
#include "GOPatternResource.h"
#include "GSharedObject.h"

class GOTilingColorSpace;

class GOUncoloredTilingColorSpace : public GOPatternResource {
public:
    static constexpr int32_t kKind = 76;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    explicit GOUncoloredTilingColorSpace(const GAObject& object);
    ~GOUncoloredTilingColorSpace() override;

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    // Values are the base space's.
    void ClampValue(GOColorValue& value) override;
    GOColorValue* ConvertValue(GOColorValue* value) override;
    GOColorValue* CreateDefaultValue() override;
    bool IsEqual(GOColorSpaceResource* other) override;
    int32_t GetColorSpaceType() override { return kUncoloredTilingPattern; }
    bool IsUniform() override { return false; }
    // The underlying space (element 2), made on first request and kept.
    GOColorSpaceResource* GetBaseSpace() override;
    // The underlying space's final space.
    GOColorSpaceResource* GetFinalSpace() override;

    // The tiling pattern (element 1), or null.
    virtual GOTilingColorSpace* GetPattern();

protected:
    GOUncoloredTilingColorSpace(const GOUncoloredTilingColorSpace& other, const GAObject& object)
        : GOPatternResource(other, object) {}

private:
    GOColorSpaceResource* UsableBase();

    GSharedObject<GOColorSpaceResource> fBase;
    GSharedObject<GOColorSpaceResource> fPattern;
};
