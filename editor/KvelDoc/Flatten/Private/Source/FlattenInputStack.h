#pragma once
// The attributes the transparency flattener hangs on the planar map's
// input: each element, group and soft mask answers the map's questions with
// small classes (0 leaves what lies below unchanged, 1 lets it show partly,
// 2 covers it), which the map combines per region. The input stack makes
// and owns them while the content is walked into it; the trapping and bleed
// engines use it with attribute sharing on.
#include <cstdint>
#include <memory>
#include <optional>

#include <boost/ptr_container/ptr_vector.hpp>

#include "GeoMapperInputStack.h"
#include "Geometry.h"
#include "TAttribute.h"
#include "TFill.h"

namespace KvelDoc {

class Group;

namespace Flatten {

using TransparencyPointer = std::shared_ptr<const KvelBlend::Transparency>;

// One fill or stroke of a content object.
class ObjectAttribute : public GeoMapper::TElementAttribute {
public:
    // Paint kinds: the object's fill, its stroke; any other value no paint.
    enum : int32_t { kFill = 0, kStroke = 1 };

    ObjectAttribute(ContentObject* object, ContentObject* anchor, TransparencyPointer transparency, int32_t paintKind,
                    int64_t key);

    // How the element paints over what lies below: its overprint, opacity
    // and shape classes.
    int32_t GetOpacity() const override;
    int32_t GetAlphaOpacity() const override;
    int32_t GetMaskOpacity() const override;
    bool IsEqual(const GeoMapper::TElementAttribute* other) const override;

    // Asked only while one element uses the attribute: a shared one has no
    // single object, anchor or paint kind (std::logic_error).
    ContentObject* GetObject() const;
    ContentObject* GetAnchor() const;
    int32_t GetPaintKind() const;
    const TransparencyPointer& GetTransparency() const { return fTransparency; }
    int64_t GetKey() const { return fKey; }
    int32_t GetUseCount() const { return fUseCount; }
    const KvelObj::Rectangle& GetBounds() const { return fBounds; }

    // The paint the attribute stands for: its object's fill or stroke.
    std::shared_ptr<const KvelPaint::Paint> GetPaint() const;
    // One more element under this attribute.
    void Share(int64_t key, const KvelObj::Rectangle& bounds);

private:
    double Opacity() const;
    bool IsMaskedPicture() const;

    ContentObject* fObject;
    ContentObject* fAnchor;
    TransparencyPointer fTransparency;
    int32_t fPaintKind;
    int64_t fKey;
    int32_t fUseCount = 1;
    KvelObj::Rectangle fBounds;
};

class GroupAttribute : public GeoMapper::TGroupAttribute {
public:
    explicit GroupAttribute(TransparencyPointer transparency);
    // The group's own transparency.
    explicit GroupAttribute(Group& group);

    bool IsPassThrough() const override { return !fTransparency; }
    bool IsIsolated() const override;
    bool IsKnockout() const override;
    int32_t GetBlendClass() const override;
    int32_t GetOpacityClass() const override;
    int32_t GetShapeClass() const override;

    Group* GetGroup() const { return fGroup; }
    bool HasGroup() const { return fGroup != nullptr; }
    const TransparencyPointer& GetTransparency() const { return fTransparency; }

private:
    // The flag of the nearest enclosing object with a transparency.
    bool Inherited(bool (KvelBlend::Transparency::*flag)() const) const;

    Group* fGroup = nullptr;
    TransparencyPointer fTransparency;
};

class SoftMaskAttribute : public GeoMapper::TSoftMaskAttribute {
public:
    // A soft or stencil mask.
    explicit SoftMaskAttribute(TransparencyPointer transparency);

    int32_t GetShapeClass() const override;
    int32_t GetOpacityClass() const override;
    bool IsShapeMask() const override;
    bool IsOpacityMask() const override;
    // The same transparency, or one of the same kind and equal.
    bool IsSame(const GeoMapper::TSoftMaskAttribute* other) const override;
    bool IsDifferent(const GeoMapper::TSoftMaskAttribute* other) const override { return !IsSame(other); }

    const TransparencyPointer& GetTransparency() const { return fTransparency; }
    // Where the mask's content does not reach: 2 shows all, 0 nothing.
    int32_t MaskClass() const;

private:
    TransparencyPointer fTransparency;
};

// The same object, or the same kind and equal.
bool TransparenciesEqual(const TransparencyPointer& a, const TransparencyPointer& b);

class InputStack : public GeoMapperInputStack {
public:
    InputStack(Document* document, int32_t shareAttributes);
    ~InputStack() override;

    const GeoMapper::TElementAttribute* MakeElementAttribute(ContentObject* geometry, ContentObject* owner,
                                                             GeoMapperInputStack::TransparencyPointer transparency,
                                                             bool isStroke, int64_t index) override;
    const GeoMapper::TGroupAttribute* MakeTransparencyGroupAttribute(
        GeoMapperInputStack::TransparencyPointer transparency) override;
    const GeoMapper::TGroupAttribute* MakeGroupAttribute(Group* group) override;
    const GeoMapper::TSoftMaskAttribute* MakeSoftMaskAttribute(
        GeoMapperInputStack::TransparencyPointer transparency) override;

    const boost::ptr_vector<ObjectAttribute>& GetElementAttributes() const { return fElements; }
    const boost::ptr_vector<GroupAttribute>& GetGroupAttributes() const { return fGroups; }
    const boost::ptr_vector<SoftMaskAttribute>& GetSoftMaskAttributes() const { return fSoftMasks; }
    bool SharesAttributes() const { return fShareAttributes != 0; }

private:
    boost::ptr_vector<GroupAttribute> fGroups;
    boost::ptr_vector<ObjectAttribute> fElements;
    boost::ptr_vector<SoftMaskAttribute> fSoftMasks;
    int32_t fShareAttributes;
};

// The union of the bounds of the object attributes of a region's fill,
// through its groups (not its soft masks); none without one.
std::optional<KvelObj::Rectangle> FillBounds(const GeoMapper::TFill* fill);

}  // namespace Flatten
}  // namespace KvelDoc
