/*
 * Writes the editable object tree back into the engine's content, reusing elements already bound
 * to objects and making new forms and marked containers where needed. Two entry functions check
 * the depth, prepare the target and send a PdfContentCreator through the tree; a form, marked
 * group or layer with a container of its own hands its children to a nested creator. New elements
 * go behind fAnchor, which moves forward as objects end, so the order of the visits becomes the
 * order of the content. Clips and inherited matrix state sit on stacks that EnterGroup pushes and
 * EndGroup pops, so the two must stay paired.
 */
#include "PdfContentCreator.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "BackPointerVisitors.h"
#include "ClipWriter.h"
#include "Document.h"
#include "DocumentSave.h"
#include "DummyLayer.h"
#include "ErrorAggregator.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GBuffer.h"
#include "GOClippingObject.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOMarkedContainer.h"
#include "GRectBase.h"
#include "GuidesCatalog.h"
#include "ImageWriter.h"
#include "MarkReaders.h"
#include "OpiInfo.h"
#include "OptionalContentWriter.h"
#include "Paint.h"
#include "PdfBindings.h"
#include "PdfPaintWriter.h"
#include "PicturePaint.h"
#include "Transparency.h"
#include "Uni16Conversions.h"
#include "ValueConversions.h"

namespace KvelDoc {

namespace {

using KvelObj::Transformation;

// An object that is not Clippable answers false. The group visits leave objects inside a clipping
// path alone, because BuildClips writes those through ClipCreator.
bool CreatorInsideClip(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable != nullptr && clippable->IsInsideClippingPath();
}

bool CreatorIsClip(ContentObject& object) {
    auto* clippable = dynamic_cast<Clippable*>(&object);
    return clippable != nullptr && clippable->IsClippingPath();
}

GOMarkedContainer* AsContainer(GOObject* object) { return dynamic_cast<GOMarkedContainer*>(object); }

// The marked container whose content holds the element, or null.
GOMarkedContainer* ContainerHolding(GOContentObject& element) {
    // An element in no content, or in content owned by something else such as a form, gives null.
    GOContent* parent = element.GetParent();
    return parent != nullptr ? dynamic_cast<GOMarkedContainer*>(parent->GetOwner()) : nullptr;
}

// Writing a mark writer's tag and comparing it with an existing container's tag both use this
// conversion, so equal tags give equal bytes.
GBuffer TagBytes(const KvelSys::Core::uni16string& tag) { return GBuffer(Uni16ToAnsi(tag).c_str()); }

// Every element of one content appended to another, first element first.
void MoveAllElements(GOContent& from, GOContent& to) {
    // The two contents must differ: appending to the source itself would keep its count above zero
    // and the loop would not end.
    while (from.GetCount() > 0) {
        GOContentObject* element = from.GetAt(0);
        from.Remove(element);
        to.Append(element);
    }
}

// An element that lies in no content is left as it is, not deleted.
void RemoveFromContent(GOContentObject* element) {
    if (element == nullptr) return;
    if (GOContent* parent = element->GetParent()) parent->Delete(element);
}

bool PictureFilled(const Fillable& object) {
    return KvelPaint::GetType(object.FillPaint()) == KvelPaint::Paint::Picture;
}

}  // namespace

bool PictureHasColors(const KvelPaint::Paint& paint) {
    // A set standing for all separations counts as having colours even when it lists none, so both
    // questions are asked.
    const KvelColor::SeparationSet colors = paint.GetColorSpace();
    return !colors.empty() || colors.IsAll();
}

// True only while the image bound as auxiliary object still holds the very paint the object is
// filled with. ObjectWriteKind then keeps writing an image even for a picture without colours.
bool KeepsItsImage(Fillable& object) {
    const auto paint = std::dynamic_pointer_cast<const KvelPaint::PicturePaint>(object.FillPaint());
    const auto binding = GetPdfContentObject(object);
    if (!paint || !binding) return false;
    auto* image = dynamic_cast<GOImage*>(binding->GetAuxiliaryObject());
    return image != nullptr && ImageHoldsPicturePaint(*image, *paint);
}

int32_t ObjectWriteKind(ContentObject& object) {
    // Form comes before Group because a form is a group too: tested the other way round, a form
    // without transparency would be written plain. Other groups need a form only to carry their
    // transparency as one unit.
    if (dynamic_cast<Form*>(&object) != nullptr) return kWriteForm;
    if (auto* group = dynamic_cast<Group*>(&object)) return group->HasTransparency() ? kWriteForm : kWritePlain;
    auto* fillable = dynamic_cast<Fillable*>(&object);
    if (fillable == nullptr) return kWritePlain;
    if (PictureFilled(*fillable))
        return PictureHasColors(*fillable->FillPaint()) || KeepsItsImage(*fillable) ? kWriteImage : kWritePlain;
    // A fill that is no picture still becomes an image when it is seen through a stencil; other
    // kinds of transparency leave the object plain.
    const auto transparency = fillable->GetTransparency();
    if (transparency && transparency->GetKind() == KvelBlend::Transparency::Stencil) return kWriteImage;
    return kWritePlain;
}

// The entry points.

namespace {

// Null when the content belongs to no document; both entry functions turn that into a logic_error.
GODocument* EngineDocumentOf(Content& content) {
    Document* document = content.GetDocument();
    if (document == nullptr) return nullptr;
    return document->GetPdfDocument()->GetDocument();
}

// Deeper trees than this are refused: every walk of the editable tree
// recurses once per level, and a form or layer level writes its children
// with a writer of its own.
constexpr size_t kMaxWriteDepth = 1000;

// Walks with a stack of its own, so the check itself cannot run out of call stack on the trees it
// has to refuse. The caller's function hands in the top objects, which count as depth 1.
template <class Top>
void CheckWriteDepth(Top top) {
    std::vector<std::pair<ContentObject*, size_t>> work;
    top([&](ContentObject* object) { work.emplace_back(object, 1); });
    while (!work.empty()) {
        const auto [object, depth] = work.back();
        work.pop_back();
        // A chain of 1000 nested objects passes; its 1001st object has depth 1001 and ends the
        // save.
        if (depth > kMaxWriteDepth) throw SaveException(SaveException::kUnknown);
        for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
            work.emplace_back(*at, depth + 1);
    }
}

// In place means that engine elements stay where they are and only changes are written. That needs
// a source, engine content behind it and the source's own consent; without any one of them the
// target is emptied and filled anew.
bool UpdatesInPlace(Content* content) {
    if (content == nullptr) return false;
    const auto source = content->GetSource();
    return source && source->GetEngineContent() != nullptr && source->IsInPlace();
}

}  // namespace

// Answers whether the writing changed geometry. A content whose reading failed answers false
// before anything is touched.
bool CreatePdfContent(GOContent& target, Content& content, PdfPatternCache& patterns, bool inheritedTransform,
                      bool inheritedChange, const Transformation& base) {
    GODocument* engine = EngineDocumentOf(content);
    if (engine == nullptr) throw std::logic_error("a content of no engine document cannot be written");
    // What failed to read is not the whole content: its engine content
    // stays as it is.
    if (const auto source = content.GetSource(); source && source->IsReadFailed()) return false;
    // Checked before the first deletion, so a tree that is refused leaves the target as it was.
    CheckWriteDepth([&](auto add) {
        for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) add(*at);
    });
    GOContextScope scope(engine);
    const bool inPlace = UpdatesInPlace(&content);
    if (!inPlace) {
        // The collected elements are deleted while the target still holds its old elements; the
        // loop after it clears whatever is left.
        DeleteBackPointerVisitor detach;
        content.Accept(detach);
        detach.DeleteCollectedElements();
        while (target.GetCount() > 0) target.Delete(target.GetAt(0));
    } else if (const auto page = std::dynamic_pointer_cast<PdfPageContent>(content.GetSource())) {
        // Old elements of objects that are written anew.
        for (GOContentObject* element : page->TakeStaleElements())
            if (GOContent* parent = element->GetParent()) parent->Delete(element);
    }
    // A whole content starts without surrounding clips and without a root group, so its top-level
    // groups are entered like all others.
    PdfContentCreator creator(target, *engine, &content, patterns, base, false, ClipList(), nullptr,
                              inheritedTransform, inheritedChange);
    content.Accept(creator);
    if (!inPlace) {
        ClearBackPointerVisitor forget;
        content.Accept(forget);
    }
    return creator.IsGeometryChanged();
}

