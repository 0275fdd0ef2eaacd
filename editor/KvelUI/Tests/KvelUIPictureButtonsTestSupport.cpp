/*
 * Picks an in-memory button part by factory operation name and plays the user's click on a
 * segmented button. A click updates the stored selection first and reports the hit afterwards, so
 * a listener already finds the new state.
 */
#include "KvelUIPictureButtonsTestSupport.h"

#include <cstring>
#include <memory>

#include "KvelUIMenu.h"

namespace kveluitest {

// The names are compared exactly and must not be null. The caller receives the new object as a
// bare pointer.
KvelUI::KvelUIPaneImp* MakeMemoryPictureButtonImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateImageButtonImp") == 0) return new MemoryImageButtonImp(pane);
    if (std::strcmp(operation, "CreateIconButtonImp") == 0) return new MemoryIconButtonImp(pane);
    if (std::strcmp(operation, "CreateDisclosureButtonImp") == 0) return new MemoryDisclosureImp(pane);
    if (std::strcmp(operation, "CreateBusyIndicatorImp") == 0) return new MemoryBusyImp(pane);
    if (std::strcmp(operation, "CreateSegmentedButtonImp") == 0) return new MemorySegmentsImp(pane);
    if (std::strcmp(operation, "CreateSearchFieldImp") == 0) return new MemorySearchImp(pane);
    return nullptr;
}

void MemorySegmentsImp::Click(int32_t index) {
    Segment* segment = At(index);
    if (!segment) return;
    auto* pane = static_cast<KvelUI::KvelUIPaneSegmentedButton*>(GetPane());
    // Types 4 to 6 fold onto 1 to 3, so 5 is handled as 2; isChoice below accepts both raw values
    // for that reason.
    const int32_t type = segment->type > 3 ? segment->type - 3 : segment->type;
    if (type == KvelUI::kSegmentMenu) {
        // The menu is built and deleted at once, and the return skips the hit report.
        std::unique_ptr<KvelUI::KvelUIPopupMenu> menu(pane->CreateMenu(index));
        return;
    }
    if (type == KvelUI::kSegmentChoice) {
        // The run of choice segments around the index.
        int32_t first = index, last = index;
        // At gives null beyond either end of the row, which stops both searches there.
        auto isChoice = [this](int32_t i) { return At(i) && (At(i)->type == 2 || At(i)->type == 5); };
        while (isChoice(first - 1)) --first;
        while (isChoice(last + 1)) ++last;
        // With types 1, 2, 5, 2, 1 and a click on index 2, the run is 1 to 3 and only 2 stays
        // selected.
        for (int32_t i = first; i <= last; ++i) At(i)->selected = i == index;
    } else if (type == KvelUI::kSegmentToggle) {
        segment->selected = !segment->selected;
    }
    pane->BroadcastHitAction({index, 0});
}

}  // namespace kveluitest
