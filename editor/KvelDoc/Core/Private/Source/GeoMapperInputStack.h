#pragma once
// Editable content as the input of a planar map: a document, page, content,
// group or single object is walked, every painted fill and stroke outline
// becomes an element, every group that ends up holding elements a group
// node clipped by its clipping paths, and masks of transparency soft-mask
// nodes whose own content is walked the same way. Masks and pictures with
// alpha may also be traced into outlines that clip the elements.
//
// The client decides what the attributes are, through four hooks; the
// attributes it hands out must live as long as the stack.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>

#include "TAttribute.h"
#include "TInputStack.h"
#include "Transparency.h"
#include "Visitor.h"
#include "Vectorizers.h"

namespace KvelObj {
class Compound;
}
namespace KvelPaint {
class Paint;
class PicturePaint;
}

namespace KvelDoc {

class ContentObject;
class Document;
class Group;
class Fillable;
class Strokable;
class Visitable;

class GeoMapperInputStack : boost::noncopyable {
public:
    using TransparencyPointer = std::shared_ptr<const KvelBlend::Transparency>;
    using Filter = boost::function<bool(ContentObject&)>;
    class Populator;

    explicit GeoMapperInputStack(Document* document);
    // The adopted objects first, then the engine input.
    virtual ~GeoMapperInputStack();

    // The attribute of an element made from the geometry object's compound;
    // the owner is the object the element stands for; the index counts the
    // elements of the input.
    virtual const GeoMapper::TElementAttribute* MakeElementAttribute(ContentObject* geometry, ContentObject* owner,
                                                                     TransparencyPointer transparency, bool isStroke,
                                                                     int64_t index) = 0;
    // A group made for a filled-and-stroked pair or a pattern; none by default.
    virtual const GeoMapper::TGroupAttribute* MakeTransparencyGroupAttribute(TransparencyPointer transparency);
    // A document group's node; none by default.
    virtual const GeoMapper::TGroupAttribute* MakeGroupAttribute(Group* group);
    // The mask of what the transparency masks; none by default, and then no
    // mask node is made.
    virtual const GeoMapper::TSoftMaskAttribute* MakeSoftMaskAttribute(TransparencyPointer transparency);

    // Walks the content (a document, page, content, group or object) into
    // the input; element indices go on from the elements already there.
    // An empty filter raises boost::bad_function_call at the first object.
    void Populate(Visitable& content, const Filter& filter, bool maskOutlines, bool opaqueRegions);

    GeoMapper::Input::TStack& GetStack();
    Document* GetDocument() const;
    // Takes the object over for as long as the input refers to it; none is
    // refused with boost::bad_pointer ("Null pointer in 'push_back()'").
    void Adopt(ContentObject* object);
    size_t GetAdoptedCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

// Every element opaque, under one attribute; no group or mask attributes.
class GeoMapperOpaqueInputStack : public GeoMapperInputStack {
public:
    explicit GeoMapperOpaqueInputStack(Document* document);
    ~GeoMapperOpaqueInputStack() override;
    const GeoMapper::TElementAttribute* MakeElementAttribute(ContentObject* geometry, ContentObject* owner,
                                                             TransparencyPointer transparency, bool isStroke,
                                                             int64_t index) override;

private:
    std::unique_ptr<GeoMapper::TOpaqueElementAttribute> fAttribute;
};

// Elements of every input object (through groups and mask contents).
int64_t CountInputElements(const GeoMapper::Input::TStack& stack);

// The walk of one Populate call, or of one mask's content, stencil or
// pattern's tiles inside it.
class GeoMapperInputStack::Populator : public VisitorBase, boost::noncopyable {
public:
    // The masks and patterns being walked, shared by a walk and the walks
    // nested in it: one met again inside itself would be walked without end.
    using Walking = std::set<const void*>;
    // Groups nested deeper than this end the walk with std::length_error.
    static constexpr size_t kMaxGroupDepth = 2000;

    Populator(GeoMapper::Input::TGroup* root, GeoMapperInputStack& stack, ContentObject* ownerOverride,
              const Filter& filter, int64_t firstIndex, bool maskOutlines, bool opaqueRegions,
              Walking* walking = nullptr);
    ~Populator() override;

