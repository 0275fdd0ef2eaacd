/*
 * Declares picture buttons built on one pane class that holds a pointer state (normal, over or
 * pressed) and gets its pictures through four virtual getters. Each concrete class answers those
 * getters from its own state: the push button returns four stored pictures, the menu button
 * switches between two sets, and the radio and toggle buttons add a selection that starts at off.
 * SetImages is the matching virtual step that fills the pictures from a base name and group. The
 * icon button stands apart, deriving straight from the pane and working through a native
 * implementation object.
 */
#pragma once
// The picture buttons of palettes and tool bars. Image buttons draw the
// picture of their state from the resource manager and decide the click
// themselves over a bare custom-painted window; the icon button is a native
// button showing a picture.
#include <cstdint>
#include <string>
#include <vector>

#include "KvelUIConvertors.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIModel.h"
#include "KvelUIPane.h"
#include "KvelUIPaneImp.h"

namespace KvelUI {

// Only pointers to these types appear below, so the forward declarations are enough. A source that
// calls into a menu or deletes one needs the full definition.
class KvelUIMenuItem;
class KvelUIPopupMenu;

// What "pops" carries: the menu about to open, for listeners to fill.
class BroadcastSetupPopupMenuParameters : public KvelSys::BroadcastParameter {
public:
    BroadcastSetupPopupMenuParameters(KvelUIPopupMenu* menu, int32_t index) : fMenu(menu), fIndex(index) {}
    // Borrowed pointer: no destructor here frees it, so the menu must outlive the broadcast that
    // carries it.
    KvelUIPopupMenu* fMenu;
    int32_t fIndex;
};

class KvelUIPaneImageButtonImp : public virtual KvelUIPaneImp {
public:
    // KvelUIPaneImp is a virtual base, which C++ lets only the most derived class construct. This
    // class is abstract, so its own initialiser for that base never runs, and a concrete
    // implementation must pass the pane to KvelUIPaneImp itself.
    explicit KvelUIPaneImageButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame) = 0;
};

// Pointer states.
constexpr int32_t kImageButtonNormal = 0;
constexpr int32_t kImageButtonOver = 1;
constexpr int32_t kImageButtonPressed = 2;

class KvelUIPaneImageButton : public KvelUIPane {
public:
    // Loads the state pictures of the base name and group (none when
    // empty or when its base picture is missing).
    void SetImage(const std::string& baseName, const std::string& group);

    // Pure here, so it can't be called from this class's constructor, when the derived part
    // doesn't exist yet. A concrete class has to load its pictures from its own constructor or
    // later.
    virtual void SetImages(const std::string& baseName, const std::string& group) = 0;
    // This and the other three getters may return null: the picture pointers behind them start
    // null and stay so until a load succeeds. Test the result before using it.
    virtual KvelUIDrawingImage* GetNormalImage() = 0;
    virtual KvelUIDrawingImage* GetPressedImage() = 0;
    virtual KvelUIDrawingImage* GetOverImage() = 0;
    virtual KvelUIDrawingImage* GetDisabledImage() = 0;

    void GetMinimumSize(int32_t& width, int32_t& height) override;
    // Being disabled is not one of the pointer states, so fPointerState stays as it is here.
    // Repainting is enough, because the picture is chosen again when the pane draws.
    void Enabled() override { Invalidate(); }
    void Disabled() override { Invalidate(); }
    void Draw(const KvelUIRect& update) override;
    void WindowActivated(bool active) override { Invalidate(); }
    void MouseButton(const KvelUIPointerRecord& record) override;
    void MouseEntered(bool dragging, int32_t modifiers) override;
    void MouseExited(bool dragging, int32_t modifiers) override;

    int32_t GetPointerState() const { return fPointerState; }
    // The picture Draw shows now.
    KvelUIDrawingImage* GetShownImage();

protected:
    // The sole constructor, so subclass constructors that take a base name instead of a
    // description must still supply a description to it.
    KvelUIPaneImageButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    // The base name ("imag", a number of the window's string table, or
    // "imas") and group ("prfx" or "prfs") of a description; false without
    // a base name.
    static bool ReadImageName(KvelUIDescription description, uint32_t id, const KvelUIWindow* window,
                              std::string& baseName, std::string& group);

private:
    void SetPointerState(int32_t state, bool repaint);

    int32_t fPointerState = kImageButtonNormal;
    bool fTracking = false;
    int32_t fNaturalHeight = 0, fNaturalWidth = 0;
    // Kept under its own type because static_cast cannot go down from a virtual base such as
    // KvelUIPaneImp. Getting back here from a plain KvelUIPaneImp pointer would take a
    // dynamic_cast.
    KvelUIPaneImageButtonImp* fButtonImp = nullptr;
};

