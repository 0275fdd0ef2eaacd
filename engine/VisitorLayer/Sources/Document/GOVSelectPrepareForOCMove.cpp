#include "GOVSelectPrepareForOCMove.h"

#include "GADict.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GOContentObject.h"
#include "GOForm.h"
#include "GOMarkedContainer.h"
#include "GOPage.h"
#include "GOSubPath.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

// The name of the step is the text of the split-in-words change.
constexpr int32_t kGOVSelectPrepareForOCMoveName = 400066;

bool GOVPrepareIsOC(const GOMarkedContainer* container) {
    return container && container->GetTag() == GBuffer("OC");
}

}  // namespace

GOVSelectPrepareForOCMove::GOVSelectPrepareForOCMove(int32_t mode) : fMode(mode) {
    // Containers are answered at their end, so what acts on the answer must
    // walk after this step.
    SetGroupingClass(kGroupLastOnly);
}

GOVSelectPrepareForOCMove::GOVSelectPrepareForOCMove(const GOVSelectPrepareForOCMove& other)
    : GOVDefaultSelect(other),
      fLevelStates(other.fLevelStates),
      fMode(other.fMode),
      fLevelSelected(other.fLevelSelected),
      fOCDepth(other.fOCDepth) {}

void GOVSelectPrepareForOCMove::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectPrepareForOCMoveName, out);
}

void GOVSelectPrepareForOCMove::GetDescription(GString& out) const { GetName(out); }

bool GOVSelectPrepareForOCMove::Qualifies(bool selected) const {
    const bool levelSelected = !fLevelSelected.empty() && fLevelSelected.back();
    return (selected || levelSelected) && fOCDepth > 0;
}

bool GOVSelectPrepareForOCMove::SelectBeginPage(GOPage*) {
    // Pages do not nest: what a broken walk of the page before left open
    // must not reach into this one.
    fLevelStates.clear();
    fLevelSelected.clear();
    fOCDepth = 0;
    fLevelStates.push_back(kNothingSeen);
    fLevelSelected.push_back(false);
    return false;
}

bool GOVSelectPrepareForOCMove::SelectBeginMarkedContainer(GOMarkedContainer* container) {
    if (GOVPrepareIsOC(container)) ++fOCDepth;
    BeginLevel(container && container->IsSelected());
    return false;
}

bool GOVSelectPrepareForOCMove::SelectBeginForm(GOForm* form) {
    BeginLevel(form && form->IsSelected());
    return false;
}

void GOVSelectPrepareForOCMove::BeginLevel(bool selected) {
    const bool enclosing = !fLevelSelected.empty() && fLevelSelected.back();
    fLevelStates.push_back(kNothingSeen);
    fLevelSelected.push_back(fMode == 2 ? selected || enclosing : selected);
}

bool GOVSelectPrepareForOCMove::SelectContentObject(GOContentObject* object) {
    const bool qualifies = Qualifies(object && object->IsSelected());
    MergeState(qualifies ? kAllQualify : kNoneQualifies);
    return fMode == 2 && qualifies;
}

// An annotation lies in a layer by its own /OC entry; only the removal has
// anything to do with it.
bool GOVSelectPrepareForOCMove::SelectAnnotation(GOAnnotation* annotation) {
    return fMode == 2 && annotation && annotation->IsSelected() && annotation->GetDict().Has(GName("OC"));
}

// A sub-path is part of its path, which has already counted for the level:
// it follows the answer without changing the state.
bool GOVSelectPrepareForOCMove::SelectSubPath(GOSubPath* subPath) {
    return fMode == 2 && Qualifies(subPath && subPath->IsSelected());
}

void GOVSelectPrepareForOCMove::MergeState(int32_t state) {
    if (fLevelStates.empty()) return;
    int32_t& current = fLevelStates.back();
    switch (current) {
        case kNothingSeen: current = state; break;
        case kNoneQualifies:
            if (state == kMixed || state == kAllQualify) current = kMixed;
            break;
        case kAllQualify:
            if (state == kNoneQualifies || state == kMixed) current = kMixed;
            break;
        default: break;
    }
}

bool GOVSelectPrepareForOCMove::EndLevel() {
    // A damaged nesting may end a level that never began: it closes nothing.
    if (fLevelStates.empty() || fLevelSelected.empty()) return false;
    int32_t state = fLevelStates.back();
    if (fLevelSelected.back() && fOCDepth > 0) state = kAllQualify;
    const bool answer = state == kMixed || (state == kAllQualify && fMode != 1);
    fLevelStates.pop_back();
    fLevelSelected.pop_back();
    if (state != kNothingSeen) MergeState(state);
    return answer;
}

bool GOVSelectPrepareForOCMove::SelectEndMarkedContainer(GOMarkedContainer* container) {
    const bool answer = EndLevel();
    if (GOVPrepareIsOC(container) && fOCDepth > 0) --fOCDepth;
    return answer;
}

bool GOVSelectPrepareForOCMove::SelectEndForm(GOForm*) { return EndLevel(); }

bool GOVSelectPrepareForOCMove::SelectEndPage(GOPage*) {
    if (fLevelStates.empty() || fLevelSelected.empty()) return false;
    const int32_t state = fLevelStates.back();
    fLevelStates.pop_back();
    fLevelSelected.pop_back();
    return state == kMixed || state == kAllQualify;
}