// Writes only the children of the group: passed as the root, the group itself is neither placed
// nor bound again. The base leads into the target's space, the clips are those in force around the
// children, and the two inherited flags continue the state of the creator outside.
bool CreatePdfGroupContent(GOContent& target, Group& group, PdfPatternCache& patterns, bool inheritedTransform,
                           bool inheritedChange, const Transformation& base, bool markAll, const ClipList& clips) {
    Content* content = group.GetContent();
    GODocument* engine = content != nullptr ? EngineDocumentOf(*content) : nullptr;
    if (engine == nullptr) throw std::logic_error("a group of no engine document cannot be written");
    // The count starts again at the group, so it cannot exceed what a check of the whole content
    // has already passed.
    CheckWriteDepth([&](auto add) { add(&group); });
    const bool inPlace = UpdatesInPlace(content);
    if (!inPlace) {
        DeleteBackPointerVisitor detach(true);
        group.Accept(detach);
        detach.DeleteCollectedElements();
        while (target.GetCount() > 0) target.Delete(target.GetAt(0));
    }
    PdfContentCreator creator(target, *engine, content, patterns, base, markAll, clips, &group, inheritedTransform,
                              inheritedChange);
    group.Accept(creator);
    if (!inPlace) {
        ClearBackPointerVisitor forget(true);
        group.Accept(forget);
    }
    return creator.IsGeometryChanged();
}

void RegisterPdfFormContentWriter() {
    SetFormContentWriter([](Content& content, GOForm& form) {
        // Each form is written on its own: a fresh pattern cache, an identity base and no
        // inherited matrix change, because its content has its own coordinate space.
        PdfPatternCache patterns;
        GOContent* target = form.GetContent();
        if (target == nullptr) throw std::logic_error("the form has no content to write into");
        CreatePdfContent(*target, content, patterns, false, false, Transformation());
    });
}

// The creator.

PdfContentCreator::PdfContentCreator(GOContent& target, GODocument& document, Content* content,
                                     PdfPatternCache& patterns, const Transformation& base, bool markAll,
                                     const ClipList& clips, Group* root, bool inheritedTransform,
                                     bool inheritedChange)
    : fTarget(&target),
      fDocument(&document),
      fPatterns(patterns),
      fPaints(new PdfPaintWriter(content, document, base, patterns)),
      fBase(base),
      fMarkAll(markAll),
      fClipStack{clips},
      fCurrentClips(clips),
      fRoot(root),
      fInheritedTransform{inheritedTransform},
      fInheritedChange{inheritedChange} {}

