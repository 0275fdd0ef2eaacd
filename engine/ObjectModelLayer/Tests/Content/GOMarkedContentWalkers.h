#pragma once
// What the walks and copies of deeply nested sections and clip groups need,
// shared by their test and their benchmark: an exception handler that counts
// what the walk reported, a visitor that counts sections, clip groups and
// marks without recording them, and a copying strategy that makes new clips
// and keeps resources (no PDF objects involved).
#include "GExceptionHandler.h"
#include "GOClippingGroup.h"
#include "GOClippingObject.h"
#include "GOCloneStrategy.h"
#include "GOMarkedContainerContent.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"

namespace gomarkedtest {

class CountingHandler : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException&) override { ++count; }
    void HandleMemoryException(GMemoryException&) override { ++count; }
    void HandleException(GException&) override { ++count; }
    int count = 0;
};

class NestingCounter : public GOVDefault {
public:
    NestingCounter() {
        strategy.AddTypes(GOTypeSet(GOMarkedContainerContent::kKind));
        strategy.AddTypes(GOTypeSet(GOClippingGroup::kKind));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &handler; }
    void BeginMarkedContainer(GOMarkedContainer*) override { ++containers; }
    void BeginClippingGroup(GOClippingGroup*) override { ++groups; }
    void VisitMark(GOMark*) override { ++marks; }

    GOProcessingStrategyDefault strategy;
    CountingHandler handler;
    int containers = 0;
    int groups = 0;
    int marks = 0;
};

class NewClipsCopying : public GOCloneStrategy {
public:
    NewClipsCopying() : GOCloneStrategy(GADoc(), nullptr) {}
    GOClippingObject* CloneClip(GOClippingObject* clip) override {
        return static_cast<GOClippingObject*>(clip->Clone(*this));
    }
    GOResource* CloneResource(GOResource* resource) override { return resource; }
};

}  // namespace gomarkedtest
