/*
 * Holds the objects inside a marked container and passes change notices and the tracking switch
 * outwards. All three calls go through OuterContent, which climbs from content to container to
 * parent content until it meets one that is not marked content.
 */
#include "GOMarkedContainerContent.h"

#include "GOContextScope.h"
#include "GOMarkedContainer.h"
#include "GOVisitor.h"

const GOTypeSet& GOMarkedContainerContent::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOContent::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOMarkedContainerContent::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOMarkedContainerContent::Clone(GOCloneStrategy& strategy) const {
    return new GOMarkedContainerContent(*this, strategy);
}

void GOMarkedContainerContent::Accept(GOVisitor& visitor) {
    // Declared first so that the scope lasts until the end call has returned.
    GOContextScope scope(this);
    GuardedVisit(visitor, [&] { visitor.BeginMarkedContainerContent(this); });
    WalkItems(visitor);
    GuardedVisit(visitor, [&] { visitor.EndMarkedContainerContent(this); });
}

void GOMarkedContainerContent::SetOwner(GOMarkedContainer* container) {
    GOContent::SetOwner(container ? static_cast<GOContainer*>(container) : nullptr);
}

// Gives null both for no owner and for an owner of another type.
GOMarkedContainer* GOMarkedContainerContent::GetContainer() const { return dynamic_cast<GOMarkedContainer*>(GetOwner()); }

// With a page holding section A and A holding section B, a call on B's content climbs to A's
// content and then returns the page's. It is a loop, so deep nesting costs no stack.
GOContent* GOMarkedContainerContent::OuterContent() const {
    const GOMarkedContainerContent* at = this;
    for (;;) {
        GOMarkedContainer* container = at->GetContainer();
        GOContent* parent = container ? container->GetParent() : nullptr;
        if (!parent) return nullptr;
        if (!parent->GetTypeSet().Intersects(GOTypeSet(kKind))) return parent;
        // The kind check above is what makes this unchecked cast valid.
        at = static_cast<const GOMarkedContainerContent*>(parent);
    }
}

void GOMarkedContainerContent::MarkModified() {
    if (GOContent* outer = OuterContent()) outer->MarkModified();
}

void GOMarkedContainerContent::EnableTracking() {
    if (GOContent* outer = OuterContent()) outer->EnableTracking();
}

void GOMarkedContainerContent::DisableTracking() {
    if (GOContent* outer = OuterContent()) outer->DisableTracking();
}