PdfContentCreator::~PdfContentCreator() = default;

bool PdfContentCreator::VisitContent(Content&) {
    // Opens the level of waiting clips that LeaveContent closes through ApplyPendingClips.
    PushPendingClips();
    return true;
}

void PdfContentCreator::LeaveContent(Content&) { ApplyPendingClips(); }

// Brings the object's engine element and auxiliary element into the target and returns the
// binding, which also carries the change bits the later steps test. Both go directly behind the
// same anchor, so the second ends up in front: with anchor A, element E and auxiliary X, the order
// becomes A, X, E. An object without a binding is a caller's error and throws.
std::shared_ptr<PdfContentObject> PdfContentCreator::AdoptBinding(ContentObject& object) {
    auto binding = GetPdfContentObject(object);
    if (!binding) throw std::logic_error("an object of no content cannot be written");
    if (!CreatorIsClip(object)) {
        for (GOObject* engine : {static_cast<GOObject*>(binding->GetEngineObject()), binding->GetAuxiliaryObject()}) {
            auto* element = dynamic_cast<GOContentObject*>(engine);
            // A clipping element works through the graphics state of other elements and is not
            // placed as content.
            if (element == nullptr || dynamic_cast<GOClippingObject*>(element) != nullptr) continue;
            if (element->GetParent() == fTarget) continue;
            // An element still inside the marked content its object asks
            // for moves with that container.
            if (GOMarkedContainer* holder = ContainerHolding(*element)) {
                // A holder is taken over only when it lies directly in the target, carries the tag
                // of the object's writer and the element has no container noted yet. Otherwise the
                // element leaves its holder and is placed bare.
                if (holder->GetParent() == fTarget && fMarkedContainers.count(element) == 0) {
                    if (const auto writer = FindObjectWriter(object)) {
                        KvelSys::Core::uni16string tag;
                        writer->GetTag(tag);
                        if (holder->GetTag() == TagBytes(tag)) {
                            // Noting the holder lets PlaceElement reuse it instead of making a
                            // second container, and lets EndContentObject anchor on it.
                            fMarkedContainers[element] = holder;
                            InsertAfterAnchor(holder, fAnchor, false);
                            continue;
                        }
                    }
                }
            }
            InsertAfterAnchor(element, fAnchor, false);
        }
    }
    // These are the bits 0x002 and 0x040, which the group writers test before they set the matrix
    // and the clip. In a newly made form both have to be set for the children, even if the objects
    // themselves did not change.
    if (fMarkAll) binding->SetChanges(0x042);
    return binding;
}

// Moves an element next to the anchor, on the side the flag chooses. An element that is its own
// anchor already stands right and is left alone.
void PdfContentCreator::InsertAfterAnchor(GOContentObject* element, GOContentObject* anchor, bool before) {
    if (element == nullptr || element == anchor) return;
    // Writing a content again finds most elements where they belong already:
    // taking each out and putting it back would shift the list behind it
    // twice per element. The content is marked changed all the same, as the
    // move would have marked it.
    if (element->GetParent() == fTarget && fTarget->IsPlacedNextTo(anchor, element, before)) {
        fTarget->MarkModified();
        return;
    }
    // Taken out with Remove, not Delete, since the same element is inserted again just below.
    if (GOContent* parent = element->GetParent()) parent->Remove(element);
    // Without an anchor nothing precedes the element, so it becomes the first of the target and
    // the choice of side has no effect.
    if (anchor == nullptr) {
        fTarget->InsertAt(0, element);
    } else if (fTarget->InsertRelative(anchor, element, before) < 0) {
        // An anchor outside the target: the element goes to its end.
        fTarget->Append(element);
    }
}

// Places the bound engine element, first wrapping it in marked content when a writer asks for
// that. An object without an engine element is passed over, so the binding must be set before the
// call.
void PdfContentCreator::PlaceElement(ContentObject& object, GOContentObject* anchor, bool before) {
    const auto binding = GetPdfContentObject(object);
    GOContentObject* element = binding ? binding->GetEngineObject() : nullptr;
    if (element == nullptr) return;
    GOContentObject* placed = element;
    // Groups carry their marked content as their own element.
    if (dynamic_cast<Group*>(&object) == nullptr) {
        if (const auto writer = FindObjectWriter(object)) {
            // A reference into the map: a container made below is stored at once, and a later call
            // for the same element finds it and does not wrap twice.
            GOMarkedContainer*& container = fMarkedContainers[element];
            if (container == nullptr) {
                KvelSys::Core::uni16string tag;
                writer->GetTag(tag);
                if (writer->HasProperties()) {
                    const GADict properties(fDocument->GetGADoc(), kGADirect);
                    writer->WriteProperties(properties);
                    container = new GOMarkedContainer(TagBytes(tag), properties);
                } else {
                    container = new GOMarkedContainer(TagBytes(tag));
                }
            }
            // An element already in its container keeps its place there; only the container is
            // moved.
            if (element->GetParent() != container->GetContent()) {
                if (GOContent* parent = element->GetParent()) parent->Remove(element);
                container->GetContent()->Append(element);
            }
            placed = container;
        }
    }
    InsertAfterAnchor(placed, anchor, before);
}

