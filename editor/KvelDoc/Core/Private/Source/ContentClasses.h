#pragma once
// The classes of the document model that have visits of their own, in their
// base chain: contents and content objects are visitable and scriptable;
// pages and documents are visitable. Each class accepts a visitor through its
// own visits; its children are the concern of AcceptChildren.
//
// A content object is a node of the content's spatial database: its flag
// word, links and children live there; its own identity, its content and
// its coded properties live here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasicProperties.h"
#include "ColorList.h"
#include "Dictionary.h"
#include "ForwardIterator.h"
#include "KvelDB.h"
#include "Object.h"
#include "Scriptable.h"
#include "StatusReporting.h"
#include "Transparency.h"
#include "Visitor.h"

namespace KvelImg {
class OpiInfo;
}

namespace KvelDoc {

class CopyContext;
class PdfContent;
class PdfPage;

using ObjectIteratorImpl = KvelObj::ForwardIteratorImpl<ContentObject*>;
using ObjectIterator = KvelObj::ForwardIterator<ContentObject*>;

// Flag bits of content objects beyond the database's own.
enum : uint32_t { kClippingPath = 0x2000000 };

// Copy context flags.
enum : uint32_t { kCopyDeep = 0x1, kCopyForms = 0x2, kCopySkipChildren = 0x8 };

class ContentObject : public KvelDB::Sequence, public KvelObj::Object, public Visitable, public Scriptable {
public:
    ContentObject();
    // A new id; the named properties and the database attribute of the
    // source; its children cloned (content objects unless the context
    // skips them); the coded properties start empty.
    ContentObject(const ContentObject& source, CopyContext& context);
    ContentObject(const ContentObject&) = delete;
    ContentObject& operator=(const ContentObject&) = delete;
    ~ContentObject() override;

    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    void AcceptChildren(VisitorBase& visitor) override;

    // The caller owns the copy.
    virtual ContentObject* Clone(CopyContext& context) const;
    virtual void InvalidateCaches() {}
    // Null for objects without children; the caller owns the iterators.
    virtual ObjectIteratorImpl* CreateChildrenBegin();
    virtual ObjectIteratorImpl* CreateChildrenEnd();
    virtual void PrepareChildren() {}
    // A group's hook, told of a change below it on the path to the child.
    virtual void ChildChanged(ContentObject& child, uint32_t mask);

    uint64_t GetID() const { return fID; }
    Content* GetContent() const { return fContent; }
    KvelProp::BasicProperties<long>& GetProperties() { return fProperties; }
    // Null at the top level of a content (the content's root list).
    ContentObject* GetParent() const;
    ObjectIterator ChildrenBegin();
    ObjectIterator ChildrenEnd();

    // Registers the object and its subtree in a content, or unregisters
    // them; a move from one content straight to another does nothing.
    void SetContent(Content* content);
    // Next to a sibling in its parent list; false (nothing done) when the
    // sibling has no parent, is this object, or this object is linked.
    bool InsertAfter(ContentObject& sibling);
    bool InsertBefore(ContentObject& sibling);
    // Out of the parent and the content; the caller owns the object.
    ContentObject* Remove();
    void Delete();
    // The replacement takes this object's place and identity; false
    // (nothing done) when this object has no parent or the replacement is
    // linked.
    bool ReplaceWith(ContentObject& replacement);
    // The same without reports (undo).
    bool Exchange(ContentObject& other);
    // Drops the cached boxes of the kinds in the mask and tells every
    // ancestor, outermost first.
    void Changed(uint32_t mask);
    // Tells the ancestors below the content's root of a change of the
    // child, the outermost first, then this object itself.
    void NotifyAncestors(ContentObject& child, uint32_t mask);

    // The geometry of a plain content object is that of its children.
    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;

