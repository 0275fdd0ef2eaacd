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

using KvelUIListRows = std::vector<int32_t>;
using KvelUITreeRows = std::vector<KvelUITreePath>;

class KvelUIListSelector {
public:
    virtual ~KvelUIListSelector();
    virtual bool ClickRow(const KvelUIListRows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
    // True when the selector handled the item's status or command.
    virtual bool UpdateMenuItem(const KvelUIListRows& rows, KvelUIMenuItem& item) = 0;
    virtual bool DoMenuCommand(const KvelUIListRows& rows, KvelUIMenuItem& item) = 0;
};

class KvelUITreeSelector {
public:
    virtual ~KvelUITreeSelector();
    virtual bool ClickRow(const KvelUITreeRows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
    virtual bool UpdateMenuItem(const KvelUITreeRows& rows, KvelUIMenuItem& item) = 0;
    virtual bool DoMenuCommand(const KvelUITreeRows& rows, KvelUIMenuItem& item) = 0;
};

// Every press or plain arrow key selects exactly the row it reaches; a
// press below the last row (-1) changes nothing but counts as handled.
// Menu commands are left to others. Nothing without a selection, and
// nothing for a row outside the rows.
class KvelUISingleListSelector : public KvelUIListSelector {
public:
    explicit KvelUISingleListSelector(KvelUIListSelection* selection) : fSelection(selection) {}
    bool ClickRow(const KvelUIListRows& rows, int32_t row, const KvelUIPanePointerRecord& event) override;
    // Only without modifiers.
    bool KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) override;
    bool UpdateMenuItem(const KvelUIListRows& rows, KvelUIMenuItem& item) override { return false; }
    bool DoMenuCommand(const KvelUIListRows& rows, KvelUIMenuItem& item) override { return false; }

private:
    KvelUIListSelection* fSelection;
};

class KvelUISingleTreeSelector : public KvelUITreeSelector {
public:
    explicit KvelUISingleTreeSelector(KvelUITreeSelection* selection) : fSelection(selection) {}
    bool ClickRow(const KvelUITreeRows& rows, int32_t row, const KvelUIPanePointerRecord& event) override;
    bool KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) override;
    bool UpdateMenuItem(const KvelUITreeRows& rows, KvelUIMenuItem& item) override { return false; }
    bool DoMenuCommand(const KvelUITreeRows& rows, KvelUIMenuItem& item) override { return false; }

private:
    KvelUITreeSelection* fSelection;
};

// The platform's own press and arrow-key rules on a selection, made by the
// imp factory with the selection.
class KvelUIPlatformListSelectorImp {
public:
    virtual ~KvelUIPlatformListSelectorImp();
    virtual bool ClickRow(const KvelUIListRows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
};

class KvelUIPlatformTreeSelectorImp {
public:
    virtual ~KvelUIPlatformTreeSelectorImp();
    virtual bool ClickRow(const KvelUITreeRows& rows, int32_t row, const KvelUIPanePointerRecord& event) = 0;
    virtual bool KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) = 0;
};

// Presses and keys go to the platform's imp (false without one); 'sela'
// and 'dsla' are handled here, keeping the anchor and last-selected
// markers, with one change message at most.
class KvelUIPlatformListSelector : public KvelUIListSelector {
public:
    explicit KvelUIPlatformListSelector(KvelUIListSelection* selection);
    ~KvelUIPlatformListSelector() override;
    KvelUIPlatformListSelector(const KvelUIPlatformListSelector&) = delete;
    KvelUIPlatformListSelector& operator=(const KvelUIPlatformListSelector&) = delete;

    bool ClickRow(const KvelUIListRows& rows, int32_t row, const KvelUIPanePointerRecord& event) override;
    bool KeyToRow(const KvelUIListRows& rows, int32_t row, const KvelUIKeyboardEvent& event) override;
    bool UpdateMenuItem(const KvelUIListRows& rows, KvelUIMenuItem& item) override;
    bool DoMenuCommand(const KvelUIListRows& rows, KvelUIMenuItem& item) override;

private:
    KvelUIListSelection* fSelection;
    KvelUIPlatformListSelectorImp* fImp;
};

class KvelUIPlatformTreeSelector : public KvelUITreeSelector {
public:
    explicit KvelUIPlatformTreeSelector(KvelUITreeSelection* selection);
    ~KvelUIPlatformTreeSelector() override;
    KvelUIPlatformTreeSelector(const KvelUIPlatformTreeSelector&) = delete;
    KvelUIPlatformTreeSelector& operator=(const KvelUIPlatformTreeSelector&) = delete;

    bool ClickRow(const KvelUITreeRows& rows, int32_t row, const KvelUIPanePointerRecord& event) override;
    bool KeyToRow(const KvelUITreeRows& rows, int32_t row, const KvelUIKeyboardEvent& event) override;
    bool UpdateMenuItem(const KvelUITreeRows& rows, KvelUIMenuItem& item) override;
    bool DoMenuCommand(const KvelUITreeRows& rows, KvelUIMenuItem& item) override;

private:
    KvelUITreeSelection* fSelection;
    KvelUIPlatformTreeSelectorImp* fImp;
};

}  // namespace KvelUI