// The base is applied around the object's absolute transformation. An object that cannot be
// transformed gets the base alone.
void PdfContentCreator::SetElementMatrix(GOGraphicsState& state, ContentObject& object, const Transformation& base) {
    Transformation matrix = base;
    if (auto* transformable = dynamic_cast<Transformable*>(&object))
        matrix *= transformable->GetAbsoluteTransformation();
    state.SetMatrix(ToEngineMatrix(matrix));
}

// Both flags are needed: a change above matters only if some enclosing group really transforms its
// children. The tops suffice because each level already includes the levels outside it.
bool PdfContentCreator::InheritedMatrixChanged() const {
    return !fInheritedTransform.empty() && !fInheritedChange.empty() && fInheritedTransform.back() &&
           fInheritedChange.back();
}

// The object's own change bit is not enough for a soft mask: its content can be edited, or have no
// engine content yet, while the object using it stays unmarked. Either case forces the
// transparency to be written again.
bool PdfContentCreator::TransparencyNeedsWriting(ContentObject& object) {
    const auto binding = GetPdfContentObject(object);
    if (binding && binding->HasChanges(0x020)) return true;
    auto* blendable = dynamic_cast<Blendable*>(&object);
    if (blendable == nullptr) return false;
    const auto mask = std::dynamic_pointer_cast<KvelBlend::SoftMask>(blendable->GetTransparency());
    if (!mask) return false;
    const auto content = mask->GetMaskSource();
    if (!content) return false;
    const auto source = content->GetSource();
    return !source || source->GetEngineContent() == nullptr || source->HasAllChanges(PdfContent::kModified);
}

// True for each layer, for an object already bound to a container and for one with a mark writer.
// It does not promise that a container exists: a layer without one also answers true, so callers
// test the container themselves.
bool PdfContentCreator::IsWrappedInMarkedContent(ContentObject& object) {
    if (dynamic_cast<Layer*>(&object) != nullptr) return true;
    const auto binding = GetPdfContentObject(object);
    if (binding && AsContainer(binding->GetEngineObject()) != nullptr) return true;
    return FindObjectWriter(object) != nullptr;
}

bool PdfContentCreator::HasOwnElement(ContentObject& object) {
    return ObjectWriteKind(object) == kWriteForm || IsWrappedInMarkedContent(object) ||
           dynamic_cast<Layer*>(&object) != nullptr;
}

void PdfContentCreator::SetFormBoundingBox(GOForm& form, Group& group) {
    // The box is the group's in page space; a form nested in another is
    // placed by both.
    const KvelObj::Rectangle box = group.GetBoundingBox(16, 1.0);
    // For a group moved 100 to the right whose box runs from x 110 to 150 on the page, the form
    // gets a box from 10 to 50.
    const KvelObj::Rectangle own = group.GetAbsoluteTransformation().Inverse().Apply(box);
    form.SetBBox(ToEngineRect(own));
}

GSharedObject<GOClippingObject> PdfContentCreator::CombinedCurrentClips() const {
    // An element's graphics state takes a single clip, so the list in force is combined into one
    // object.
    return ClipListToClippingObject(fCurrentClips);
}

void PdfContentCreator::PushStacks(ContentObject&, const PdfContentObject& binding) {
    // The flag is sticky: once a group has its matrix changed, all levels below it count as
    // changed until EndGroup pops that group.
    const bool change = (fInheritedChange.empty() ? false : fInheritedChange.back()) || binding.HasChanges(0x002);
    fInheritedChange.push_back(change);
    // Starts as the parent's value; the visit raises it later if the group's own transformation
    // must reach its children.
    fInheritedTransform.push_back(fInheritedTransform.empty() ? false : fInheritedTransform.back());
}

// Closes the level opened on entering the content or group. The waiting clips are set now, entries
// that are not GOElement are passed over, and the level is dropped, so each opening needs exactly
// one closing.
void PdfContentCreator::ApplyPendingClips() {
    if (fPendingClips.empty()) return;
    for (const auto& entry : fPendingClips.back())
        if (auto* element = dynamic_cast<GOElement*>(entry.first)) element->SetClip(entry.second.Get());
    fPendingClips.pop_back();
}

// Joins the clips made from the group's children. Within a clipping path each child contributes to
// the outline; elsewhere only children that are clips do, and the rest are ordinary content.
ClipList PdfContentCreator::BuildClips(Group& group) {
    ClipCreator clips(*this, fBase, fMarkAll);
    ClipList out;
    const bool inside = group.IsInsideClippingPath();
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) {
        ContentObject* child = *at;
        if (!inside && !CreatorIsClip(*child)) continue;
        ClipListUnion(out, clips.CreateClipFor(*child));
    }
    return out;
}

namespace {

// Chooses children by the same rule as BuildClips. PushGroupClips and PopGroupClips both rely on
// it, so its answer must not change while the group is being written, or the clip stack would go
// out of step.
bool HasClippingChildren(Group& group) {
    if (group.IsInsideClippingPath()) return group.ChildrenBegin() != group.ChildrenEnd();
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at)
        if (CreatorIsClip(**at)) return true;
    return false;
}

}  // namespace