    // The id the next object gets (for tests of identities).
    static uint64_t NextID();

protected:
    ObjectIteratorImpl* MakeChildIterator(bool atEnd) const;

private:
    bool LinkNextTo(ContentObject& sibling, bool after);
    void Register(Content* content, bool notify);
    void Unregister(Content* content, bool notify);

    uint64_t fID;
    Content* fContent = nullptr;
    KvelProp::BasicProperties<long> fProperties;
};

// Selected, hidden and locked state, and the selected states saved by the
// selection operations (the newest 32).
class Selectable : public ContentObject {
public:
    enum : uint16_t { kHistorySize = 32 };

    Selectable();
    // The history and the selected, hidden and locked bits of the source.
    Selectable(const Selectable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Selectable(*this, context); }

    bool IsSelected() const { return (flags & KvelDB::kSelected) != 0; }
    bool IsHidden() const { return (flags & KvelDB::kHidden) != 0; }
    bool IsLocked() const { return (flags & KvelDB::kLocked) != 0; }
    // Whether the value changed.
    bool SetHidden(bool value);
    bool SetLocked(bool value);
    // The object or an ancestor below the content's root has the bit.
    bool IsHiddenInHierarchy() const;
    bool IsLockedInHierarchy() const;
    // Saves the current selected state, then selects or deselects.
    void PushSelection(bool value);
    // Back to the state saved last; not selected when none is saved.
    void PopSelection();
    // The state saved last or the current one. With nothing saved it raises
    // std::out_of_range and changes nothing.
    void PopSelectionOr();
    uint16_t GetSelectionDepth() const { return fDepth; }

private:
    bool HasInHierarchy(uint32_t bit) const;
    uint32_t fHistory = 0;
    uint16_t fDepth = 0;
};

// The object's own transformation (object space to parent space). A change
// marks the object and its transformable descendants out of date and hands
// the change, as a map of page space, to what follows the geometry.
class Transformable : public Selectable {
public:
    using Transformation = KvelObj::Transformation;
    // What follows a transformation besides the geometry.
    enum : uint32_t { kGeometryOnly = 1, kFillPaint = 2, kStrokePaint = 4, kMasks = 8, kEverything = 15 };

    Transformable() = default;
    // The same transformation; the copy's derived geometry is out of date.
    Transformable(const Transformable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Transformable(*this, context); }

    // Marks the derived geometry out of date and drops the cached boxes.
    virtual void GeometryChanged();
    // Moves the attachments selected by the flags by the page-space delta.
    virtual void ApplyTransformation(const Transformation& delta, uint32_t what);

    const Transformation& GetTransformation() const { return fTransformation; }
    // An equal value changes nothing. While the current page-space map is
    // singular there is no delta: the value is stored and the geometry
    // marked out of date, but nothing attached moves.
    void SetTransformation(const Transformation& m, uint32_t what);
    // The own transformation, then the ancestors', up to the content's root.
    Transformation GetAbsoluteTransformation() const;
    bool IsTransformedGeometryOutOfDate() const { return fOutOfDate; }
    void SetTransformedGeometryOutOfDate(bool value) { fOutOfDate = value; }

    // Takes the compound (none: only marks the geometry changed) and keeps
    // it as the last child, in object space. The reported forms also mark
    // the content's source modified.
    void AddSourceGeometry(KvelObj::Compound* compound);
    void AddSourceGeometryReported(KvelObj::Compound* compound);
    void ClearSourceGeometry();
    void ClearSourceGeometryReported();
    void ClearTransformedGeometry();
    // Rebuilds the page-space copies when out of date: each source compound
    // mapped by the absolute transformation, directly after its source.
    void UpdateTransformedGeometry();

    // Source and transformed geometry; other kinds are the children's.
    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;

private:
    void Propagate(const Transformation* delta, uint32_t what);
    void DeleteCompounds(int32_t kind);

    Transformation fTransformation;
    bool fOutOfDate = false;
};

class Clippable : public Transformable {
public:
    Clippable() = default;
    // Keeps the source's clipping-path state.
    Clippable(const Clippable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Clippable(*this, context); }

