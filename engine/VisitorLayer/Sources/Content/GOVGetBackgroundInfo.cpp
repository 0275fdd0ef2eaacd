/*
 * Each element reported by the walk has its box transformed, put in order and joined to a running
 * union. The first one that lies under page content also fixes the object to insert before. The
 * results stay in the visitor and are read after the walk.
 */
#include "GOVGetBackgroundInfo.h"

#include <algorithm>

#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GTable.h"

GOVGetBackgroundInfo::GOVGetBackgroundInfo() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
}

GOVGetBackgroundInfo::GOVGetBackgroundInfo(const GOVGetBackgroundInfo& other) : GOVDefaultInform(other) {}

GOVGetBackgroundInfo::~GOVGetBackgroundInfo() = default;

void GOVGetBackgroundInfo::InformElement(GOElement* object) {
    if (!object) return;
    GRectBase<double> box;
    object->GetBoundingBox(box);
    GOContext::TransformRect(box, 0, false);
    // The transform can swap edges, and a union needs ordered ones: left 100 and right 40 become
    // 40 and 100.
    box = GRectBase<double>(std::min(box.left, box.right), std::min(box.bottom, box.top),
                            std::max(box.left, box.right), std::max(box.bottom, box.top));
    // The first box is copied, since uniting it with the initial zero rectangle would pull the
    // page origin in.
    if (!fMet) {
        fUnion = box;
    } else {
        fUnion.Unite(box);
    }
    fMet = true;
    if (fFirst) return;
    // The object of the page content that the walk is inside.
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    // The search runs from the bottom of the stack and stops at the page content, so an element
    // nested in deeper content still yields the top-level object.
    for (int32_t i = 0; i < contents.Count(); ++i) {
        GOContent* content = contents[i];
        if (content && content->GetTypeSet().Intersects(GOTypeSet(GOPageContent::kKind))) {
            fFirst = content->GetCurrent();
            break;
        }
    }
}