// The group a content is written for has its own clips placed already by the
// writer of the content around it: on the form element it draws (in that
// content's space, which differs from the form's) or in the clips it hands
// down. Applied again inside, one clip element would serve two spaces.
void PdfContentCreator::PushGroupClips(Group& group) {
    if (&group == fRoot || !HasClippingChildren(group)) return;
    // Starts from the enclosing list, so a group's clips add to the outer ones. With A in force
    // outside and a clip B in the group, A and B are pushed; the pop brings back A alone.
    fCurrentClips = fClipStack.back();
    ClipListUnion(fCurrentClips, BuildClips(group));
    fClipStack.push_back(fCurrentClips);
}

void PdfContentCreator::PopGroupClips(Group& group) {
    if (&group == fRoot || !HasClippingChildren(group)) return;
    // The bottom list, given to the constructor, stays, so reading the back of the stack remains
    // valid.
    if (fClipStack.size() > 1) fClipStack.pop_back();
    fCurrentClips = fClipStack.back();
}

// Hands the tops of both inherited stacks to a nested creator, so the group must have been
// entered. The changed answer is kept in fGeometryChanged, from which EndGroup learns that a
// form's box has to be set again.
bool PdfContentCreator::WriteChildrenInto(GOContent& target, Group& group, const Transformation& base, bool markAll,
                                          const ClipList& clips) {
    const bool changed = CreatePdfGroupContent(target, group, fPatterns, fInheritedTransform.back(),
                                               fInheritedChange.back(), base, markAll, clips);
    fGeometryChanged = fGeometryChanged || changed;
    return changed;
}

// True means the graphics state was altered and the caller has to store it. Isolation and knockout
// belong to the form's transparency group, so they go onto the form and not into the state.
bool PdfContentCreator::WriteFormTransparency(Group& group, GOForm& form, GOGraphicsState& state) {
    if (!TransparencyNeedsWriting(group)) return false;
    WriteObjectTransparency(group, state, form);
    if (const auto transparency = group.GetTransparency()) {
        form.SetIsolated(transparency->IsIsolated());
        form.SetKnockout(transparency->IsKnockout());
    }
    return true;
}

// Null with descend false means the group lies inside a clip: nothing was pushed and EndGroup
// skips it by the same test. Null with descend true means the root, whose clips and element belong
// to the creator outside. Otherwise the binding comes back with both inherited stacks pushed.
std::shared_ptr<PdfContentObject> PdfContentCreator::EnterGroup(Group& group, bool& descend) {
    descend = false;
    if (CreatorInsideClip(group)) return nullptr;
    PushPendingClips();
    PushGroupClips(group);
    descend = true;
    if (&group == fRoot) return nullptr;
    auto binding = AdoptBinding(group);
    PushStacks(group, *binding);
    return binding;
}

// Answers false when a nested creator has already written the children, and true when they are to
// be visited by this one and placed in the same target.
bool PdfContentCreator::VisitGroup(Group& group) {
    bool descend;
    const auto binding = EnterGroup(group, descend);
    if (!binding) return descend;

    if (ObjectWriteKind(group) == kWriteForm) {
        // An element that is no form, for example an earlier marked container, is only unbound
        // here. The children may still lie in it, so it is deleted after they were written into
        // the form.
        GOContentObject* stale = nullptr;
        if (dynamic_cast<GOForm*>(binding->GetEngineObject()) == nullptr) {
            stale = binding->GetEngineObject();
            binding->Unbind();
        }
        auto* form = dynamic_cast<GOForm*>(binding->GetEngineObject());
        bool made = false;
        if (form == nullptr) {
            form = new GOForm(fDocument->GetGADoc(), GRectBase<double>());
            binding->SetEngineObject(form);
            PlaceElement(group, fAnchor, false);
            // A new form counts as changed throughout, so the steps below give it its box, matrix
            // and clip.
            binding->SetChanges(PdfContentObject::kAllChanges);
            made = true;
        }
        if (binding->HasChanges(0x002) || InheritedMatrixChanged() || binding->HasChanges(0x080)) {
            // All three reasons are folded into 0x002, so the matrix step below runs too. The
            // raised top of fInheritedChange then tells the children that the space around them
            // changed.
            binding->SetChanges(0x002);
            fInheritedChange.back() = true;
            SetFormBoundingBox(*form, group);
        }
        // An unchanged form keeps its state untouched.
        GOGraphicsState state;
        form->GetGraphicsState(state);
        bool touched = WriteFormTransparency(group, *form, state);
        if (binding->HasChanges(0x002) || InheritedMatrixChanged()) {
            touched = true;
            // The form's own matrix applies inside the placement.
            Transformation placement = fBase;
            placement *= group.GetAbsoluteTransformation();
            GMatrixBase<double> inner;
            form->GetFormMatrix(inner);
            try {
                // The form's matrix is taken out of the placement: if the placement moves by 100
                // and the form matrix by 20, the state gets 80, and both together give 100 again.
                placement *= ToEditorTransformation(inner).Inverse();
            } catch (const std::invalid_argument&) {
                // A singular form matrix draws nothing; the placement stays.
            }
            state.SetMatrix(ToEngineMatrix(placement));
        }
        if (binding->HasChanges(0x040)) {
            state.SetClip(CombinedCurrentClips().Get());
            touched = true;
        }
        if (touched) form->SetGraphicsState(state);
        GOContent* inside = form->GetContent();
        if (inside == nullptr) throw std::logic_error("a form without content cannot be written");
        // The inverse as base turns absolute matrices into ones relative to the form: with the
        // form at x 100 and a child at x 130, the child is written at 30. The clip list is empty
        // because the form's own state carries the outer clips.
        WriteChildrenInto(*inside, group, group.GetAbsoluteTransformation().Inverse(), made, ClipList());
        if (binding->HasChanges(0x080)) PlaceElement(group, fAnchor, false);
        RemoveFromContent(stale);
        binding->ClearChanges(PdfContentObject::kAllChanges);
        return false;
    }

    if (!IsWrappedInMarkedContent(group)) {
        // Without an element of its own the group's matrix reaches the content only through its
        // children, so they must know that a transformation lies above them.
        if (!HasOwnElement(group))
            fInheritedTransform.back() = fInheritedTransform.back() || !group.GetTransformation().IsIdentity();
        return true;
    }

    const bool built = WriteMarkedGroupWithRecord(group, *binding);
    // Read again after the call, which may have put a new container into the binding.
    GOMarkedContainer* container = AsContainer(binding->GetEngineObject());
    if (container == nullptr) {
        // Nothing to write into: the children follow in line.
        return true;
    }
    // Marked content has neither a coordinate space nor a clip of its own, so base and clips are
    // handed on unchanged, unlike for a form.
    WriteChildrenInto(*container->GetContent(), group, fBase, false, fCurrentClips);
    binding->ClearChanges(PdfContentObject::kAllChanges);
    (void)built;
    return false;
}