    virtual void BoundsChanged() { InvalidateBoundingBoxes(); }
    // After the clipping-path state changed.
    virtual void ClippingPathStateChanged() {}
    bool IsClippingPath() const { return (flags & kClippingPath) != 0; }
    // The current value changes nothing and reports nothing.
    void SetClippingPath(bool value);
    // The object or an ancestor below the content's root is a clipping path.
    bool IsInsideClippingPath() const;
    // BoundsChanged on the object and every clippable object below it.
    void InvalidateBoundsDeep();
    // A copy of the geometry clipped by the clip in force at the parent
    // group; the caller owns it.
    KvelObj::Compound* ClipGeometry(const KvelObj::Compound& geometry);
};

class Blendable : public Clippable {
public:
    Blendable() = default;
    // Shares the source's transparency, or clones it for a deep copy.
    Blendable(const Blendable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Blendable(*this, context); }

    bool HasTransparency() const { return fTransparency != nullptr; }
    std::shared_ptr<KvelBlend::Transparency> GetTransparency() const { return fTransparency; }
    // Stores the value; a change is one of kind or of the kind's values.
    void SetTransparency(const std::shared_ptr<KvelBlend::Transparency>& transparency);
    std::shared_ptr<KvelBlend::Transparency> TakeTransparency();
    // With the masks flag, a soft mask's artwork and a stencil mask's
    // placement follow the object.
    void ApplyTransformation(const Transformation& delta, uint32_t what) override;

private:
    std::shared_ptr<KvelBlend::Transparency> fTransparency;
};

// An object that can be filled: a fill paint, a fill rule and the fill area
// derived from them on demand: the transformed geometry made a region by the
// rule, clipped by the parent group's clip, carrying the paint.
class Fillable : public Blendable {
public:
    enum : int32_t { kEvenOdd = 0, kNonZero = 1 };
    // Compound bits: transformed fill geometry, and the fill area made of it.
    enum : uint32_t { kTransformedFill = 0x4400000, kFillArea = 0x4040000 };
    using PaintPointer = std::shared_ptr<const KvelPaint::Paint>;

    Fillable() = default;
    // The paint is the context's copy; the fill area is out of date.
    Fillable(const Fillable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Fillable(*this, context); }

    int32_t GetFillRule() const { return fFillRule; }
    // 1 nonzero winding, any other value even-odd. An unfilled object only
    // takes the value.
    void SetFillRule(int32_t rule);
    const PaintPointer& FillPaint() const { return fFillPaint; }
    // The same paint object changes nothing; an equal one replaces it.
    void SetFillPaint(const PaintPointer& paint);
    // A paint, and neither the object nor an ancestor is a clipping path.
    bool IsFilled() const;
    void ReattachFillPaint();
    void UpdateFillArea();
    bool IsFillAreaOutOfDate() const { return fFillAreaOutOfDate; }
    bool GetFillFlag() const { return fFlag; }
    void SetFillFlag(bool value) { fFlag = value; }

    void ClippingPathStateChanged() override;
    void GeometryChanged() override;
    // With the fill-paint flag a paint that is not flat follows the delta.
    void ApplyTransformation(const Transformation& delta, uint32_t what) override;
    void BoundsChanged() override;
    virtual void AreasChanged() { fFillAreaOutOfDate = true; }
    virtual void OutlinesChanged() { fFillAreaOutOfDate = true; }
    // After the paint of the transformed geometry was replaced.
    virtual void FillPaintChangedHook() {}

    // Kind 2 is the fill area; kind 16 the transformed geometry's box.
    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;

    // The scriptable boolean "FillPaintUnlink".
    static const KvelSys::Core::uni16string& FillPaintUnlinkKey();

protected:
    // A paint that is not flat rebuilt through its factory under the delta.
    static PaintPointer FollowDelta(const PaintPointer& paint, const Transformation& delta);

private:
    void SetPaintOnTransformedFill();
    void ReportFillChange(bool rule);

