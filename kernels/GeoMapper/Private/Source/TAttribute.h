#pragma once
// The attributes a caller hangs on the objects of an input stack. The map
// knows nothing of paints: it asks each attribute a few questions whose
// answers are classes (0 leaves what lies below unchanged, 1 lets it show
// partly, 2 covers it) or flags, and combines them per region. All share
// TAttributeBase as a virtual base, so one object may serve through several
// interfaces.
//
// Every attribute carries a creation serial. Fills are ordered by their
// attributes, and ordering by the serial rather than by address makes the
// same input give the same fills in the same order in every run.
#include <cstdint>

namespace GeoMapper {

class TAttributeBase {
public:
    TAttributeBase();
    // A copy is another attribute: it takes a serial of its own.
    TAttributeBase(const TAttributeBase&);
    TAttributeBase& operator=(const TAttributeBase&) { return *this; }
    virtual ~TAttributeBase();

    // 1 element, 2 group, 3 soft mask.
    virtual int32_t GetType() const = 0;
    bool IsElement() const { return GetType() == 1; }
    bool IsGroup() const { return GetType() == 2; }
    bool IsSoftMask() const { return GetType() == 3; }

    uint64_t GetSerial() const { return fSerial; }

private:
    uint64_t fSerial;
};

// -1, 0, +1 by creation serial; a null attribute comes before every other.
int32_t CompareAttributeIdentity(const TAttributeBase* a, const TAttributeBase* b);

class TElementAttribute : public virtual TAttributeBase {
public:
    int32_t GetType() const override { return 1; }
    // How the element paints over what lies below, as a class each.
    virtual int32_t GetOpacity() const = 0;
    virtual int32_t GetAlphaOpacity() const = 0;
    virtual int32_t GetMaskOpacity() const = 0;
    // Whether two elements with these attributes, one right below the
    // other in the same place, may be told as one.
    virtual bool IsEqual(const TElementAttribute* other) const;
};

class TSimpleElementAttribute : public TElementAttribute {
public:
    explicit TSimpleElementAttribute(bool isOpaque) : opaque(isOpaque) {}
    int32_t GetOpacity() const override { return opaque ? 2 : 1; }
    int32_t GetAlphaOpacity() const override { return 2; }
    int32_t GetMaskOpacity() const override { return 2; }
    bool IsEqual(const TElementAttribute* other) const override;

    bool opaque;
};

class TOpaqueElementAttribute : public TSimpleElementAttribute {
public:
    TOpaqueElementAttribute() : TSimpleElementAttribute(true) {}
};

class TTransparentElementAttribute : public TSimpleElementAttribute {
public:
    TTransparentElementAttribute() : TSimpleElementAttribute(false) {}
};

class TGroupAttribute : public virtual TAttributeBase {
public:
    int32_t GetType() const override { return 2; }
    // Whether the group adds nothing of its own: its content paints as if
    // it lay in the enclosing group.
    virtual bool IsPassThrough() const = 0;
    virtual bool IsIsolated() const = 0;
    virtual bool IsKnockout() const = 0;
    // Classes, in the order the group's flags take them from the top.
    virtual int32_t GetBlendClass() const = 0;
    virtual int32_t GetOpacityClass() const = 0;
    virtual int32_t GetShapeClass() const = 0;
    // True only for this very attribute.
    virtual bool IsSameGroup(const TGroupAttribute* other) const;
    virtual bool IsOtherGroup(const TGroupAttribute* other) const;
};

class TSoftMaskAttribute : public virtual TAttributeBase {
public:
    int32_t GetType() const override { return 3; }
    // The classes the mask gives its object where its content does not
    // reach, and whether it acts on the shape and on the opacity.
    virtual int32_t GetShapeClass() const = 0;
    virtual int32_t GetOpacityClass() const = 0;
    virtual bool IsShapeMask() const = 0;
    virtual bool IsOpacityMask() const = 0;
    // True only for this very attribute unless a subclass says otherwise.
    virtual bool IsSame(const TSoftMaskAttribute* other) const;
    virtual bool IsDifferent(const TSoftMaskAttribute* other) const;
};

}  // namespace GeoMapper
