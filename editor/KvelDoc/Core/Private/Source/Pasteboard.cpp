#include "Pasteboard.h"

#include <stdexcept>
#include <utility>

#include "ContentClasses.h"

namespace KvelDoc {

namespace {

// Deep, forms copied, and what else a copy into another document takes.
constexpr uint32_t kPasteboardCopyFlags = 7;

PasteboardSource& InstalledPasteboardSource() {
    static PasteboardSource source;
    return source;
}

}  // namespace

CloningVisitor::CloningVisitor(Content& target, CloningPredicate predicate, Group* targetGroup,
                               const KvelObj::Point& source, const KvelObj::Point& destination)
    : fTarget(&target),
      fPredicate(std::move(predicate)),
      fTargetGroup(targetGroup),
      fSource(source),
      fDestination(destination),
      fContext(target.GetDocument(), kPasteboardCopyFlags) {}

void CloningVisitor::Append(ContentObject* clone) {
    if (fTargetGroup != nullptr)
        fTargetGroup->AddObject(clone);
    else
        fTarget->AddObject(clone);
}

bool CloningVisitor::VisitContentObject(ContentObject& object) {
    if (!fPredicate(object)) return true;
    Append(object.Clone(fContext));
    return false;
}

bool CloningVisitor::VisitTransformable(Transformable& object) {
    if (!fPredicate(object)) return true;
    const Transformable::Transformation absolute = object.GetAbsoluteTransformation();
    auto* clone = static_cast<Transformable*>(object.Clone(fContext));
    Append(clone);
    Transformable::Transformation parent;
    if (const auto* group = dynamic_cast<const Transformable*>(clone->GetParent()))
        parent = group->GetAbsoluteTransformation();
    const Transformable::Transformation inverse = parent.Inverse();
    // First where the source sits on the page, then moved with everything
    // attached to it.
    Transformable::Transformation placed = inverse;
    placed *= absolute;
    clone->SetTransformation(placed, Transformable::kGeometryOnly);
    const KvelObj::Point delta = fDestination - fSource;
    Transformable::Transformation moved = inverse;
    moved *= Transformable::Transformation::Translation(delta.x.value, delta.y.value);
    moved *= absolute;
    clone->SetTransformation(moved, Transformable::kEverything);
    return false;
}

void SetPasteboardSource(PasteboardSource source) { InstalledPasteboardSource().swap(source); }

Content& PasteboardContent() {
    const PasteboardSource& source = InstalledPasteboardSource();
    Content* content = source ? source() : nullptr;
    if (content == nullptr) throw std::logic_error("The pasteboard is not available before the document layer starts");
    return *content;
}

bool IsPasteboardEmpty() {
    Content& content = PasteboardContent();
    content.EnsureParsed();
    return content.ContentBegin() == content.ContentEnd();
}

void CopyToPasteboard(Visitable& visitable, CloningPredicate predicate, const KvelObj::Point& reference) {
    Content& pasteboard = PasteboardContent();
    pasteboard.EnsureParsed();
    while (pasteboard.ContentBegin() != pasteboard.ContentEnd()) (*pasteboard.ContentBegin())->Delete();
    CloningVisitor visitor(pasteboard, std::move(predicate), nullptr, reference, KvelObj::Point(0, 0));
    visitable.Accept(visitor);
}

std::vector<ContentObject*> PasteboardObjects() {
    std::vector<ContentObject*> objects;
    if (IsPasteboardEmpty()) return objects;
    Content& content = PasteboardContent();
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at)
        objects.push_back(*at);
    return objects;
}

}  // namespace KvelDoc