    bool fFlag = true;
    int32_t fFillRule = kEvenOdd;
    PaintPointer fFillPaint;
    bool fFillAreaOutOfDate = false;
};

// A fillable object with a stroke: a paint and the stroke parameters, and
// the stroke outline (the area the stroke covers, in page space) and stroke
// area (the outline clipped by the parent group's clip) derived from them on
// demand. The outline is rebuilt only when something it depends on changed
// or a finer precision is asked for.
class Strokable : public Fillable {
public:
    enum : int32_t { kJoinRound = 0, kJoinBevel = 1, kJoinMiter = 2 };
    enum : int32_t { kCapRound = 0, kCapSquare = 1, kCapButt = 2 };
    // Compound bits: stroke outline, and the stroke area made of it.
    enum : uint32_t { kStrokeOutline = 0x600000, kStrokeArea = 0x240000 };
    // Outlines that would be cut into more dashes are stroked solid.
    static constexpr size_t kMaxDashPieces = 1000000;

    Strokable() = default;
    // The paint is the context's copy; outline and area are out of date.
    Strokable(const Strokable& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Strokable(*this, context); }

    const PaintPointer& StrokePaint() const { return fStrokePaint; }
    // In units (1/1000 pt).
    int32_t GetLineWidth() const { return fLineWidth; }
    int32_t GetLineJoin() const { return fLineJoin; }
    int32_t GetLineCap() const { return fLineCap; }
    double GetMiterLimit() const { return fMiterLimit; }
    const std::vector<int32_t>& GetDashArray() const { return fDashArray; }
    int32_t GetDashPhase() const { return fDashPhase; }
    bool IsStrokeOutlineOutOfDate() const { return fOutlineOutOfDate; }
    bool IsStrokeAreaOutOfDate() const { return fAreaOutOfDate; }
    double GetOutlinePrecision() const { return fOutlinePrecision; }

    // A paint, and neither the object nor an ancestor is a clipping path.
    bool IsStroked() const;
    // An equal value changes nothing.
    void SetLineWidth(int32_t width);
    void SetLineJoin(int32_t join);
    void SetLineCap(int32_t cap);
    // Only a miter join reports a change of the limit.
    void SetMiterLimit(double limit);
    void SetDashArray(const std::vector<int32_t>& dashes);
    void SetDashPhase(int32_t phase);
    // The same paint object changes nothing.
    void SetStrokePaint(const PaintPointer& paint);
    void ReattachStrokePaint();
    // The precisions are in page space.
    void UpdateStrokeOutline(double precision);
    void UpdateStrokeArea(double precision);
    // The box grown by the stroke's reach on every side.
    KvelObj::Rectangle ExpandBoxByStroke(const KvelObj::Rectangle& box) const;

    void GeometryChanged() override;
    void ApplyTransformation(const Transformation& delta, uint32_t what) override;
    void BoundsChanged() override;
    void AreasChanged() override;
    void OutlinesChanged() override;
    // After a stroke parameter or the stroke paint changed.
    virtual void StrokeChangedHook() {}

    // Kind 2 adds the stroke area, kind 8 is the stroke outline, kind 16
    // grows by the stroke.
    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;

    // The scriptable boolean "StrokePaintUnlink".
    static const KvelSys::Core::uni16string& StrokePaintUnlinkKey();

    // A precision in page space as one in object space for the map: never
    // below 1, finite for singular maps.
    static double ObjectSpacePrecision(double precision, const Transformation& absolute);
    // The dash array made strokable: zero-length elements become 2-unit
    // dots; empty (solid) for arrays with a negative element or no length.
    static std::vector<int32_t> PrepareDashes(const std::vector<int32_t>& dashes);

private:
    void StrokeParameterChanged();
    void DeleteStrokeCompounds(uint32_t bits);
    void QueueVisualChange();