// A group with a mark writer gets a new container of the writer's tag and
// properties, holding what the old one held.
bool PdfContentCreator::WriteMarkedGroupWithRecord(Group& group, PdfContentObject& binding) {
    GOMarkedContainer* old = AsContainer(binding.GetEngineObject());
    const auto writer = FindObjectWriter(group);
    if (!writer) return false;
    KvelSys::Core::uni16string tagText;
    writer->GetTag(tagText);
    const GBuffer tag = TagBytes(tagText);
    GOMarkedContainer* made;
    if (writer->HasProperties()) {
        GADict properties;
        GAObject kept;
        // Old properties are carried over only under the same tag; entries the writer does not set
        // survive this way.
        if (old != nullptr && old->GetTag() == tag && old->HasProperties()) old->GetProperties(kept);
        if (kept.IsValid() && kept.GetType() == kGADict) {
            // A deep copy, because the old container is deleted at the end and the new one must
            // not depend on its dictionary.
            GADeepCloneStrategy deep;
            kept.Clone(deep, fDocument->GetGADoc());
            properties = GADict(kept);
        } else {
            properties = GADict(fDocument->GetGADoc(), kGADirect);
        }
        writer->WriteProperties(properties);
        made = new GOMarkedContainer(tag, properties);
    } else {
        made = new GOMarkedContainer(tag);
    }
    // Moved before the old container is deleted, or its elements would go with it.
    if (old != nullptr) MoveAllElements(*old->GetContent(), *made->GetContent());
    // The container was remade, so the children of a transformed group are told to write their
    // matrices again.
    if (!group.GetTransformation().IsIdentity()) {
        fInheritedTransform.back() = true;
        fInheritedChange.back() = true;
    }
    binding.SetEngineObject(made);
    binding.SetAuxiliaryObject(nullptr);
    InsertAfterAnchor(made, fAnchor, false);
    binding.SetChanges(PdfContentObject::kAllChanges);
    RemoveFromContent(old);
    return true;
}

// For marked groups and layers the binding's engine slot holds the container, so the form lives in
// the auxiliary slot. Null means no form is needed and the caller writes the children elsewhere. A
// new form is not placed here; PlaceFormInContainer does that afterwards.
GOForm* PdfContentCreator::WriteFormGroup(Group& group, PdfContentObject& binding) {
    if (ObjectWriteKind(group) != kWriteForm) return nullptr;
    auto* form = dynamic_cast<GOForm*>(binding.GetAuxiliaryObject());
    bool made = false;
    if (form == nullptr) {
        form = new GOForm(fDocument->GetGADoc(), GRectBase<double>());
        binding.SetAuxiliaryObject(form);
        binding.SetChanges(PdfContentObject::kAllChanges);
        made = true;
    }
    SetFormBoundingBox(*form, group);
    GOGraphicsState state;
    form->GetGraphicsState(state);
    bool touched = WriteFormTransparency(group, *form, state);
    if (binding.HasChanges(0x002) || InheritedMatrixChanged()) {
        SetElementMatrix(state, group, fBase);
        touched = true;
    }
    if (binding.HasChanges(0x040)) {
        state.SetClip(CombinedCurrentClips().Get());
        touched = true;
    }
    if (touched) form->SetGraphicsState(state);
    GOContent* inside = form->GetContent();
    if (inside == nullptr) throw std::logic_error("a form without content cannot be written");
    WriteChildrenInto(*inside, group, fBase, made, fCurrentClips);
    return form;
}

// To be called after the children are written. With a container the form becomes its first
// element; without one it goes behind the anchor, but only if it lies in no content yet.
void PdfContentCreator::PlaceFormInContainer(Group& group, PdfContentObject& binding, GOMarkedContainer* container) {
    auto* form = dynamic_cast<GOForm*>(binding.GetAuxiliaryObject());
    if (form != nullptr) {
        if (container != nullptr) {
            GOContent* inside = container->GetContent();
            if (form->GetParent() != inside) {
                if (GOContent* parent = form->GetParent()) parent->Remove(form);
                inside->InsertAt(0, form);
            }
        } else if (form->GetParent() == nullptr) {
            InsertAfterAnchor(form, fAnchor, false);
        }
    }
    if (ObjectWriteKind(group) != kWriteForm && form != nullptr) {
        RemoveFromContent(form);
        if (form->GetParent() == nullptr && binding.GetAuxiliaryObject() == form) {
            // Never placed: nothing else owns it.
            delete form;
        }
        binding.SetAuxiliaryObject(nullptr);
    }
}

