#include "KvelUISelector.h"

#include "KvelUICommander.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUISelection.h"

namespace KvelUI {

namespace {

// The list and tree forms differ only in their selection and row types.
template <class Selection, class Row>
bool SelectOnly(Selection* selection, const std::vector<Row>& rows, int32_t row) {
    if (!selection) return false;
    if (row == -1) return true;
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return false;
    selection->BeginChanges();
    selection->DeselectAll();
    selection->SetSelected(rows[static_cast<size_t>(row)], true);
    selection->EndChanges();
    return true;
}

template <class Selection, class Row>
bool UpdateSelectAllItems(Selection* selection, const std::vector<Row>& rows, KvelUIMenuItem& item) {
    if (!selection) return false;
    bool enabled;
    if (item.GetCommand() == kDeselectAllCommand)
        enabled = !selection->IsEmpty();
    else if (item.GetCommand() == kSelectAllCommand)
        enabled = selection->GetCount() < rows.size();
    else
        return false;
    if (enabled)
        item.Enable();
    else
        item.Disable();
    return true;
}

template <class Selection, class Row>
bool DoSelectAllCommands(Selection* selection, const std::vector<Row>& rows, KvelUIMenuItem& item) {
    if (!selection) return false;
    const uint32_t command = item.GetCommand();
    if (command != kDeselectAllCommand && command != kSelectAllCommand) return false;
    selection->BeginChanges();
    const auto anchor = selection->GetAnchor();
    const auto lastSelected = selection->GetLastSelected();
    if (command == kDeselectAllCommand) {
        selection->DeselectAll();
    } else {
        for (const Row& each : rows) selection->SetSelected(each, true);
    }
    selection->SetAnchor(anchor);
    selection->SetLastSelected(lastSelected);
    selection->EndChanges();
    return true;
}

}  // namespace

KvelUIListSelector::~KvelUIListSelector() = default;

KvelUITreeSelector::~KvelUITreeSelector() = default;

KvelUIPlatformListSelectorImp::~KvelUIPlatformListSelectorImp() = default;

KvelUIPlatformTreeSelectorImp::~KvelUIPlatformTreeSelectorImp() = default;

bool KvelUISingleListSelector::ClickRow(const KvelUIListRows& rows, int32_t row, const KvelUIPanePointerRecord&) {
    return SelectOnly(fSelection, rows, row);
}

bool KvelUISingleListSelector::KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) {
    if (!fSelection || event.GetModifiers() != 0) return false;
    return SelectOnly(fSelection, rows, row);
}

bool KvelUISingleTreeSelector::ClickRow(const KvelUITreeRows& rows, int32_t row, const KvelUIPanePointerRecord&) {
    return SelectOnly(fSelection, rows, row);
}

bool KvelUISingleTreeSelector::KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) {
    if (!fSelection || event.GetModifiers() != 0) return false;
    return SelectOnly(fSelection, rows, row);
}

KvelUIPlatformListSelector::KvelUIPlatformListSelector(KvelUIListSelection* selection)
    : fSelection(selection), fImp(nullptr) {
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp = factory->CreatePlatformListSelectorImp(selection);
}

KvelUIPlatformListSelector::~KvelUIPlatformListSelector() { delete fImp; }

bool KvelUIPlatformListSelector::ClickRow(const KvelUIListRows& rows, int32_t row,
                                          const KvelUIPanePointerRecord& event) {
    return fImp ? fImp->ClickRow(rows, row, event) : false;
}

bool KvelUIPlatformListSelector::KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) {
    return fImp ? fImp->KeyToRow(rows, row, event) : false;
}

bool KvelUIPlatformListSelector::UpdateMenuItem(const KvelUIListRows& rows, KvelUIMenuItem& item) {
    return UpdateSelectAllItems(fSelection, rows, item);
}

bool KvelUIPlatformListSelector::DoMenuCommand(const KvelUIListRows& rows, KvelUIMenuItem& item) {
    return DoSelectAllCommands(fSelection, rows, item);
}

KvelUIPlatformTreeSelector::KvelUIPlatformTreeSelector(KvelUITreeSelection* selection)
    : fSelection(selection), fImp(nullptr) {
    if (KvelUIImpFactory* factory = GetImpFactory()) fImp = factory->CreatePlatformTreeSelectorImp(selection);
}

KvelUIPlatformTreeSelector::~KvelUIPlatformTreeSelector() { delete fImp; }

bool KvelUIPlatformTreeSelector::ClickRow(const KvelUITreeRows& rows, int32_t row,
                                          const KvelUIPanePointerRecord& event) {
    return fImp ? fImp->ClickRow(rows, row, event) : false;
}

bool KvelUIPlatformTreeSelector::KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) {
    return fImp ? fImp->KeyToRow(rows, row, event) : false;
}

bool KvelUIPlatformTreeSelector::UpdateMenuItem(const KvelUITreeRows& rows, KvelUIMenuItem& item) {
    return UpdateSelectAllItems(fSelection, rows, item);
}

bool KvelUIPlatformTreeSelector::DoMenuCommand(const KvelUITreeRows& rows, KvelUIMenuItem& item) {
    return DoSelectAllCommands(fSelection, rows, item);
}

}  // namespace KvelUI