    int32_t fLineWidth = 0;
    int32_t fLineJoin = kJoinMiter;
    int32_t fLineCap = kCapSquare;
    double fMiterLimit = 4.0;
    std::vector<int32_t> fDashArray;
    int32_t fDashPhase = 0;
    bool fOutlineOutOfDate = false;
    bool fAreaOutOfDate = false;
    PaintPointer fStrokePaint;
    double fOutlinePrecision = 0;
};

// A strokable object drawn from outlines; its compounds of a kind are its
// own children with the kind's bits.
class Shape : public Strokable {
public:
    Shape() = default;
    Shape(const Shape& source, CopyContext& context) : Strokable(source, context) {}
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Shape(*this, context); }

    KvelObj::CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) override;
};

class Path : public Shape {
public:
    using OutlineIterator = KvelObj::Compound::iterator;

    Path() = default;
    Path(const Path& source, CopyContext& context) : Shape(source, context) {}
    // Each makes the given geometry the path's only source compound: a new
    // compound holding the outline (none: an empty compound), the compound
    // itself, or the source shape's attributes with the compound. The path
    // takes the outline or compound over.
    explicit Path(KvelObj::Outline* outline);
    explicit Path(KvelObj::Compound* compound);
    Path(const Shape& source, KvelObj::Compound* compound, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Path(*this, context); }

    // The outlines of the first source compound; begin equals end without one.
    OutlineIterator OutlinesBegin();
    OutlineIterator OutlinesEnd();
    // Appends to the first source compound (made when there is none).
    OutlineIterator AppendOutline(KvelObj::Outline* outline);
    // Unlinks the outline without deleting it: the caller owns it then.
    OutlineIterator EraseOutline(OutlineIterator at);

private:
    KvelObj::Compound* FirstSourceCompound();
    void ReplaceSourceGeometry(KvelObj::Compound* compound);
    void OutlinesChangedReported();
};

// A container of content objects, visited and walked in order. Its bounds
// and compounds are those of its children; its clip outline is cached until
// a clipping child or an ancestor's clip changes.
class Group : public Blendable {
public:
    // Only the make-group action makes user groups.
    explicit Group(bool userGroup = false) : fUserGroup(userGroup) {}
    // Shares the source's clip outline until either is made not valid.
    Group(const Group& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Group(*this, context); }
    ObjectIteratorImpl* CreateChildrenBegin() override { return MakeChildIterator(false); }
    ObjectIteratorImpl* CreateChildrenEnd() override { return MakeChildIterator(true); }
    // A clipping path below changes the clip of the whole subtree; any
    // geometry change below drops the cached boxes.
    void ChildChanged(ContentObject& child, uint32_t mask) override;
    // Drops the cached clip outline, then the boxes.
    void BoundsChanged() override;
    // Whether the release-group command takes the group apart.
    virtual bool IsReleasable() const { return true; }

    // Picked, selected and edited as one object; no change is reported.
    void SetAtomic(bool value) { fAtomic = value; }
    bool IsAtomic() const { return fAtomic; }
    bool IsUserGroup() const { return fUserGroup; }

    // The object becomes the last child, in the group's content.
    void AddObject(ContentObject* object);
    // Null when nothing clips the group's content: the intersection of its
    // clipping-path children's outlines and its parent group's clip. Inside
    // a clipping path: the union of the fillable descendants' outlines.
    virtual std::shared_ptr<KvelObj::Compound> GetClipOutline();
    bool IsClipOutlineValid() const { return fClipValid; }

    KvelObj::Rectangle ComputeBoundingBox(int32_t kind, double precision) override;
    // The children's compounds in child order, nested groups expanded.
    KvelObj::CompoundIteratorImpl* MakeCompoundsBegin(int32_t kinds, double precision) override;
    KvelObj::CompoundIteratorImpl* MakeCompoundsEnd(int32_t kinds, double precision) override;
    bool PrepareOutlines(int32_t kind, double precision) override;

private:
    KvelObj::CompoundIteratorImpl* MakeCompounds(int32_t kinds, double precision, bool atEnd);

