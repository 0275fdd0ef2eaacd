/*
 * At each page's start, pushes or pops one level on the shared colour-management context, so the
 * two must come in pairs.
 */
#include "GOVCMMLevelVisitors.h"

#include "GCColorManipulation.h"
#include "GOTypeSet.h"

namespace {
constexpr int32_t kGOVCMMLevelPageKind = 3;
}  // namespace

GOVCMMLevelVisitor::GOVCMMLevelVisitor() : fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGOVCMMLevelPageKind));
    SetLevel(1);
}

// The handler is bound to the new visitor, not to the one copied.
GOVCMMLevelVisitor::GOVCMMLevelVisitor(const GOVCMMLevelVisitor& other)
    : GOVisitorBase(other), fStrategy(other.fStrategy), fHandler(this) {}

GOVCMMLevelVisitor::~GOVCMMLevelVisitor() = default;

void GOVPushCMMLevel::BeginPage(GOPage*) { GCColorManipulation::Instance().PushLevel(); }

void GOVPopCMMLevel::BeginPage(GOPage*) { GCColorManipulation::Instance().PopLevel(); }
