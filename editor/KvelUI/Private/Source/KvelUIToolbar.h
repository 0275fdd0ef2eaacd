#pragma once
// A window's toolbar: an ordered set of items (icon buttons, edit entries,
// search fields, dividers, fixed and flexible spaces) named by
// four-character codes, with a style and a size, rearranged by the user
// and remembered per toolbar in the user preferences. Items hold no
// callbacks: a button's command goes down the command chain as a
// temporary menu item, and its state comes from an item-update event that
// someone handles or else from the chain's status pass.
#include <cstdint>
#include <string>
#include <vector>

#include "KvelUIEvent.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPopupMenu;
class KvelUIToolbar;
class KvelUIWindow;

class KvelUIToolbarItem {
public:
    KvelUIToolbarItem(uint32_t kind, uint32_t identifier) : fKind(kind), fIdentifier(identifier) {}
    virtual ~KvelUIToolbarItem() = default;
    // A copy of every field.
    virtual KvelUIToolbarItem* Clone() const = 0;

    uint32_t GetKind() const { return fKind; }
    uint32_t GetIdentifier() const { return fIdentifier; }
    int32_t GetWord() const { return fWord; }
    void SetWord(int32_t word) { fWord = word; }
    const KvelSys::Core::uni16string& GetLabel() const { return fLabel; }
    void SetLabel(const KvelSys::Core::uni16string& text) { fLabel = text; }
    const KvelSys::Core::uni16string& GetSecondaryText() const { return fSecondaryText; }
    void SetSecondaryText(const KvelSys::Core::uni16string& text) { fSecondaryText = text; }
    bool IsEnabled() const { return fEnabled; }
    void SetEnabled(bool on) { fEnabled = on; }

protected:
    KvelUIToolbarItem(const KvelUIToolbarItem&) = default;
    KvelUIToolbarItem& operator=(const KvelUIToolbarItem&) = delete;

private:
    uint32_t fKind;
    uint32_t fIdentifier;
    int32_t fWord = 1;
    KvelSys::Core::uni16string fLabel;
    KvelSys::Core::uni16string fSecondaryText;
    bool fEnabled = true;
};

// A fixed space.
class KvelUIToolbarArea : public KvelUIToolbarItem {
public:
    KvelUIToolbarArea();
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarArea(*this); }
};

class KvelUIToolbarDivider : public KvelUIToolbarItem {
public:
    KvelUIToolbarDivider();
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarDivider(*this); }
};

// A space that takes the remaining width.
class KvelUIToolbarFlexibleArea : public KvelUIToolbarItem {
public:
    KvelUIToolbarFlexibleArea();
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarFlexibleArea(*this); }
};

class KvelUIToolbarEditEntry : public KvelUIToolbarItem {
public:
    explicit KvelUIToolbarEditEntry(uint32_t identifier);
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarEditEntry(*this); }
    const KvelSys::Core::uni16string& GetText() const { return fText; }
    void SetText(const KvelSys::Core::uni16string& text) { fText = text; }
    const KvelSys::Core::uni16string& GetPlaceholder() const { return fPlaceholder; }
    void SetPlaceholder(const KvelSys::Core::uni16string& text) { fPlaceholder = text; }

private:
    KvelSys::Core::uni16string fText;
    KvelSys::Core::uni16string fPlaceholder;
};

