/*
 * Turns row presses, arrow keys and the two menu commands into changes of a list or tree
 * selection. The single selector sends presses and unmodified keys through SelectOnly; the
 * platform selector handles the menu commands here and leaves the rest to an imp made by the
 * factory. Changes run between BeginChanges and EndChanges, so listeners get at most one message.
 * A false result means the input was not handled.
 */
#include "KvelUISelector.h"

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUISelection.h"

namespace KvelUI {

namespace {

template <class Selection, class Row>
bool SelectOnly(Selection* selection, const std::vector<Row>& rows, int32_t row) {
    if (!selection) return false;
    // Tested before the range check, which would report -1 as unhandled.
    if (row == -1) return true;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return false;
    // Inside the batch, pressing the one row already selected ends with the same set and sends
    // nothing. Emptying the set first makes the row newly selected, so both markers move to it.
    selection->BeginChanges();
    selection->DeselectAll();
    selection->SetSelected(rows[static_cast<size_t>(row)], true);
    selection->EndChanges();
    return true;
}

}  // namespace

void SetMenuItemEnabled(KvelUIMenuItem& item, bool enabled) {
    if (enabled)
        item.Enable();
    else
        item.Disable();
}

template <class Interface, class Selection>
bool KvelUISingleSelectorOf<Interface, Selection>::ClickRow(const Rows& rows, int32_t row,
                                                            const KvelUIPanePointerRecord&) {
    return SelectOnly(fSelection, rows, row);
}

template <class Interface, class Selection>
bool KvelUISingleSelectorOf<Interface, Selection>::KeyToRow(const Rows& rows, int32_t row,
                                                            const KvelUIKeyboardEvent& event) {
    if (!fSelection || event.GetModifiers() != 0) return false;
    return SelectOnly(fSelection, rows, row);
}

template <class Interface, class Selection, class Imp>
bool KvelUIPlatformSelectorOf<Interface, Selection, Imp>::UpdateMenuItem(const Rows& rows, KvelUIMenuItem& item) {
    if (!fSelection) return false;
    bool enabled;
    // Only counts are compared: with 5 rows, 4 selected leave select-all enabled and 5 disable it.
    if (item.GetCommand() == kDeselectAllCommand)
        enabled = !fSelection->IsEmpty();
    else if (item.GetCommand() == kSelectAllCommand)
        enabled = fSelection->GetCount() < rows.size();
    else
        return false;
    SetMenuItemEnabled(item, enabled);
    return true;
}

template <class Interface, class Selection, class Imp>
bool KvelUIPlatformSelectorOf<Interface, Selection, Imp>::DoMenuCommand(const Rows& rows, KvelUIMenuItem& item) {
    if (!fSelection) return false;
    const uint32_t command = item.GetCommand();
    if (command != kDeselectAllCommand && command != kSelectAllCommand) return false;
    fSelection->BeginChanges();
    // Copies, not references, since the changes below move the markers; they are put back before
    // the batch ends and its message goes out.
    const auto anchor = fSelection->GetAnchor();
    const auto lastSelected = fSelection->GetLastSelected();
    if (command == kDeselectAllCommand) {
        fSelection->DeselectAll();
    } else {
        for (const auto& each : rows) fSelection->SetSelected(each, true);
    }
    fSelection->SetAnchor(anchor);
    fSelection->SetLastSelected(lastSelected);
    fSelection->EndChanges();
    return true;
}

// The header declares these instances extern and the bodies are only here, so a new combination
// needs its own line.
template class KvelUISingleSelectorOf<KvelUIListSelector, KvelUIListSelection>;
template class KvelUISingleSelectorOf<KvelUITreeSelector, KvelUITreeSelection>;
template class KvelUIPlatformSelectorOf<KvelUIListSelector, KvelUIListSelection, KvelUIPlatformListSelectorImp>;
template class KvelUIPlatformSelectorOf<KvelUITreeSelector, KvelUITreeSelection, KvelUIPlatformTreeSelectorImp>;

namespace {

// Null without a factory; the selector then answers false to presses and keys but still runs the
// menu commands.
KvelUIPlatformListSelectorImp* MakeImp(KvelUIListSelection* selection) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? factory->CreatePlatformListSelectorImp(selection) : nullptr;
}

KvelUIPlatformTreeSelectorImp* MakeImp(KvelUITreeSelection* selection) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? factory->CreatePlatformTreeSelectorImp(selection) : nullptr;
}

}  // namespace

KvelUIPlatformListSelector::KvelUIPlatformListSelector(KvelUIListSelection* selection)
    : KvelUIPlatformSelectorOf(selection, MakeImp(selection)) {}

KvelUIPlatformTreeSelector::KvelUIPlatformTreeSelector(KvelUITreeSelection* selection)
    : KvelUIPlatformSelectorOf(selection, MakeImp(selection)) {}

}  // namespace KvelUI