class KvelUIPaneImagePushButton : public KvelUIPaneImageButton {
public:
    KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id);
    KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                              const std::string& group);
    KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void HitAction(const KvelUIHitRecord& hit) override;
    void SetImages(const std::string& baseName, const std::string& group) override;
    KvelUIDrawingImage* GetNormalImage() override { return fNormal; }
    KvelUIDrawingImage* GetPressedImage() override { return fPressed; }
    KvelUIDrawingImage* GetOverImage() override { return fOver; }
    KvelUIDrawingImage* GetDisabledImage() override { return fDisabled; }

protected:
    // These four are protected because the menu button's getters return the same pointers while
    // its indicator is on. The class declares no destructor, so destroying the button does not
    // delete the pictures.
    KvelUIDrawingImage* fNormal = nullptr;
    KvelUIDrawingImage* fOver = nullptr;
    KvelUIDrawingImage* fPressed = nullptr;
    KvelUIDrawingImage* fDisabled = nullptr;
};

class KvelUIPaneImageMenuButton : public KvelUIPaneImagePushButton {
public:
    KvelUIPaneImageMenuButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                              const std::string& group);
    ~KvelUIPaneImageMenuButton() override;

    uint32_t GetKind() override;
    virtual void SetupMenu(KvelUIPopupMenu* menu);
    virtual void MenuItemChosen(KvelUIMenuItem* item);
    void HitAction(const KvelUIHitRecord& hit) override;
    void ClickAction(const KvelUIClickRecord& click) override;
    void MouseExited(bool dragging, int32_t modifiers) override;
    // While the push button's constructor runs, a virtual call reaches that class's SetImages and
    // not this override. The plain set can therefore be filled only once construction has got to
    // this class.
    void SetImages(const std::string& baseName, const std::string& group) override;
    // All four getters test the same flag, so the sets never mix: with fIndicator false, the
    // pressed picture is fPlainPressed and the over picture is fPlainOver.
    KvelUIDrawingImage* GetNormalImage() override { return fIndicator ? fNormal : fPlainNormal; }
    KvelUIDrawingImage* GetPressedImage() override { return fIndicator ? fPressed : fPlainPressed; }
    KvelUIDrawingImage* GetOverImage() override { return fIndicator ? fOver : fPlainOver; }
    KvelUIDrawingImage* GetDisabledImage() override { return fIndicator ? fDisabled : fPlainDisabled; }

    // Owned from now on.
    void SetMenu(KvelUIPopupMenu* menu);
    // Just stores the flag; it neither repaints nor opens or closes a menu.
    void SetMenuOnPress(bool on) { fMenuOnPress = on; }
    void SetShowsIndicator(bool on);
    void ShowMenu();
    KvelUIMenuItem* GetChosenItem() const { return fChosen; }

    // The menu button whose press-and-hold delay runs, or null.
    static KvelUIPaneImageMenuButton* GetArmedButton();

private:
    KvelUIDrawingImage* fPlainNormal = nullptr;
    KvelUIDrawingImage* fPlainPressed = nullptr;
    KvelUIDrawingImage* fPlainOver = nullptr;
    KvelUIDrawingImage* fPlainDisabled = nullptr;
    KvelUIPopupMenu* fMenu = nullptr;
    KvelUIPopupMenu* fCurrentMenu = nullptr;
    // Null until an item is chosen, so callers of GetChosenItem must expect null.
    KvelUIMenuItem* fChosen = nullptr;
    bool fMenuOnPress = false;
    bool fIndicator = true;
};

// The eight pictures of the radio and toggle buttons.
struct KvelUIImageButtonStateImages {
    KvelUIDrawingImage* off = nullptr;
    // The over and pressed pictures exist once, while off, on and mixed each have a disabled twin.
    // A pressed button thus looks the same whatever its selection, as both GetPressedImage
    // overrides return this one pressed picture.
    KvelUIDrawingImage* over = nullptr;
    KvelUIDrawingImage* pressed = nullptr;
    KvelUIDrawingImage* on = nullptr;
    KvelUIDrawingImage* mixed = nullptr;
    KvelUIDrawingImage* disabledOff = nullptr;
    KvelUIDrawingImage* disabledOn = nullptr;
    KvelUIDrawingImage* disabledMixed = nullptr;
    // Nothing changes when the base picture is missing.
    void Load(const std::string& baseName, const std::string& group);
};

// Selection states.
constexpr int32_t kImageRadioSelected = 0;
// Zero means selected here, the reverse of the toggle button, where 0 is off. Compare with the
// named constants; testing the number as a truth value would invert the meaning.
constexpr int32_t kImageRadioNotSelected = 1;
constexpr int32_t kImageRadioMixed = 2;

