#pragma once
// Turns the document's content objects into the object infos a conversion
// renders: painted fills and strokes, groups that need a group of their own,
// pattern fills and the clip chain every info refers to. Hidden objects and
// objects outside the collected rectangle are skipped; plain groups are
// flattened into their parent's list and side-by-side flat fills of one
// paint become one info.
#include <cstdint>
#include <memory>
#include <vector>

#include "ContentClasses.h"
#include "ObjectInfos.h"
#include "ScanConverterImpl.h"
#include "Visitor.h"

namespace KvelSc {

// The transparency that stands in for an object without one: plain,
// Normal, both opacities 1, no flags. Made on first use.
const std::shared_ptr<KvelBlend::Transparency>& DefaultTransparency();

// Groups nested deeper than this below the collected root are collected
// into their parent's list: each group info renders through a converter of
// its own, and deep nesting would otherwise exhaust the stack.
constexpr int32_t kMaxGroupDepth = 64;

// The property that marks an object as a trap.
const KvelSys::Core::uni16string& TrapPropertyKey();
// Read without adding the property to the object.
bool IsTrapObject(const KvelDoc::ContentObject& object);

// A rectangle in the document's integer coordinates (y upward), wide enough
// for any sum of two coordinates.
struct DocumentRectangle {
    int64_t x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Touching edges do not overlap.
    bool Overlaps(const DocumentRectangle& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    DocumentRectangle Intersect(const DocumentRectangle& o) const;
    DocumentRectangle Unite(const DocumentRectangle& o) const;
};
DocumentRectangle ToDocumentRectangle(const KvelObj::Rectangle& r);

class ObjectCollectorImpl : public ResourceManager {
public:
    // Over a rectangle of samples.
    ObjectCollectorImpl(const ConverterGeometry& geometry, const std::shared_ptr<Clip>& parentClip,
                        const DeviceRectangle& samples, bool isolated, bool knockout);
    // The children of a group: the rectangle is in document coordinates.
    ObjectCollectorImpl(const ConverterGeometry& geometry, const std::shared_ptr<Clip>& parentClip,
                        const DocumentRectangle& rectangle, bool isolated, bool knockout, int32_t depth);
    ~ObjectCollectorImpl() override;

    void Collect(KvelDoc::ContentObject& object);
    void CollectClipPath(KvelDoc::ContentObject& object);
    void CollectPaints(KvelDoc::Fillable& object, const ObjectInfo::Box& box);
    void CollectPaint(KvelDoc::Fillable& object, const std::shared_ptr<KvelBlend::Transparency>& transparency,
                      const ObjectInfo::Box& box, KvelObj::Compound& compound, bool usesSecondOpacity,
                      int32_t fillRule, bool isTrap);
    void CollectFillAndStroke(KvelDoc::Fillable& object, const ObjectInfo::Box& box, KvelObj::Compound& fill,
                              KvelObj::Compound& stroke, int32_t fillRule, bool isTrap);
    // The coverage is the outline a pattern's tiles are seen through (its
    // fill rule with it); null for an ordinary group. A pattern stroke's
    // group takes the stroke opacity.
    void CollectGroup(KvelDoc::ContentObject& group, const std::shared_ptr<KvelBlend::Transparency>& transparency,
                      const KvelObj::Compound* coverage, int32_t coverageRule = 1, bool usesSecondOpacity = false);
    // Object picking: every painted compound on its own, without groups.
    void CollectFlat(KvelDoc::ContentObject& object);

    // A new clip level over the current one, and back.
    void PushClip();
    void PopClip();
    const std::shared_ptr<Clip>& CurrentClip() const { return fClipStack.back(); }
    size_t ClipDepth() const { return fClipStack.size(); }

    const ConverterGeometry& Geometry() const { return fGeometry; }
    const DocumentRectangle& CollectionRectangle() const { return fRectangle; }
    std::shared_ptr<ObjectInfoContainer>& Root() { return fRoot; }
    // Group and mask levels of their own above this collection.
    int32_t Depth() const { return fDepth; }
    void SetDepth(int32_t depth) { fDepth = depth; }

