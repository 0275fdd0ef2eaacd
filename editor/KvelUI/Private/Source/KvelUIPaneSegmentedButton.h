#pragma once
// A row of segments acting as push buttons, one-of-many choices,
// independent toggles or menu openers, and a search field with a
// placeholder, a search (or cancel) icon and an optional menu. Their
// behaviour lives mostly in their imps.
#include <cstdint>
#include <string>

#include "KvelUIDrawingImage.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

class KvelUIMenuItem;
class KvelUIPopupMenu;

// Segment types; 4, 5 and 6 act as 1, 2 and 3.
constexpr int32_t kSegmentMenu = 0;
constexpr int32_t kSegmentPush = 1;
constexpr int32_t kSegmentChoice = 2;
constexpr int32_t kSegmentToggle = 3;

// Indices outside the segments are ignored (false for the questions).
class KvelUIPaneSegmentedButtonImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneSegmentedButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    // Adds push segments up to the count; never removes any.
    virtual void SetSegmentCount(int32_t count) = 0;
    virtual void SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text) = 0;
    virtual void SetSegmentImage(int32_t index, const std::string& baseName, const std::string& group) = 0;
    virtual void SetSegmentImage(int32_t index, KvelUIDrawingImage* picture) = 0;
    virtual void SetSegmentType(int32_t index, int32_t type) = 0;
    virtual void SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text) = 0;
    virtual void SetSegmentEnabled(int32_t index, bool on) = 0;
    // Reports like a click when it selects.
    virtual void SetSegmentSelected(int32_t index, bool on) = 0;
    virtual bool IsSegmentEnabled(int32_t index) = 0;
    virtual bool IsSegmentSelected(int32_t index) = 0;
};

class KvelUIPaneSegmentedButton : public KvelUIPane {
public:
    KvelUIPaneSegmentedButton(KvelUIPane* parent, uint32_t id);

    uint32_t GetKind() override;
    virtual void SetupMenu(KvelUIPopupMenu* menu, int32_t index);
    virtual void MenuItemChosen(KvelUIMenuItem* item);

    void SetSegmentCount(int32_t count);
    void SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text);
    void SetSegmentImage(int32_t index, const std::string& baseName, const std::string& group);
    void SetSegmentImage(int32_t index, KvelUIDrawingImage* picture);
    void SetSegmentType(int32_t index, int32_t type);
    void SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text);
    void SetSegmentEnabled(int32_t index, bool on);
    void SetSegmentSelected(int32_t index, bool on);
    bool IsSegmentEnabled(int32_t index);
    bool IsSegmentSelected(int32_t index);
    // Filled by the listeners of "pops"; the caller owns it.
    KvelUIPopupMenu* CreateMenu(int32_t index);

private:
    KvelUIPaneSegmentedButtonImp* fSegmentsImp = nullptr;
};

class KvelUIPaneSearchFieldImp : public virtual KvelUIPaneImp {
public:
    explicit KvelUIPaneSearchFieldImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
    virtual void SetPlaceholder(const KvelSys::Core::uni16string& text) = 0;
    // Counts only for the preferred width.
    virtual void SetDescription(const KvelSys::Core::uni16string& text) = 0;
    virtual void SetHasMenu(bool on) = 0;
};

// Every change of the text broadcasts "vale", Return or Enter "vala".
// Keys typed into it never reach the command chain as shortcuts.
class KvelUIPaneSearchField : public KvelUIPane {
public:
    KvelUIPaneSearchField(KvelUIPane* parent, uint32_t id);

    uint32_t GetKind() override;
    void ValueChanged() override;
    void ValueAccepted() override;
    void HandleEvent(KvelUIEvent& event) override;
    virtual void SetupMenu(KvelUIPopupMenu* menu);
    virtual void MenuItemChosen(KvelUIMenuItem* item);

    void SetPlaceholder(const KvelSys::Core::uni16string& text);
    void SetDescription(const KvelSys::Core::uni16string& text);
    void SetHasMenu(bool on);

private:
    KvelUIPaneSearchFieldImp* fSearchImp = nullptr;
};

}  // namespace KvelUI
