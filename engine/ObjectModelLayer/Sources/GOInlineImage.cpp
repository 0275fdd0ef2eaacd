/*
 * Types an inline image as a content element that also has the image view, so a search for either
 * kind finds it.
 */
#include "GOInlineImage.h"

#include "GOContextScope.h"
#include "GOVisitor.h"

const GOTypeSet& GOInlineImage::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOElement::ClassTypeSet(), &GOImageInterface::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOInlineImage::GetTypeSet() const { return ClassTypeSet(); }

void GOInlineImage::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitInlineImage(this); });
}
