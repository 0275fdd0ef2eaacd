#pragma once
// Change reports of content objects: what a setter changed, recorded on the
// object's engine binding (and on the bindings whose output depends on it),
// so that a write-back regenerates exactly that; and the engine pages to
// take out of and put into the engine document at the next write-back.
#include <cstdint>
#include <functional>
#include <vector>

#include "GOPage.h"
#include "GSharedObject.h"

class GODocument;

namespace KvelDoc {

class ContentObject;
class Page;

enum ChangeFlag : uint32_t {
    kGeometryChanged = 1,
    kTransformChanged = 2,
    kStrokeParametersChanged = 4,
    kFillChanged = 8,
    kStrokePaintChanged = 16,
    kBlendingChanged = 32,
    kClipContextChanged = 64,
    kPlacementChanged = 128,
    kObjectStateChanged = 256,
    kLayerChanged = 512,
    kRemovedFlag = 0x400,
    kAllChangeFlags = 0x7FF
};

// Each does nothing for an object without content, document or binding.
void ReportGeometryChanged(ContentObject* object);
void ReportTransformChanged(ContentObject* object);
void ReportStrokeParametersChanged(ContentObject* object);
void ReportFillPaintChanged(ContentObject* object);
void ReportFillRuleChanged(ContentObject* object);
void ReportStrokePaintChanged(ContentObject* object);
void ReportBlendingChanged(ContentObject* object);
void ReportObjectStateChanged(ContentObject* object);
void ReportLayerChanged(ContentObject* object);
void ReportPlaced(ContentObject* object);
void ReportRemoved(ContentObject* object);
void ReportTextChanged(ContentObject* object);
void ReportClipFlagChanged(ContentObject* object);

// Told once for each object whose binding a report (other than the clip
// context marking) changed, with the flags it set: a report reaches each
// object of a subtree once. Empty by default.
using ReportObserver = std::function<void(const ContentObject& object, uint32_t flags)>;
void SetReportObserver(ReportObserver observer);

// The object and its subtree depend on a changed clip.
void MarkClipContext(ContentObject* object);
// The clipping path nearest the top of the content among the object and
// its ancestors; null without one.
ContentObject* OutermostClippingAncestor(ContentObject* object);

// The engine pages to remove from and add to the engine document.
class RemovedPages {
public:
    // Only pages bound to an engine page are recorded; one inserted since
    // the last write-back is simply forgotten.
    void PageRemoved(Page& page);
    void PageInserted(Page& page);
    void ApplyToEngineDocument(GODocument& document);

    const std::vector<GSharedObject<GOPage>>& GetRemoved() const { return fRemoved; }
    const std::vector<GSharedObject<GOPage>>& GetInserted() const { return fInserted; }

private:
    std::vector<GSharedObject<GOPage>> fRemoved;
    std::vector<GSharedObject<GOPage>> fInserted;
};

}  // namespace KvelDoc
