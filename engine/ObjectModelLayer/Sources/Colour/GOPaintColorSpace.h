#pragma once
// The fill or stroke colour space of a painting element (a path or a text)
// as a walk offers it: visited once per walk, then, in a selected element,
// replaced by the space a visitor recorded for it (a moved pattern, a
// converted space).
#include "GOCloneStrategyReplaceRes.h"
#include "GOColorSpaceResource.h"
#include "GOProcessingStrategy.h"
#include "GSharedObject.h"

class GOVisitor;

template <class Element>
void GOAcceptPaintColorSpace(Element& element, GOVisitor& visitor, GOProcessingStrategy& strategy, bool fill) {
    GSharedObject<GOColorSpaceResource> space(fill ? element.GetFillColor().GetColorSpace()
                                                   : element.GetStrokeColor().GetColorSpace());
    if (!space) return;
    strategy.ProcessChild(space.Get(), visitor);
    if (!strategy.HasReplacements()) return;
    try {
        GSharedObject<GOColorSpaceResource> replacing(
            GOMakeReplacedColorSpace(space.Get(), strategy.GetReplacements(), space->GetObject().GetDoc()));
        if (replacing && replacing.Get() != space.Get()) {
            strategy.ReplaceResource(space.Get(), replacing.Get(), false);
            if (element.IsSelected()) {
                if (fill)
                    element.SetFillColorSpace(replacing.Get());
                else
                    element.SetStrokeColorSpace(replacing.Get());
                strategy.MarkReplaced();
            }
        }
    } catch (...) {
        strategy.ClearHasReplacements();
        throw;
    }
    strategy.ClearHasReplacements();
}
