#pragma once
// How the flattener's visitors walk page content, and the clean-up that
// drops clips which cannot cut anything.
//
// The strategy enters page content, form content, form resources and
// marked-container content, and visits every use of a resource or form
// anew, so each placement of a form is converted in its own context. The
// clip optimiser drops a clip path that is an axis-parallel rectangle
// holding the box of what it clips: fewer clips, fewer regions to mix.
#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GRectBase.h"
#include "GSharedObject.h"

class GOClipPath;
class GOClippingObject;
class GOElement;
class GOForm;

namespace QVTrapper {

class QVProcessingStrategy : public GOProcessingStrategyDefault {
public:
    // Only the containers: page content, form content, form resources and
    // marked-container content.
    bool WantsObject(const GOTypeSet& kinds) const override;
    // Every use is visited, none remembered.
    void ProcessChild(GOResource* resource, GOVisitor& visitor) override;
};

class ClipOptimizeVisitor : public GOVDefault {
public:
    ClipOptimizeVisitor() = default;
    ~ClipOptimizeVisitor() override;
    ClipOptimizeVisitor(const ClipOptimizeVisitor&) = delete;
    ClipOptimizeVisitor& operator=(const ClipOptimizeVisitor&) = delete;

    void BeginForm(GOForm* form) override;
    void VisitElement(GOElement* element) override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // The clip without the members that cannot cut inside `box`, which each
    // kept clip narrows; null when nothing is left. A group is copied before
    // it changes when others share it.
    GSharedObject<GOClippingObject> Simplify(GRectBase<double>& box, GOClippingObject* clip);
    static bool IsAxisRectangle(const GOClipPath& clip);

    bool Removed() const { return fRemoved; }

private:
    GODefaultExHandler fHandler;
    QVProcessingStrategy fStrategy;
    bool fRemoved = false;
};

}  // namespace QVTrapper
