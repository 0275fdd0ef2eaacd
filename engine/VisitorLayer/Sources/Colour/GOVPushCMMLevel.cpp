/*
 * Pushes one level onto the shared colour-manipulation instance whenever a page begins. Nothing
 * here closes it, so each push needs a matching pop later in the same page's steps.
 */
#include "GOVPushCMMLevel.h"

#include "GCColorManipulation.h"
#include "GOTypeSet.h"

namespace {
constexpr int32_t kGOVPushCMMLevelPageKind = 3;
}  // namespace

GOVPushCMMLevel::GOVPushCMMLevel() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGOVPushCMMLevelPageKind));
    SetLevel(1);
}

// The handler takes the new object, not the source's handler, so that it refers to the copy it
// belongs to.
GOVPushCMMLevel::GOVPushCMMLevel(const GOVPushCMMLevel& other)
    : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVPushCMMLevel::~GOVPushCMMLevel() = default;

void GOVPushCMMLevel::BeginPage(GOPage*) { GCColorManipulation::Instance().PushLevel(); }