    bool VisitGroup(Group& group) override;
    void LeaveGroup(Group& group) override;
    bool VisitStrokable(Strokable& object) override;
    bool VisitFillable(Fillable& object) override;

    int64_t GetCounter() const { return fCounter; }

private:
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;
    struct Split {
        bool fullyMasked = false;
        ContentObject* coverage = nullptr;
        ContentObject* opaque = nullptr;
    };

    GeoMapper::Input::TGroup* GetGroupNode(size_t i);
    GeoMapper::Input::TGroup* TopNode() { return GetGroupNode(fGroups.size() - 1); }
    bool TopIsKnockout();
    void CheckFilter() const;
    void PushPaintedCompound(ContentObject& object, const KvelObj::Compound& compound, bool isStroke, int32_t code,
                             const PaintPointer& paint, const TransparencyPointer& transparency);
    void PushElement(ContentObject& geometry, ContentObject& ownerCandidate, const KvelObj::Compound& compound,
                     bool isStroke, int32_t code, const PaintPointer& paint, const TransparencyPointer& transparency,
                     const KvelObj::Compound* extraClip, int32_t extraCode);
    void PushPatternCompound(ContentObject& object, const KvelObj::Compound& compound, int32_t code,
                             const PaintPointer& paint, const TransparencyPointer& transparency);
    void PushPictureCompound(ContentObject& object, const KvelObj::Compound& compound, bool isStroke, int32_t code,
                             const PaintPointer& paint, const TransparencyPointer& transparency);
    void AttachMask(ContentObject& ownerCandidate, GeoMapper::Input::TGraphicsObject& engineObject,
                    const TransparencyPointer& transparency);
    Split SplitByMask(const TransparencyPointer& transparency, bool opaqueRegions);
    // The traced compound as a path over the picture, adopted; none for
    // none or an empty compound.
    ContentObject* AdoptTraced(const KvelPaint::PicturePaint& picture, std::unique_ptr<KvelObj::Compound> compound);
    void ClipWithPath(GeoMapper::Input::TGraphicsObject& target, ContentObject& path);
    void ClipWithCompound(GeoMapper::Input::TGraphicsObject& target, const KvelObj::Compound& compound, int32_t code);
    void ClipToPaintExtent(GeoMapper::Input::TElement& element, const PaintPointer& paint);
    int64_t WalkNested(Visitable& content, GeoMapper::Input::TGroup* root, ContentObject& ownerCandidate,
                       const void* key);

    GeoMapperInputStack& fStack;
    ContentObject* fOwnerOverride;
    Filter fFilter;
    std::vector<std::pair<Group*, GeoMapper::Input::TGroup*>> fGroups;
    int64_t fCounter;
    bool fMaskOutlines;
    bool fOpaqueRegions;
    TransparencyPointer fDefaultTransparency;
    Walking fOwnWalking;
    Walking* fWalking;
};

// Sample tests of mask pictures: some of the content shows (non-zero), all
// of it shows (opaque); the argument 1 reads the sample reversed.
template <int Reversed>
struct NonZeroDiscriminator {
    bool operator()(uint8_t v) const { return (Reversed ? 255 - v : v) != 0; }
};
template <int Reversed>
struct OpaqueDiscriminator {
    bool operator()(uint8_t v) const { return (Reversed ? 255 - v : v) == 255; }
};

// The one picture whose samples can stand for the mask: a stencil's
// picture, or the single filled, unstroked picture of a soft mask's
// content in which nothing else is transparent; none otherwise.
std::shared_ptr<const KvelPaint::PicturePaint> GetMaskPicturePaint(const std::shared_ptr<const KvelBlend::Transparency>& transparency);
// The picture's own mask channel, or the channel it maps to the process
// black separation when that is the only one; channel -1 otherwise.
ChannelTest ChooseMaskChannel(const KvelPaint::PicturePaint& picture);
// The stencil's unit square over the page, filled with its picture.
ContentObject* MakeStencilPath(const KvelBlend::StencilMask& stencil);

}  // namespace KvelDoc
