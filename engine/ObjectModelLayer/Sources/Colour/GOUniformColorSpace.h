#pragma once
// Base of the colour spaces whose colours are component values. Such a space
// is its own base and final space unless its family says otherwise; a colour
// resolves to its final space by stepping down one base at a time.
#include "GAArray.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"

class GOCloneStrategy;

class GOUniformColorSpace : public GOColorSpaceResource {
public:
    using GOColorSpaceResource::GOColorSpaceResource;

    static constexpr int32_t kKind = 58;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();
    // How many steps a colour may take on its way to its final space: a
    // space that names itself as its base, directly or through others, ends
    // there with no colour instead of walking for ever.
    static constexpr int32_t kMaxResolveSteps = 32;

    const GOTypeSet& GetTypeSet() const override;
    bool IsUniform() override { return true; }
    GOColorSpaceResource* GetBaseSpace() override { return this; }
    GOColorSpaceResource* GetFinalSpace() override { return this; }

    // One step down (new, owned by the caller): by default this space with a
    // copy of the value.
    virtual GOColorSpec* ToBaseColor(const GOColorValue& value);
    // The colour in the final space (new, owned by the caller) or null: steps
    // down from this space and a copy of the value until a step leaves the
    // colour as it was.
    virtual GOColorSpec* ToFinalColor(const GOColorValue& value);
    // The families answer these two; the base has no components, so that a
    // family's class can be made before its own answers exist.
    virtual int32_t GetComponentCount() { return 0; }
    // Replaces the contents of `out` by one range per component and answers
    // their count.
    virtual int32_t GetRanges(GTable<GORange>& out) {
        out.RemoveAll();
        return 0;
    }

    // Enters a clone made for another object in the factory's cache, so that
    // asking for its object finds it; answers the clone.
    template <class Space>
    static Space* Registered(Space* clone) {
        RegisterClone(clone);
        return clone;
    }

protected:
    GOUniformColorSpace(const GOUniformColorSpace& other) = default;
    // The clone: a copy over the PDF object cloned into the strategy's target.
    GOUniformColorSpace(const GOUniformColorSpace& other, GOCloneStrategy& strategy);

    // The space's array (GAExWrongObjectType when the object is none).
    GAArray GetArray() const;
    // The text of the array's first element; 1112000 when it is no name.
    void ReadFamilyName(GBuffer& out) const;
    // Whether `other` is of `type` and its array has the same content; a
    // failure of the object layer counts as different.
    bool IsEquivalentArray(GOColorSpaceResource* other, int32_t type) const;
    // Converts `value` (owned) for a space of `count` components whose own
    // values are of `kind`: a value of that kind is answered, an n-component
    // value of `count` components becomes make(components), the rest null.
    template <class Make>
    static GOColorValue* ConvertComponents(GOColorValue* value, int32_t kind, int32_t count, Make make);

private:
    static void RegisterClone(GOColorSpaceResource* clone);
};

template <class Make>
GOColorValue* GOUniformColorSpace::ConvertComponents(GOColorValue* value, int32_t kind, int32_t count, Make make) {
    if (!value) return nullptr;
    if (value->GetKind() == kind) return value;
    GOColorValue* result = nullptr;
    if (value->GetKind() == GOColorValue::kColorN && value->GetComponentCount() == count) {
        GTable<double> components;
        value->AppendComponents(components);
        try {
            result = make(components);
        } catch (...) {
            delete value;
            throw;
        }
    }
    delete value;
    return result;
}

// The PDF object of `object` as the strategy clones it into its target: the
// object itself when the strategy names no target.
GAObject GOCloneColorSpaceObject(const GAObject& object, GOCloneStrategy& strategy);