class KvelUIToolbarIconButton : public KvelUIToolbarItem {
public:
    // 0: the whole button opens a drop-down menu; 1 a plain button; 2 a
    // button with a separate drop-down arrow.
    enum : int32_t { kMenuButton = 0, kPlainButton = 1, kArrowButton = 2 };
    explicit KvelUIToolbarIconButton(uint32_t identifier);
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarIconButton(*this); }

    // Looked up through the resource manager.
    void SetIcon(const std::string& name, const std::string& group);
    const std::string& GetIconName() const { return fIconName; }
    const std::string& GetIconGroup() const { return fIconGroup; }
    int32_t GetButtonWord() const { return fButtonWord; }
    void SetButtonWord(int32_t word) { fButtonWord = word; }
    int32_t GetButtonKind() const { return fButtonKind; }
    void SetButtonKind(int32_t kind) { fButtonKind = kind; }
    uint32_t GetCommand() const { return fCommand; }
    void SetCommand(uint32_t code) { fCommand = code; }
    // Sent as a second command when the button is clicked again within the
    // double-click time; 0 for none.
    uint32_t GetDoubleClickCommand() const { return fDoubleClickCommand; }
    void SetDoubleClickCommand(uint32_t code) { fDoubleClickCommand = code; }
    void SetToggle(bool on) { fToggle = on; }
    bool IsToggle() const { return fToggle; }
    // Ignored unless the button toggles.
    void SetPressed(bool on);
    bool IsPressed() const { return fPressed; }
    bool IsOn() const { return fToggle && fPressed; }

private:
    std::string fIconName;
    std::string fIconGroup;
    int32_t fButtonWord = 0;
    int32_t fButtonKind = kPlainButton;
    uint32_t fCommand = 0;
    uint32_t fDoubleClickCommand = 0;
    bool fToggle = false;
    bool fPressed = false;
};

class KvelUIToolbarSearchField : public KvelUIToolbarItem {
public:
    explicit KvelUIToolbarSearchField(uint32_t identifier);
    KvelUIToolbarItem* Clone() const override { return new KvelUIToolbarSearchField(*this); }

    int32_t GetFieldWord() const { return fFieldWord; }
    void SetFieldWord(int32_t word) { fFieldWord = word; }
    // Shown while the field is empty and not focused.
    const KvelSys::Core::uni16string& GetPlaceholder() const { return fPlaceholder; }
    void SetPlaceholder(const KvelSys::Core::uni16string& text) { fPlaceholder = text; }
    const KvelSys::Core::uni16string& GetSecondText() const { return fSecondText; }
    void SetSecondText(const KvelSys::Core::uni16string& text) { fSecondText = text; }
    const KvelSys::Core::uni16string& GetSearchText() const { return fSearchText; }
    void SetSearchText(const KvelSys::Core::uni16string& text) { fSearchText = text; }

private:
    int32_t fFieldWord = 0;
    KvelSys::Core::uni16string fPlaceholder;
    KvelSys::Core::uni16string fSecondText;
    KvelSys::Core::uni16string fSearchText;
};

// 'utbi': a handler that takes it sets the item's state itself (label,
// enabled, pressed) and marks it handled.
class KvelUIToolbarItemUpdateEvent : public KvelUIEvent {
public:
    KvelUIToolbarItemUpdateEvent(KvelUIToolbarItem* item, KvelUIWindow* window);
    ~KvelUIToolbarItemUpdateEvent() override;
    KvelUIToolbarItem* GetItem() const { return fItem; }
    KvelUIWindow* GetWindow() const { return fWindow; }

private:
    KvelUIToolbarItem* fItem;
    KvelUIWindow* fWindow;
};

// 'utbm': handlers fill the menu before it is shown.
class KvelUIToolbarItemMenuUpdateEvent : public KvelUIEvent {
public:
    KvelUIToolbarItemMenuUpdateEvent(KvelUIPopupMenu* menu, KvelUIToolbarItem* item, int32_t index = 0);
    ~KvelUIToolbarItemMenuUpdateEvent() override;
    KvelUIPopupMenu* GetMenu() const { return fMenu; }
    KvelUIToolbarItem* GetItem() const { return fItem; }
    int32_t GetIndex() const { return fIndex; }

private:
    KvelUIPopupMenu* fMenu;
    KvelUIToolbarItem* fItem;
    int32_t fIndex;
};

// 'tbch': after each character typed into a search field, its search text
// already updated.
class KvelUIToolbarItemChangedEvent : public KvelUIEvent {
public:
    explicit KvelUIToolbarItemChangedEvent(KvelUIToolbarItem* item, void* parameter = nullptr);
    ~KvelUIToolbarItemChangedEvent() override;
    KvelUIToolbarItem* GetItem() const { return fItem; }
    void* GetParameter() const { return fParameter; }

private:
    KvelUIToolbarItem* fItem;
    void* fParameter;
};

