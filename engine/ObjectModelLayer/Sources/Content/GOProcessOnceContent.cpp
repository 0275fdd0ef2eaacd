/*
 * Streams the objects appended to a page's or form's content through one visitor without storing
 * them. The owner's type, looked at once in the constructor, decides which kinds the content
 * reports, while the visitor is kept by reference and so must outlive the content and its copies.
 */
#include "GOProcessOnceContent.h"

#include <memory>

#include "GOContentObject.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOFormContent.h"

const GOTypeSet& GOProcessOnceContent::PageTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet(), &GOPageContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOProcessOnceContent::FormTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet(), &GOFormContent::ClassTypeSet()});
    return set;
}

GOProcessOnceContent::GOProcessOnceContent(GOContainer* owner, GOVisitor& visitor) : fVisitor(visitor) {
    SetOwner(owner);
    const GOObject* object = dynamic_cast<const GOObject*>(owner);
    if (!object) return;
    if (object->GetTypeSet().Intersects(GOTypeSet(GOPage::kKind)))
        fKinds = PageTypeSet();
    else if (object->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind)))
        fKinds = FormTypeSet();
}

GOProcessOnceContent::GOProcessOnceContent(const GOProcessOnceContent& other)
    : GOContent(other), fKinds(other.fKinds), fVisitor(other.fVisitor) {}

GOProcessOnceContent::~GOProcessOnceContent() = default;

GOObject* GOProcessOnceContent::Clone(GOCloneStrategy&) const { return new GOProcessOnceContent(*this); }

void GOProcessOnceContent::Accept(GOVisitor&) {}

void GOProcessOnceContent::Append(GOContentObject* child) {
    // Ownership is taken before the visit, so the child is deleted even if Accept throws; a
    // visitor must not keep the pointer past the visit.
    std::unique_ptr<GOContentObject> owned(child);
    if (owned) owned->Accept(fVisitor);
}