    // Document coordinates to a sample box.
    ObjectInfo::Box ToSampleBox(const DocumentRectangle& r) const;
    // The bounds of one outline kind as a document rectangle.
    DocumentRectangle Bounds(KvelDoc::ContentObject& object, int32_t kinds) const;
    // A fill info as painting collects it, appended to the root.
    void AppendFill(KvelDoc::ContentObject& object, const ObjectInfo::Box& box,
                    const std::shared_ptr<KvelBlend::Transparency>& transparency, bool usesSecondOpacity,
                    int32_t fillRule, const std::shared_ptr<const KvelPaint::Paint>& paint, bool isTrap,
                    const std::vector<const KvelObj::Compound*>& outlines);

private:
    friend class FillBatch;
    // The children of a group that needs no group of its own, in the
    // current container; plain groups below are walked in the same loop.
    void CollectFlattened(KvelDoc::ContentObject& group, const KvelObj::Compound* coverage, int32_t coverageRule);
    // Whether a group is walked into its parent's list.
    bool Flattens(KvelDoc::ContentObject& group) const;
    void AppendGroup(KvelDoc::ContentObject& object, const ObjectInfo::Box& box,
                     const std::shared_ptr<KvelBlend::Transparency>& transparency,
                     const std::shared_ptr<ObjectInfoContainer>& children, const KvelObj::Compound* coverage,
                     int32_t coverageRule, bool usesSecondOpacity);

    const ConverterGeometry& fGeometry;
    DocumentRectangle fRectangle;
    std::shared_ptr<ObjectInfoContainer> fRoot;
    std::vector<std::shared_ptr<Clip>> fClipStack;
    // How many group levels of its own lie above this collection.
    int32_t fDepth = 0;
};

// Side-by-side fills of a flattened group's children gathered into one info.
class FillBatch {
public:
    explicit FillBatch(ObjectCollectorImpl& impl) : fImpl(impl) {}
    // Whether the child was batched; false leaves it to the caller.
    bool Add(KvelDoc::Fillable& object);
    void Flush();
    int32_t Count() const { return fCount; }

private:
    void Start(KvelDoc::Fillable& object, KvelObj::Compound& compound, const DocumentRectangle& r);

    ObjectCollectorImpl& fImpl;
    KvelDoc::ContentObject* fObject = nullptr;
    DocumentRectangle fRectangle;
    std::shared_ptr<KvelBlend::Transparency> fTransparency;
    std::shared_ptr<const KvelPaint::Paint> fPaint;
    int32_t fFillRule = 1;
    bool fUsesSecondOpacity = false;
    // A trap is batched only with traps, a plain fill only with plain ones.
    bool fIsTrap = false;
    std::vector<const KvelObj::Compound*> fOutlineLists;
    int32_t fCount = 0;
};

class ObjectCollector : public Collector {
public:
    // Tag of the constructors whose rectangle is in samples already.
    struct InSamples {};

    // An empty collection over a rectangle of output pixels.
    ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels);
    // The content's objects, groups as groups.
    ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels, KvelDoc::FormContent& content);
    // What the visitable holds, flat and without groups (picking).
    ObjectCollector(const ConverterGeometry& geometry, const DeviceRectangle& pixels, KvelDoc::Visitable& visitable);
    ObjectCollector(const ConverterGeometry& geometry, InSamples, const DeviceRectangle& samples);
    // Groups as groups (mask content).
    ObjectCollector(const ConverterGeometry& geometry, InSamples, const DeviceRectangle& samples,
                    KvelDoc::Visitable& visitable);
    ~ObjectCollector() override;

    void Collect(KvelDoc::ContentObject& object) { fImpl->Collect(object); }
    std::shared_ptr<ObjectInfoContainer>& RootContainer() override { return fImpl->Root(); }
    ObjectCollectorImpl& Impl() { return *fImpl; }

private:
    std::unique_ptr<ObjectCollectorImpl> fImpl;
};

class BlendableObjectCollectorVisitor : public KvelDoc::VisitorBase {
public:
    explicit BlendableObjectCollectorVisitor(ObjectCollectorImpl& impl) : fImpl(impl) {}
    bool VisitBlendable(KvelDoc::Blendable& object) override;

private:
    ObjectCollectorImpl& fImpl;
};

class FillableObjectCollectorVisitor : public KvelDoc::VisitorBase {
public:
    explicit FillableObjectCollectorVisitor(ObjectCollectorImpl& impl) : fImpl(impl) {}
    bool VisitGroup(KvelDoc::Group& object) override;
    void LeaveGroup(KvelDoc::Group& object) override;
    bool VisitFillable(KvelDoc::Fillable& object) override;

private:
    ObjectCollectorImpl& fImpl;
};

class ClipGroupVisitor : public KvelDoc::VisitorBase {
public:
    ClipGroupVisitor(const ConverterGeometry& geometry, ClipGroup& group) : fGeometry(geometry), fGroup(group) {}
    bool VisitFillable(KvelDoc::Fillable& object) override;

private:
    const ConverterGeometry& fGeometry;
    ClipGroup& fGroup;
};

// The clipping group's paths, its nested groups walked without recursion.
std::shared_ptr<ClipGroup> MakeClipGroup(const ConverterGeometry& geometry, KvelDoc::ContentObject& group);

}  // namespace KvelSc