class KvelUIToolbarImp {
public:
    explicit KvelUIToolbarImp(KvelUIToolbar* toolbar) : fToolbar(toolbar) {}
    virtual ~KvelUIToolbarImp() = default;
    KvelUIToolbarImp(const KvelUIToolbarImp&) = delete;
    KvelUIToolbarImp& operator=(const KvelUIToolbarImp&) = delete;

    // Makes the platform toolbar in the window and shows the current items.
    virtual void AttachToWindow(KvelUIWindow* window) = 0;
    virtual void DetachFromWindow(KvelUIWindow* window) = 0;
    virtual void* GetPlatformToolbar(KvelUIWindow* window) = 0;
    virtual void SetStyle(int32_t style) = 0;
    virtual void SetSize(int32_t size) = 0;
    virtual void SetDisplayMode(int32_t mode) {}
    // Takes the item and keeps a clone of it as well.
    virtual void AddItem(KvelUIToolbarItem* item) = 0;
    // Also the current order while that is empty.
    virtual void SetDefaultItems(const std::vector<uint32_t>& identifiers) = 0;
    // The current order; the controls are built anew.
    virtual void SetItems(const std::vector<uint32_t>& identifiers) = 0;
    virtual void Update(KvelUIWindow* window) = 0;
    virtual int32_t GetStyle() = 0;
    virtual int32_t GetSize() = 0;
    virtual std::vector<uint32_t> GetItems() = 0;

    KvelUIToolbar* GetToolbar() const { return fToolbar; }

private:
    KvelUIToolbar* fToolbar;
};

class KvelUIToolbar {
public:
    enum : int32_t { kIconOnly = 0, kLabelOnly = 1, kIconAndLabel = 2 };
    enum : int32_t { kNormalSize = 0, kSmallSize = 1 };

    // The identifier names the toolbar in the preferences.
    explicit KvelUIToolbar(uint32_t identifier);
    ~KvelUIToolbar();
    KvelUIToolbar(const KvelUIToolbar&) = delete;
    KvelUIToolbar& operator=(const KvelUIToolbar&) = delete;

    uint32_t GetIdentifier() const { return fIdentifier; }
    KvelUIToolbarImp* GetImp() const { return fImp; }
    void AddItem(KvelUIToolbarItem* item);
    void SetStyle(int32_t style);
    void SetSize(int32_t size);
    void SetDefaultItems(const std::vector<uint32_t>& identifiers);
    void SetItems(const std::vector<uint32_t>& identifiers);
    std::vector<uint32_t> GetItems() const;
    void Update(KvelUIWindow* window);
    // "Toolbars" / the identifier / "Toolbar" of the user preferences.
    void LoadSettings();
    void SaveSettings();

private:
    uint32_t fIdentifier;
    KvelUIToolbarImp* fImp = nullptr;
};

std::string ToolbarStyleText(int32_t style);
std::string ToolbarSizeText(int32_t size);
int32_t ToolbarStyleFromText(const std::string& text);
int32_t ToolbarSizeFromText(const std::string& text);

// The command identifier of a button's item code, the same in every
// window: 0 for the divider, else 50000 + the number of codes known when
// the code was first asked for.
int32_t ToolbarButtonIdentifier(uint32_t itemCode);

// A click on a button: a temporary enabled menu item with the button's
// command and label goes down the command chain; a second click within
// the double-click time then sends the double-click command (when set).
// Whether the chain took the first command.
bool RunToolbarButtonCommand(const KvelUIToolbarIconButton& button, bool secondClick);
// The state of an item for a window: a handled 'utbi' leaves it to the
// handler (true); else a temporary disabled menu item with the button's
// command and text is asked through the window's status walk and the item
// is enabled exactly when that ends enabled (an item without a command is
// enabled); false.
bool UpdateToolbarItemState(KvelUIToolbarItem& item, KvelUIWindow* window,
                            const KvelSys::Core::uni16string& shownText);

}  // namespace KvelUI