    std::shared_ptr<KvelObj::Compound> fClipOutline;
    bool fClipValid = false;
    bool fAtomic = false;
    bool fUserGroup;
};

// A form XObject painted inside a content: a group of the form's objects,
// with the OPI information of the image it may stand in for.
class Form : public Group {
public:
    Form() = default;
    // A group copy; the OPI information stays with the source.
    Form(const Form& source, CopyContext& context) : Group(source, context) {}
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Form(*this, context); }
    // The OPI placement follows every transformation, whatever the flags.
    void ApplyTransformation(const Transformation& delta, uint32_t what) override;

    std::shared_ptr<KvelImg::OpiInfo> GetOpiInfo() const { return fOpiInfo; }
    // Reports nothing.
    void SetOpiInfo(const std::shared_ptr<KvelImg::OpiInfo>& info) { fOpiInfo = info; }
    // Whether the form was read as the one picture its OPI information
    // stands for (that picture then links to the OPI file); like the
    // information, it stays with the source of a copy.
    bool IsOpiPicture() const { return fOpiPicture != 0; }
    void SetOpiPicture(bool on) { fOpiPicture = on ? 1 : 0; }

private:
    std::shared_ptr<KvelImg::OpiInfo> fOpiInfo;
    uint8_t fOpiPicture = 0;
};

// A named top-level group of a content, which the layers palette shows,
// hides, locks and keeps from printing. Its name is its scriptable name;
// hidden and locked are the selectable flags. Never a user group.
class Layer : public Group {
public:
    explicit Layer(const KvelSys::Core::uni16string& name = {});
    // The group copy, printed flag and name.
    Layer(const Layer& source, CopyContext& context);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    ContentObject* Clone(CopyContext& context) const override { return new Layer(*this, context); }

    bool IsPrinted() const { return fPrinted; }
    // A change is reported as a layer change.
    void SetPrinted(bool value);

private:
    bool fPrinted = true;
};

// An object that carries a marked-content tag.
class Marked {
public:
    virtual ~Marked() = default;
    virtual const std::string& GetTag() const = 0;
};

// A marked-content sequence of a tag the document model does not know,
// kept as a group of its objects that remembers the tag and the property
// list as read, so that the sequence can be written back as it was.
class MarkedGroup : public Group, public Marked {
public:
    explicit MarkedGroup(const std::string& tag = {}) : fTag(tag) {}
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    // A plain group: the copy is no longer the sequence that was read.
    ContentObject* Clone(CopyContext& context) const override;

    const std::string& GetTag() const override { return fTag; }
    // The sequence's property list as read; empty for none.
    const Dictionary& GetProperties() const { return fProperties; }
    void SetProperties(const Dictionary& properties) { fProperties = properties; }

private:
    std::string fTag;
    Dictionary fProperties;
};

// What is selected in one content: the outermost selected objects in paint
// order, rebuilt from the selected flags after it was marked stale.
class Selection : public Visitable {
public:
    using Objects = std::vector<Selectable*>;

    explicit Selection(Content* content) : fContent(content) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // Everything selected: the content's own walk; else the listed objects.
    void Accept(VisitorBase& visitor) override;
    void Update();
    void MarkStale() { fStale = true; }
    bool IsStale() const { return fStale; }
    // The kind-16 boxes of the listed objects at precision 1.
    KvelObj::Rectangle GetBoundingBox();
    Objects::const_iterator Begin();
    Objects::const_iterator End();
    // 0 nothing, 1 some objects, 2 every top-level object selected.
    int32_t GetExtent();

private:
    Content* fContent;
    bool fStale = true;
    Objects fObjects;
    int32_t fExtent = 0;
};