// A group is every image radio button of the parent of the same kind.
class KvelUIPaneImageRadioButton : public KvelUIPaneImageButton {
public:
    KvelUIPaneImageRadioButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                               const std::string& group);
    KvelUIPaneImageRadioButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

    uint32_t GetKind() override;
    void HitAction(const KvelUIHitRecord& hit) override;
    void SetImages(const std::string& baseName, const std::string& group) override { fImages.Load(baseName, group); }
    KvelUIDrawingImage* GetNormalImage() override;
    KvelUIDrawingImage* GetPressedImage() override { return fImages.pressed; }
    KvelUIDrawingImage* GetOverImage() override;
    KvelUIDrawingImage* GetDisabledImage() override;
    // Empty hooks, so a subclass can override either one without calling the base version.
    virtual void Selected() {}
    virtual void Deselected() {}

    // False for a mixed button too: state 2 is not 0, so a false result does not prove the button
    // is plainly unselected. GetSelectionState tells the two apart.
    bool IsSelected() const { return fSelection == kImageRadioSelected; }
    int32_t GetSelectionState() const { return fSelection; }
    void Select();
    int32_t GetSelectedIndex();
    uint32_t GetSelectedID();
    void SelectID(uint32_t id);
    void SelectIndex(int32_t index);
    void SetMixedIDs(const std::vector<uint32_t>& ids);
    void SetMixedIndices(const std::vector<int32_t>& indices);

private:
    // Returned by value, and no member stores the group, so there is no list to keep in step when
    // buttons come and go.
    std::vector<KvelUIPaneImageRadioButton*> Group();
    void SetSelectionState(int32_t state);

    KvelUIImageButtonStateImages fImages;
    int32_t fSelection = kImageRadioNotSelected;
};

// Toggle states: 0 off, 1 on, 2 mixed; model values 0, 1, -1.
class KvelUIPaneImageToggleButton : public KvelUIPaneImageButton {
public:
    KvelUIPaneImageToggleButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                                const std::string& group);
    // "sels" sets it on (non-zero) or off.
    KvelUIPaneImageToggleButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description);
    ~KvelUIPaneImageToggleButton() override;

    uint32_t GetKind() override;
    void HitAction(const KvelUIHitRecord& hit) override;
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void SetImages(const std::string& baseName, const std::string& group) override { fImages.Load(baseName, group); }
    KvelUIDrawingImage* GetNormalImage() override;
    KvelUIDrawingImage* GetPressedImage() override { return fImages.pressed; }
    KvelUIDrawingImage* GetOverImage() override;
    KvelUIDrawingImage* GetDisabledImage() override;

    int32_t GetState() const { return fState; }
    void SetState(int32_t state);
    // Reaches just states 0 and 1. Showing mixed takes SetState(2).
    void SetChecked(bool on) { SetState(on ? 1 : 0); }
    void Check() { SetState(1); }
    void Uncheck() { SetState(0); }
    // Mixed counts as not checked: state 2 gives false, just as 0 does. Use GetState where off and
    // mixed must be told apart.
    bool IsChecked() const { return fState == 1; }
    // Listened to, not owned.
    void SetModel(KvelUIModel* model);
    // Owned.
    void SetConvertor(KvelUITristateConvertor* convertor);
    // The two update calls run in opposite directions, this one from model to button and
    // UpdateModel from button to model. Mixed is 2 in the button but -1 in the model, so values
    // need translating and can't be copied across.
    void UpdateFromModel();
    void UpdateModel();

private:
    void Init();

    KvelUIImageButtonStateImages fImages;
    // Null until SetModel is given one, so a toggle can exist with no model and keep its state in
    // fState alone.
    KvelUIModel* fModel = nullptr;
    KvelUITristateConvertor* fConvertor = nullptr;
    int32_t fState = 0;
};

// Icon button types.
constexpr int32_t kIconButtonMenu = 0;
// Push is 1, so a zero-initialised type means a menu button and not a plain one.
constexpr int32_t kIconButtonPush = 1;
constexpr int32_t kIconButtonHoldMenu = 2;
constexpr int32_t kIconButtonToggle = 3;

class KvelUIPaneIconButtonImp : public virtual KvelUIPaneImp {
public:
    // As with the image button's implementation, the concrete class must construct the virtual
    // base KvelUIPaneImp itself.
    explicit KvelUIPaneIconButtonImp(KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // The picture is not kept.
    virtual bool Create(KvelUIPane* parent, const KvelUIRect& frame, KvelUIDrawingImage* picture) = 0;
    virtual void SetImage(KvelUIDrawingImage* picture) = 0;
    virtual void SetButtonType(int32_t type) = 0;
    virtual void SetChecked(bool on) = 0;
    virtual bool IsChecked() = 0;
};

class KvelUIPaneIconButton : public KvelUIPane {
public:
    KvelUIPaneIconButton(KvelUIPane* parent, uint32_t id, const std::string& baseName, const std::string& group);

    uint32_t GetKind() override;
    virtual void SetupMenu(KvelUIPopupMenu* menu);
    virtual void MenuItemChosen(KvelUIMenuItem* item);

    void SetImage(const std::string& baseName, const std::string& group);
    void SetButtonType(int32_t type);
    // Filled by the listeners of "pops"; the caller owns it.
    KvelUIPopupMenu* CreateMenu();

private:
    // The one data member this class adds: type, picture and checked state have no copy in the
    // pane, so they can't be read back from it without asking the implementation.
    KvelUIPaneIconButtonImp* fIconImp = nullptr;
};

}  // namespace KvelUI