// The container a marked group's children were read from, for a group
// that was read without a link to it: the container of the group's tag,
// lying in the target, that holds the element of the group's first
// descendant that has one.
GOMarkedContainer* PdfContentCreator::FindReadContainer(MarkedGroup& group) {
    // Searches depth first in content order with its own stack. The first descendant with a usable
    // element decides: if its container does not fit, the answer is null and no later child is
    // tried.
    std::vector<ContentObject*> work;
    for (ObjectIterator at = group.ChildrenBegin(), end = group.ChildrenEnd(); at != end; ++at) work.push_back(*at);
    // The stack is read from the back, so the children are reversed to visit the first one first;
    // the descendants below are pushed in reverse for the same reason.
    std::reverse(work.begin(), work.end());
    const GBuffer tag(group.GetTag().c_str());
    while (!work.empty()) {
        ContentObject* object = work.back();
        work.pop_back();
        if (const auto binding = GetPdfContentObject(*object)) {
            GOContentObject* element = binding->GetEngineObject();
            // An object bound to a clipping element may have its content element in the auxiliary
            // slot.
            if (element == nullptr || dynamic_cast<GOClippingObject*>(element) != nullptr)
                element = dynamic_cast<GOContentObject*>(binding->GetAuxiliaryObject());
            if (element != nullptr && dynamic_cast<GOClippingObject*>(element) == nullptr) {
                // Climbs from the innermost container outward until one lies in the target. For an
                // element in a Span within a Sect in the target, the Span is passed over and the
                // Sect's tag is compared with the group's.
                for (GOMarkedContainer* holder = ContainerHolding(*element); holder != nullptr;
                     holder = ContainerHolding(*holder))
                    if (holder->GetParent() == fTarget) return holder->GetTag() == tag ? holder : nullptr;
                return nullptr;
            }
        }
        std::vector<ContentObject*> below;
        for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
            below.push_back(*at);
        for (auto at = below.rbegin(); at != below.rend(); ++at) work.push_back(*at);
    }
    return nullptr;
}

// Unlike VisitGroup this makes no container: it uses the linked one or the one found by reading.
// With neither a container nor a form, the children follow in line.
bool PdfContentCreator::VisitMarkedGroup(MarkedGroup& group) {
    bool descend;
    const auto binding = EnterGroup(group, descend);
    if (!binding) return descend;
    // A sequence read without a link to its container keeps it: its
    // children are not taken out of it.
    if (binding->GetEngineObject() == nullptr)
        if (GOMarkedContainer* read = FindReadContainer(group)) binding->SetEngineObject(read);
    GOMarkedContainer* container = AsContainer(binding->GetEngineObject());
    GOForm* form = WriteFormGroup(group, *binding);
    if (form == nullptr) {
        if (container == nullptr) return true;
        WriteChildrenInto(*container->GetContent(), group, fBase, false, fCurrentClips);
    }
    // The container takes its place first; the form, if there is one, is then put inside it.
    if (container != nullptr && binding->HasChanges(0x080)) PlaceElement(group, fAnchor, false);
    PlaceFormInContainer(group, *binding, container);
    binding->ClearChanges(PdfContentObject::kAllChanges);
    return false;
}

bool PdfContentCreator::VisitLayer(Layer& layer) {
    if (CreatorInsideClip(layer)) return false;
    const auto own = GetPdfContentObject(layer);
    if (IsDummyLayer(layer) && own) {
        // Loose art keeps no optional content of its own while it shows,
        // prints and is not locked: when alone in its content with its
        // states unchanged, or when it was never written as a layer.
        size_t count = 0;
        if (Content* content = layer.GetContent())
            for (ObjectIterator at = content->ContentBegin(), end = content->ContentEnd(); at != end; ++at) ++count;
        // The same two bits decide further down whether an existing layer's optional content is
        // written again.
        const bool unchanged = !own->HasChanges(0x100) && !own->HasChanges(0x200);
        const bool plain = !layer.IsHidden() && !layer.IsLocked() && layer.IsPrinted();
        if ((count == 1 && unchanged) || (plain && AsContainer(own->GetEngineObject()) == nullptr))
            return VisitGroup(layer);
    }
    // Entered only now, because VisitGroup above enters the layer itself; entering twice would
    // leave the stacks a level too deep.
    bool descend;
    const auto binding = EnterGroup(layer, descend);
    if (!binding) return descend;
    // PDF keeps the properties of optional content in the document catalog, not in the page, so
    // the catalog is needed along with the container.
    GADict catalog;
    fDocument->GetGADoc().GetCatalog(catalog);
    GOMarkedContainer* container = AsContainer(binding->GetEngineObject());
    GOContentObject* replaced = nullptr;
    if (container != nullptr) {
        if (binding->HasChanges(0x080)) PlaceElement(layer, fAnchor, false);
        if (binding->HasChanges(0x100) || binding->HasChanges(0x200)) {
            // OC is the tag PDF gives to optional content. A container with another tag is
            // replaced by one with it: the new one goes next to the old, takes over its elements,
            // and only then is the old one deleted.
            if (!(container->GetTag() == GBuffer("OC"))) {
                GOMarkedContainer* made = CreateOptionalContentContainer(layer.GetName(), *fDocument);
                binding->SetEngineObject(made);
                if (GOContent* parent = container->GetParent())
                    parent->InsertRelative(container, made, false);
                else
                    InsertAfterAnchor(made, fAnchor, false);
                MoveAllElements(*container->GetContent(), *made->GetContent());
                RemoveFromContent(container);
                container = made;
            }
            WriteOptionalContent(catalog, layer);
        }
    } else {
        container = CreateOptionalContentContainer(layer.GetName(), *fDocument);
        replaced = binding->GetEngineObject();
        // Bound before the placing, since PlaceElement moves whatever the binding holds.
        binding->SetEngineObject(container);
        PlaceElement(layer, fAnchor, false);
        WriteOptionalContent(catalog, layer);
    }
    GOForm* form = WriteFormGroup(layer, *binding);
    if (form == nullptr) WriteChildrenInto(*container->GetContent(), layer, fBase, false, fCurrentClips);
    PlaceFormInContainer(layer, *binding, container);
    // After the children moved out of it.
    RemoveFromContent(replaced);
    binding->ClearChanges(PdfContentObject::kAllChanges);
    return false;
}

