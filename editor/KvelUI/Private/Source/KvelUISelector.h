#pragma once
// Selectors of list and tree views: they turn a press on a row, an arrow
// key that reaches a row and the menu commands 'sela' and 'dsla' into
// changes of the view's selection. Rows are the model indices (list) or
// tree paths (tree) the view shows, in display order; a row number is a
// position among them, -1 below the last row.
#include <cstdint>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIPanePointerRecord.h"
#include "KvelUITreePath.h"

namespace KvelUI {

class KvelUIKeyboardEvent;
class KvelUIListSelection;
class KvelUIMenuItem;
class KvelUITreeSelection;

constexpr uint32_t kSelectAllCommand = KvelSys::Core::FourCharCode("sela");
constexpr uint32_t kDeselectAllCommand = KvelSys::Core::FourCharCode("dsla");

// Enables or disables a menu item by its status.
void SetMenuItemEnabled(KvelUIMenuItem& item, bool enabled);

using KvelUIListRows = std::vector<int32_t>;
using KvelUITreeRows = std::vector<KvelUITreePath>;

// The operations of a selector over rows of one type.
template <class Row>
class KvelUISelectorOf {
public:
    using Rows = std::vector<Row>;
    virtual ~KvelUISelectorOf() = default;
    virtual bool ClickRow(const Rows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
    // True when the selector handled the item's status or command.
    virtual bool UpdateMenuItem(const Rows& rows, KvelUIMenuItem& item) = 0;
    virtual bool DoMenuCommand(const Rows& rows, KvelUIMenuItem& item) = 0;
};

class KvelUIListSelector : public KvelUISelectorOf<int32_t> {};
class KvelUITreeSelector : public KvelUISelectorOf<KvelUITreePath> {};

// Every press or plain arrow key selects exactly the row it reaches; a
// press below the last row (-1) changes nothing but counts as handled.
// Menu commands are left to others. Nothing without a selection, and
// nothing for a row outside the rows.
template <class Interface, class Selection>
class KvelUISingleSelectorOf : public Interface {
public:
    using Rows = typename Interface::Rows;
    explicit KvelUISingleSelectorOf(Selection* selection) : fSelection(selection) {}
    bool ClickRow(const Rows& rows, int32_t row, const KvelUIPanePointerRecord& event) override;
    // Only without modifiers.
    bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) override;
    bool UpdateMenuItem(const Rows& rows, KvelUIMenuItem& item) override { return false; }
    bool DoMenuCommand(const Rows& rows, KvelUIMenuItem& item) override { return false; }

private:
    Selection* fSelection;
};

extern template class KvelUISingleSelectorOf<KvelUIListSelector, KvelUIListSelection>;
extern template class KvelUISingleSelectorOf<KvelUITreeSelector, KvelUITreeSelection>;

class KvelUISingleListSelector : public KvelUISingleSelectorOf<KvelUIListSelector, KvelUIListSelection> {
public:
    using KvelUISingleSelectorOf::KvelUISingleSelectorOf;
};

class KvelUISingleTreeSelector : public KvelUISingleSelectorOf<KvelUITreeSelector, KvelUITreeSelection> {
public:
    using KvelUISingleSelectorOf::KvelUISingleSelectorOf;
};

// The platform's own press and arrow-key rules on a selection, made by the
// imp factory with the selection.
template <class Row>
class KvelUIPlatformSelectorImpOf {
public:
    using Rows = std::vector<Row>;
    virtual ~KvelUIPlatformSelectorImpOf() = default;
    virtual bool ClickRow(const Rows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
};

class KvelUIPlatformListSelectorImp : public KvelUIPlatformSelectorImpOf<int32_t> {};
class KvelUIPlatformTreeSelectorImp : public KvelUIPlatformSelectorImpOf<KvelUITreePath> {};

// Presses and keys go to the platform's imp (false without one); 'sela'
// and 'dsla' are handled here, keeping the anchor and last-selected
// markers, with one change message at most.
template <class Interface, class Selection, class Imp>
class KvelUIPlatformSelectorOf : public Interface {
public:
    using Rows = typename Interface::Rows;
    ~KvelUIPlatformSelectorOf() override { delete fImp; }
    KvelUIPlatformSelectorOf(const KvelUIPlatformSelectorOf&) = delete;
    KvelUIPlatformSelectorOf& operator=(const KvelUIPlatformSelectorOf&) = delete;

    bool ClickRow(const Rows& rows, int32_t row, const KvelUIPanePointerRecord& event) override {
        return fImp ? fImp->ClickRow(rows, row, event) : false;
    }
    bool KeyToRow(const Rows& rows, int32_t row, const KvelUIKeyboardEvent& event) override {
        return fImp ? fImp->KeyToRow(rows, row, event) : false;
    }
    bool UpdateMenuItem(const Rows& rows, KvelUIMenuItem& item) override;
    bool DoMenuCommand(const Rows& rows, KvelUIMenuItem& item) override;

protected:
    // Takes the imp (may be null).
    KvelUIPlatformSelectorOf(Selection* selection, Imp* imp) : fSelection(selection), fImp(imp) {}

private:
    Selection* fSelection;
    Imp* fImp;
};

extern template class KvelUIPlatformSelectorOf<KvelUIListSelector, KvelUIListSelection, KvelUIPlatformListSelectorImp>;
extern template class KvelUIPlatformSelectorOf<KvelUITreeSelector, KvelUITreeSelection, KvelUIPlatformTreeSelectorImp>;

class KvelUIPlatformListSelector
    : public KvelUIPlatformSelectorOf<KvelUIListSelector, KvelUIListSelection, KvelUIPlatformListSelectorImp> {
public:
    explicit KvelUIPlatformListSelector(KvelUIListSelection* selection);
};

class KvelUIPlatformTreeSelector
    : public KvelUIPlatformSelectorOf<KvelUITreeSelector, KvelUITreeSelection, KvelUIPlatformTreeSelectorImp> {
public:
    explicit KvelUIPlatformTreeSelector(KvelUITreeSelection* selection);
};

}  // namespace KvelUI