// The editable content of a page or form: the objects under one root list,
// read from the PDF engine on first use.
class Content : public Visitable, public Scriptable {
public:
    explicit Content(Document* document = nullptr);
    // Into the context's target document: the source's separations and
    // settings, and clones of its objects.
    Content(Content& source, CopyContext& context);
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;
    ~Content() override;

    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    // Reads the content first; visits hidden-from-iterators objects too.
    void AcceptChildren(VisitorBase& visitor) override;
    // Null here: a plain content has no copy of its own kind.
    virtual Content* Clone(CopyContext& context);
    virtual bool IsSameAs(const Content& other) const { return this == &other; }
    virtual std::shared_ptr<PdfContent> GetSource();

    uint64_t GetID() const { return fID; }
    Document* GetDocument() const { return fDocument; }
    // Reads the content from the engine once.
    void EnsureParsed(KvelSys::StatusReporting* statusReporter = nullptr);
    bool IsParsed();
    KvelColor::SeparationSet& GetColorList();
    ObjectIterator ContentBegin();
    ObjectIterator ContentEnd();
    void AddObject(ContentObject* object);
    // The current layer when there is one (which is answered), else the top.
    Group* AddObjectToCurrentLayer(ContentObject* object);
    Group* GetCurrentLayer() const { return fCurrentLayer; }
    void SetCurrentLayer(Group* layer) { fCurrentLayer = layer; }
    KvelObj::Rectangle GetBoundingBox(int32_t kinds, double precision);
    // Whether the separations differed (and were merged into the target).
    bool CopyObjectsInto(Content& target, CopyContext& context);
    int32_t GetSetting() const { return fSetting; }
    void SetSetting(int32_t setting) { fSetting = setting; }
    KvelProp::BasicProperties<long>& GetProperties() { return fProperties; }
    KvelDB::Layer* GetRootList() const { return fRoot; }
    Selection& GetSelection() { return *fSelection; }

    void RegisterObject(ContentObject* object) { fObjects[object->GetID()] = object; }
    void UnregisterObject(ContentObject* object);
    ContentObject* FindObject(uint64_t id) const;
    size_t GetObjectCount() const { return fObjects.size(); }
    bool IsBeingParsed();

    static uint64_t NextID();

    // A new empty content of this class for the context's target; null for
    // contents that are not copied (pages).
    virtual Content* MakeShell(CopyContext& context);
    // Appends clones of the source's objects and takes its separations,
    // flags, setting and (the clone of) its current layer.
    void CopyFrom(Content& source, CopyContext& context);

protected:
    // The content's binding, for kinds of content bound otherwise than pages.
    void SetSource(const std::shared_ptr<PdfContent>& source) { fSource = source; }

private:
    uint64_t fID;
    Document* fDocument;
    KvelColor::SeparationSet fSeparations;
    bool fFlag1 = false;
    bool fFlag2 = false;
    KvelDB::SpatialTree* fTree;
    KvelDB::Layer* fRoot;
    int32_t fSetting = 2;
    Group* fCurrentLayer = nullptr;
    std::unique_ptr<Selection> fSelection;
    KvelProp::BasicProperties<long> fProperties;
    std::map<uint64_t, ContentObject*> fObjects;
    std::shared_ptr<PdfContent> fSource;
};

// A content of its own that is not a page's: a form XObject edited on its
// own, a pattern's cell, a soft mask's content, a scratch content. A
// pattern's content has a pattern binding of its own, never shared with a
// copy.
class FormContent : public Content {
public:
    explicit FormContent(Document* document = nullptr, bool isPattern = false);
    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }
    Content* Clone(CopyContext& context) override;
    Content* MakeShell(CopyContext& context) override;
    // The same content, or a content read from the same form XObject of
    // the file (both bound, neither a pattern's).
    bool IsSameAs(const Content& other) const override;
    bool IsPattern() const { return fIsPattern; }

private:
    bool fIsPattern;
};

}  // namespace KvelDoc

#include "Text.h"

#include "Page.h"

#include "Document.h"