void PdfContentCreator::WriteFormOpi(Form& form) {
    const auto info = form.GetOpiInfo();
    if (!info) return;
    const auto binding = GetPdfContentObject(form);
    auto* engine = binding ? dynamic_cast<GOForm*>(binding->GetEngineObject()) : nullptr;
    // With no engine form to hold the OPI data, the editable form loses it as well.
    if (engine == nullptr) {
        form.SetOpiInfo(nullptr);
        return;
    }
    GAObject opi = engine->GetOPI();
    // An existing dictionary is written into again; a missing one, or an entry of another type,
    // gives way to a new indirect dictionary.
    if (!opi.IsValid() || opi.GetType() != kGADict) opi = GADict(fDocument->GetGADoc(), kGAIndirect);
    WriteOpiDictionary(GADict(opi), info);
    engine->SetOPI(opi);
}

bool PdfContentCreator::VisitForm(Form& form) {
    const bool descend = VisitGroup(form);
    // Runs after VisitGroup, which makes the engine form if there was none. The root is left out
    // because the creator outside has its binding in hand.
    if (&form != fRoot && !CreatorInsideClip(form)) WriteFormOpi(form);
    return descend;
}

// Undoes EnterGroup and repeats its tests, so that nothing is popped that was not pushed. The root
// leaves early: it pushed waiting clips and perhaps group clips, but no inherited flags.
void PdfContentCreator::EndGroup(Group& group) {
    if (CreatorInsideClip(group)) return;
    ApplyPendingClips();
    PopGroupClips(group);
    if (&group == fRoot) return;
    // The first value, given to the constructor, stays on the stack for objects directly in the
    // target.
    if (fInheritedChange.size() > 1) fInheritedChange.pop_back();
    if (fInheritedTransform.size() > 1) fInheritedTransform.pop_back();
    const int32_t kind = ObjectWriteKind(group);
    const auto binding = GetPdfContentObject(group);
    // The visit set the box before the children were written; if writing them changed geometry, it
    // is measured again here.
    if (kind == kWriteForm && fGeometryChanged && binding) {
        GOForm* form = dynamic_cast<GOForm*>(binding->GetEngineObject());
        if (form == nullptr) form = dynamic_cast<GOForm*>(binding->GetAuxiliaryObject());
        if (form != nullptr) SetFormBoundingBox(*form, group);
    }
    // A group written in line has no element to anchor on; the anchor stays where its last child
    // left it.
    if (kind == kWriteForm || IsWrappedInMarkedContent(group)) EndContentObject(group);
}

// Moves the anchor to what was just written, so the next object lands behind it. Clips leave the
// anchor unmoved, since they take no place in the content.
void PdfContentCreator::EndContentObject(ContentObject& object) {
    if (CreatorIsClip(object) || CreatorInsideClip(object)) return;
    const auto binding = GetPdfContentObject(object);
    if (!binding) return;
    GOContentObject* element = binding->GetEngineObject();
    if (element == nullptr || dynamic_cast<GOClippingObject*>(element) != nullptr)
        element = dynamic_cast<GOContentObject*>(binding->GetAuxiliaryObject());
    if (element == nullptr || dynamic_cast<GOClippingObject*>(element) != nullptr) return;
    // For an element E wrapped in a container C the anchor becomes C, because E is not in the
    // target's own list and nothing could be inserted next to it there.
    const auto cached = fMarkedContainers.find(element);
    fAnchor = cached != fMarkedContainers.end() ? cached->second : element;
}

// The error goes to the document's aggregator instead of being thrown, so the writing can go on.
// For an object without a content or document nothing is reported.
void PdfContentCreator::ReportSaveError(int32_t kind, ContentObject& object) {
    Content* content = object.GetContent();
    Document* document = content != nullptr ? content->GetDocument() : nullptr;
    if (document != nullptr) document->GetErrorAggregator().Report(SaveException(kind));
}

}  // namespace KvelDoc
