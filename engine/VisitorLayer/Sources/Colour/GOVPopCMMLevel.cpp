/*
 * Pops one level from the shared colour-manipulation instance whenever a page begins. It keeps no
 * count of its own, so pairing with a push depends on the order of the steps around it.
 */
#include "GOVPopCMMLevel.h"

#include "GCColorManipulation.h"
#include "GOTypeSet.h"

namespace {
constexpr int32_t kGOVPopCMMLevelPageKind = 3;
}  // namespace

GOVPopCMMLevel::GOVPopCMMLevel() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGOVPopCMMLevelPageKind));
    SetLevel(1);
}

// The handler is bound to the new object, not copied, since a copied one could still refer to the
// source.
GOVPopCMMLevel::GOVPopCMMLevel(const GOVPopCMMLevel& other)
    : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVPopCMMLevel::~GOVPopCMMLevel() = default;

void GOVPopCMMLevel::BeginPage(GOPage*) { GCColorManipulation::Instance().PopLevel(); }
