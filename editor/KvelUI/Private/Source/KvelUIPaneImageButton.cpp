/*
 * Implements buttons drawn from named pictures, one per state. SetImages looks the state pictures
 * up by suffix, composes missing ones from the base picture, and stores them in the resource
 * manager for later buttons. The shared base turns pointer events into a pointer state and a hit;
 * the push, menu, radio and toggle kinds decide what a hit does and which picture stands for a
 * state. Menu buttons share one hold timer, so at most one is armed at a time, and toggle buttons
 * also stay in step with a model. The icon button hands its picture to a native control instead.
 */
#include "KvelUIPaneImageButton.h"

#include <algorithm>
#include <memory>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIDrawing.h"
#include "KvelUIImageCompositing.h"
#include "KvelUIImpFactory.h"
#include "KvelUIMenu.h"
#include "KvelUIOneShotTimer.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIResourceManager.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

constexpr const char* kStockGroup = "KvelUI";

KvelUIDrawingImage* Find(const std::string& name, const std::string& group) {
    return KvelUIResourceManager::Instance().GetImage(name, group.c_str());
}

// A made picture goes into the resource manager under its name, so the
// next button of the base name finds it ready.
KvelUIDrawingImage* Keep(KvelUIDrawingImage* made, const std::string& name, const std::string& group) {
    if (made) KvelUIResourceManager::Instance().AddImage(made, name, group.c_str());
    return made;
}

// The state picture of the name, else the base laid over the stock
// background (null without it).
KvelUIDrawingImage* OnBackground(const std::string& name, const std::string& group, const char* background,
                                 const KvelUIDrawingImage* base) {
    if (KvelUIDrawingImage* found = Find(name, group)) return found;
    KvelUIDrawingImage* stock = KvelUIResourceManager::Instance().GetImage(background, kStockGroup);
    return Keep(CompositeOnBackground(stock, base), name, group);
}

// Follows the same scheme as OnBackground: a ready picture of that name wins, and otherwise a
// disabled look is made from the given picture and kept.
KvelUIDrawingImage* Faded(const std::string& name, const std::string& group, const KvelUIDrawingImage* from) {
    if (KvelUIDrawingImage* found = Find(name, group)) return found;
    return Keep(MakeDisabledImage(from), name, group);
}

// The process-wide press-and-hold delay of the menu buttons; its target is
// cleared by a target that goes away while armed.
class KvelUIClickAndHoldTimer : public KvelUIOneShotTimer {
public:
    KvelUIClickAndHoldTimer() : KvelUIOneShotTimer(0.3) {}
    void Fire() override {
        // The target is copied and cleared before the menu opens, because ShowMenu ends the press
        // and that can reach HitAction, which stops this same timer.
        KvelUIPaneImageMenuButton* target = fTarget;
        fTarget = nullptr;
        if (target) target->ShowMenu();
    }
    void Stopped() override { fTarget = nullptr; }
    KvelUIPaneImageMenuButton* fTarget = nullptr;
};

KvelUIClickAndHoldTimer& HoldTimer() {
    // Constructed on the first call, so code that only wants to cancel a hold checks
    // gHoldTimerMade first and does not create a timer for nothing.
    static KvelUIClickAndHoldTimer timer;
    return timer;
}

bool gHoldTimerMade = false;

// The way in for arming; it records that the timer now exists.
KvelUIClickAndHoldTimer& UseHoldTimer() {
    gHoldTimerMade = true;
    return HoldTimer();
}

}  // namespace

// Image buttons.

KvelUIPaneImageButton::KvelUIPaneImageButton(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateImageButtonImp, this));
    fButtonImp = dynamic_cast<KvelUIPaneImageButtonImp*>(GetImp());
    if (fButtonImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fButtonImp->Create(GetParent(), native);
    }
    FinishCreate();
    // Needed for the enter and exit calls that drive the over state. No pictures are loaded in
    // this constructor, because SetImages is virtual and a derived class's version cannot run yet.
    SetMouseTracking(true);
}

// Each text found replaces the caller's value and a missing one leaves it alone. The group may
// therefore be filled even when the result is false, which only means that there is no base name.
bool KvelUIPaneImageButton::ReadImageName(KvelUIDescription description, uint32_t id, const KvelUIWindow* window,
                                          std::string& baseName, std::string& group) {
    if (!description) return false;
    if (const char* text = ReadDescriptionString(description, id, FourCharCode("prfx"), FourCharCode("prfs"), window))
        group = text;
    if (const char* text = ReadDescriptionString(description, id, FourCharCode("imag"), FourCharCode("imas"), window))
        baseName = text;
    return !baseName.empty();
}

// The pictures come from the derived class's SetImages. The minimum size follows the normal
// picture, and without one the earlier size stays.
void KvelUIPaneImageButton::SetImage(const std::string& baseName, const std::string& group) {
    SetImages(baseName, group);
    if (KvelUIDrawingImage* normal = GetNormalImage()) {
        fNaturalWidth = int32_t(normal->GetWidth());
        fNaturalHeight = int32_t(normal->GetHeight());
    }
    Invalidate();
}

void KvelUIPaneImageButton::GetMinimumSize(int32_t& width, int32_t& height) {
    width = fNaturalWidth;
    height = fNaturalHeight;
}

KvelUIDrawingImage* KvelUIPaneImageButton::GetShownImage() {
    // Being disabled outranks the pointer state, so a disabled button shows no over or pressed
    // look.
    if (!IsEffectivelyEnabled()) return GetDisabledImage();
    if (fPointerState == kImageButtonOver) return GetOverImage();
    if (fPointerState == kImageButtonPressed) return GetPressedImage();
    return GetNormalImage();
}

void KvelUIPaneImageButton::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(this, 2);
    if (!drawing.BeginDrawing()) return;
    KvelUIDrawingImage* image = GetShownImage();
    // Without a usable picture for the state, a cross over the whole frame is drawn instead.
    if (image && image->IsValid()) {
        drawing.DrawImage(*image);
    } else {
        const double width = RectWidth(GetFrame()), height = RectHeight(GetFrame());
        drawing.BeginPath(0);
        drawing.MoveTo(0.5, 0.5);
        drawing.LineTo(width - 0.5, height - 0.5);
        drawing.MoveTo(width - 0.5, 0.5);
        drawing.LineTo(0.5, height - 0.5);
        drawing.EndPath();
        drawing.SetLineWidth(1.0);
        drawing.PaintPath(kPathStroke);
    }
    drawing.EndDrawing();
}

// With repaint false the state changes silently, for cases where the look does not depend on it.
void KvelUIPaneImageButton::SetPointerState(int32_t state, bool repaint) {
    if (state == fPointerState) return;
    fPointerState = state;
    if (repaint) Invalidate();
}

void KvelUIPaneImageButton::MouseEntered(bool dragging, int32_t) {
    // The button still looks pressed although nothing is being dragged, so the press ended
    // elsewhere and is dropped without a hit.
    if (!dragging && fPointerState == kImageButtonPressed) {
        fPointerState = kImageButtonOver;
        fTracking = false;
        Invalidate();
    }
    // A press dragged out and back in shows as pressed again, because fTracking survives an exit
    // during a drag.
    if (IsEnabled()) SetPointerState(fTracking ? kImageButtonPressed : kImageButtonOver, true);
}

void KvelUIPaneImageButton::MouseExited(bool dragging, int32_t) {
    if (!dragging && fPointerState == kImageButtonPressed) {
        fPointerState = kImageButtonNormal;
        fTracking = false;
        Invalidate();
    }
    // Shows normal while the pointer is outside but leaves fTracking set during a drag, so coming
    // back resumes the press. A disabled button looks the same either way and is not repainted.
    SetPointerState(kImageButtonNormal, IsEnabled());
}

void KvelUIPaneImageButton::MouseButton(const KvelUIPointerRecord& record) {
    const KvelUIRect& visible = GetVisibleRect();
    // Tested against the visible part only, with its edges counted as inside.
    const bool inside = record.v >= visible.top && record.v <= visible.bottom && record.h >= visible.left &&
                        record.h <= visible.right;
    // A release outside, or on a button disabled or hidden meanwhile, cancels the press without a
    // hit.
    if (!inside || !IsEffectivelyEnabled() || !IsEffectivelyVisible()) {
        fTracking = false;
        return;
    }
    if (record.buttonDown) {
        SetPointerState(kImageButtonPressed, true);
        fTracking = true;
    } else if (fTracking) {
        // The press is closed before the hit goes out, so a second release arriving later finds
        // fTracking false and causes no second hit. The button is used again after the broadcast,
        // so a listener must not destroy it there.
        fPointerState = kImageButtonOver;
        fTracking = false;
        BroadcastHitAction({0, record.modifiers});
        Invalidate();
    }
}

// Push buttons.

KvelUIPaneImagePushButton::KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id)
    : KvelUIPaneImageButton(parent, id, nullptr) {}

KvelUIPaneImagePushButton::KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                                                     const std::string& group)
    : KvelUIPaneImageButton(parent, id, nullptr) {
    if (!baseName.empty()) SetImage(baseName, group);
}

KvelUIPaneImagePushButton::KvelUIPaneImagePushButton(KvelUIPane* parent, uint32_t id,
                                                     KvelUIDescription description)
    : KvelUIPaneImageButton(parent, id, description) {
    std::string baseName, group;
    if (ReadImageName(description, GetID(), GetWindow(), baseName, group)) SetImage(baseName, group);
}

uint32_t KvelUIPaneImagePushButton::GetKind() { return FourCharCode("impb"); }

// Sent for a completed click; the press alone announces nothing.
void KvelUIPaneImagePushButton::HitAction(const KvelUIHitRecord&) { BroadcastMessage(FourCharCode("pvlu")); }

void KvelUIPaneImagePushButton::SetImages(const std::string& baseName, const std::string& group) {
    KvelUIDrawingImage* base = Find(baseName, group);
    // Without the base picture nothing is changed, even if pictures for single states exist under
    // its name.
    if (!base) return;
    fNormal = Find(baseName + "_Off", group);
    if (!fNormal) {
        KvelUIDrawingImage* background = KvelUIResourceManager::Instance().GetImage("BackgroundOff", kStockGroup);
        // Lacking the stock background, the bare base serves as the normal picture.
        fNormal = background ? Keep(CompositeOnBackground(background, base), baseName + "_Off", group) : base;
    }
    fOver = OnBackground(baseName + "_Over", group, "BackgroundOver", base);
    fPressed = OnBackground(baseName + "_Pressed", group, "BackgroundPressed", base);
    // Made from the normal picture, so it has to come after that one is settled.
    fDisabled = Faded(baseName + "_Disabled", group, fNormal);
}

// Menu buttons.

KvelUIPaneImageMenuButton::KvelUIPaneImageMenuButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                                                     const std::string& group)
    : KvelUIPaneImagePushButton(parent, id, baseName, group) {
    // The push button's constructor could only run its own loading.
    if (!baseName.empty()) SetImage(baseName, group);
}

KvelUIPaneImageMenuButton::~KvelUIPaneImageMenuButton() {
    // The timer must not fire into a destroyed button. It is stopped only when this button is its
    // target, so another button's hold goes on.
    if (gHoldTimerMade && HoldTimer().fTarget == this) HoldTimer().Stop();
    // fCurrentMenu is either fMenu itself or a menu built by ShowMenu. The comparison keeps one
    // object from being deleted twice.
    if (fCurrentMenu != fMenu) delete fCurrentMenu;
    delete fMenu;
}

// Null when no timer was ever made or none is running.
KvelUIPaneImageMenuButton* KvelUIPaneImageMenuButton::GetArmedButton() {
    return gHoldTimerMade && HoldTimer().IsRunning() ? HoldTimer().fTarget : nullptr;
}

uint32_t KvelUIPaneImageMenuButton::GetKind() { return FourCharCode("immb"); }

// Called for a fresh, empty menu when no fixed one was set; listeners to "pops" add the items
// through the parameter.
void KvelUIPaneImageMenuButton::SetupMenu(KvelUIPopupMenu* menu) {
    BroadcastSetupPopupMenuParameters parameters(menu, 0);
    BroadcastMessage(FourCharCode("pops"), &parameters);
}

void KvelUIPaneImageMenuButton::MenuItemChosen(KvelUIMenuItem* item) {
    KvelSys::BroadcastSingleParameter<KvelUIMenuItem*> parameter(item);
    BroadcastMessage(FourCharCode("pope"), &parameter);
}

void KvelUIPaneImageMenuButton::HitAction(const KvelUIHitRecord& hit) {
    // A release before the delay has run out cancels the menu, and the click counts as an ordinary
    // push.
    if (gHoldTimerMade) HoldTimer().Stop();
    KvelUIPaneImagePushButton::HitAction(hit);
}

void KvelUIPaneImageMenuButton::ClickAction(const KvelUIClickRecord&) {
    if (fMenuOnPress) {
        ShowMenu();
        return;
    }
    KvelUIClickAndHoldTimer& timer = UseHoldTimer();
    // Has to come before the target is set, because Stopped clears fTarget. It also disarms any
    // other button that was waiting.
    timer.Stop();
    timer.fTarget = this;
    timer.Start();
    fChosen = nullptr;
}

void KvelUIPaneImageMenuButton::MouseExited(bool dragging, int32_t modifiers) {
    // Leaving the button gives up the hold, so the menu does not open once the pointer is
    // elsewhere.
    if (gHoldTimerMade) HoldTimer().Stop();
    KvelUIPaneImageButton::MouseExited(dragging, modifiers);
}

void KvelUIPaneImageMenuButton::SetImages(const std::string& baseName, const std::string& group) {
    // Fills fNormal, fOver and fPressed with the plain pictures, which the loop below moves to the
    // plain members.
    KvelUIPaneImagePushButton::SetImages(baseName, group);
    KvelUIDrawingImage* indicator = KvelUIResourceManager::Instance().GetImage("ForegroundMenuButton", kStockGroup);
    // Without the stock indicator the button keeps the push button's pictures.
    if (!indicator) return;
    struct Pair {
        KvelUIDrawingImage** withIndicator;
        KvelUIDrawingImage** plain;
        const char* suffix;
    };
    // Pointers to the members, so that one loop can replace them. For the base name "Zoom" the
    // first row looks up "Zoom_MenuButton_Off" and, if it is missing, makes it from the plain
    // normal picture.
    const Pair pairs[] = {{&fNormal, &fPlainNormal, "_MenuButton_Off"},
                          {&fOver, &fPlainOver, "_MenuButton_Over"},
                          {&fPressed, &fPlainPressed, "_MenuButton_Pressed"}};
    for (const Pair& pair : pairs) {
        KvelUIDrawingImage* plain = *pair.withIndicator;
        KvelUIDrawingImage* marked = Find(baseName + pair.suffix, group);
        if (!marked && plain) marked = Keep(AddMenuIndicator(plain, indicator), baseName + pair.suffix, group);
        *pair.plain = plain;
        *pair.withIndicator = marked;
    }
    // Both disabled pictures are made from the normal pair set by the loop, one with the indicator
    // and one without, so they have to follow it.
    fDisabled = Faded(baseName + "_MenuButton_DisabledOff", group, fNormal);
    fPlainDisabled = Faded(baseName + "_MenuButton_NoIndicator_DisabledOff", group, fPlainNormal);
}

// Takes over the menu and deletes the one held before, so the new menu must be a different object.
// The last choice is forgotten because it belonged to the old menu.
void KvelUIPaneImageMenuButton::SetMenu(KvelUIPopupMenu* menu) {
    if (fCurrentMenu != fMenu) delete fCurrentMenu;
    delete fMenu;
    fCurrentMenu = nullptr;
    fChosen = nullptr;
    fMenu = menu;
}

void KvelUIPaneImageMenuButton::SetShowsIndicator(bool on) {
    fIndicator = on;
    Invalidate();
}

void KvelUIPaneImageMenuButton::ShowMenu() {
    // A menu built for the last showing is kept until now, so that its chosen item stays valid
    // after the choice was announced.
    if (fCurrentMenu != fMenu) delete fCurrentMenu;
    fCurrentMenu = nullptr;
    if (!fMenu) {
        fCurrentMenu = new KvelUIPopupMenu;
        SetupMenu(fCurrentMenu);
    } else {
        fCurrentMenu = fMenu;
    }
    // An empty menu is not opened, and the press goes on as usual.
    if (fCurrentMenu->GetItemCount() == 0) return;
    // The menu opens at the button's lower left corner; the point takes the vertical value first.
    const KvelUIRect& screen = GetScreenFrame();
    fChosen = fCurrentMenu->PopUp(KvelUIPoint{screen.bottom, screen.left});
    // The open menu took the release; it ends the press here.
    KvelUIPointerRecord release;
    // Stands for a release at the middle of the button, so it counts as inside: a frame 30 wide
    // and 24 high gives v 12 and h 15.
    release.buttonDown = 0;
    release.v = RectHeight(GetFrame()) / 2;
    release.h = RectWidth(GetFrame()) / 2;
    release.button = 0;
    release.clickCount = 1;
    DispatchMouseButton(release);
    // Announced after the press has ended, so listeners find the button released. With nothing
    // chosen, no message is sent.
    if (fChosen) MenuItemChosen(fChosen);
    Invalidate();
}

// The radio and toggle buttons' pictures.

void KvelUIImageButtonStateImages::Load(const std::string& baseName, const std::string& group) {
    KvelUIDrawingImage* base = Find(baseName, group);
    // A missing base leaves the pictures loaded earlier in place.
    if (!base) return;
    off = Find(baseName + "_Off", group);
    if (!off) {
        KvelUIDrawingImage* background = KvelUIResourceManager::Instance().GetImage("BackgroundOff", kStockGroup);
        off = background ? Keep(CompositeOnBackground(background, base), baseName + "_Off", group) : base;
    }
    over = OnBackground(baseName + "_Over", group, "BackgroundOver", base);
    pressed = OnBackground(baseName + "_Pressed", group, "BackgroundPressed", base);
    on = OnBackground(baseName + "_On", group, "BackgroundOn", base);
    mixed = Find(baseName + "_Mixed", group);
    // Blended from the off and on pictures, so both have to be settled first.
    if (!mixed) mixed = Keep(MakeMixedImage(off, on), baseName + "_Mixed", group);
    // Each disabled picture is made from its own enabled one, which keeps the three selection
    // states apart on a disabled button.
    disabledOff = Faded(baseName + "_DisabledOff", group, off);
    disabledOn = Faded(baseName + "_DisabledOn", group, on);
    disabledMixed = Faded(baseName + "_DisabledMixed", group, mixed);
}

// Radio buttons.

KvelUIPaneImageRadioButton::KvelUIPaneImageRadioButton(KvelUIPane* parent, uint32_t id,
                                                       const std::string& baseName, const std::string& group)
    : KvelUIPaneImageButton(parent, id, nullptr) {
    if (!baseName.empty()) SetImage(baseName, group);
}

KvelUIPaneImageRadioButton::KvelUIPaneImageRadioButton(KvelUIPane* parent, uint32_t id,
                                                       KvelUIDescription description)
    : KvelUIPaneImageButton(parent, id, description) {
    std::string baseName, group;
    if (ReadImageName(description, GetID(), GetWindow(), baseName, group)) SetImage(baseName, group);
}

uint32_t KvelUIPaneImageRadioButton::GetKind() { return FourCharCode("imrb"); }

KvelUIDrawingImage* KvelUIPaneImageRadioButton::GetNormalImage() {
    if (fSelection == kImageRadioSelected) return fImages.on;
    return fSelection == kImageRadioMixed ? fImages.mixed : fImages.off;
}

// Only an unselected button reacts to the pointer passing over; the selected and mixed looks stay
// the same.
KvelUIDrawingImage* KvelUIPaneImageRadioButton::GetOverImage() {
    if (fSelection == kImageRadioSelected) return fImages.on;
    return fSelection == kImageRadioMixed ? fImages.mixed : fImages.over;
}

KvelUIDrawingImage* KvelUIPaneImageRadioButton::GetDisabledImage() {
    if (fSelection == kImageRadioSelected) return fImages.disabledOn;
    return fSelection == kImageRadioMixed ? fImages.disabledMixed : fImages.disabledOff;
}

void KvelUIPaneImageRadioButton::HitAction(const KvelUIHitRecord&) {
    // Clicking the selected button again neither clears it nor sends a message.
    if (IsSelected()) return;
    Select();
    // Follows the "pval" sent by Select, so listeners hear of the new value first and then of the
    // user's click.
    BroadcastMessage(FourCharCode("pvlu"));
}

// Collects the group afresh on each call from the parent's children, in child order, which is what
// the indices count. A button without a parent forms a group of its own.
std::vector<KvelUIPaneImageRadioButton*> KvelUIPaneImageRadioButton::Group() {
    std::vector<KvelUIPaneImageRadioButton*> group;
    KvelUIPane* parent = GetParent();
    if (!parent) {
        group.push_back(this);
        return group;
    }
    const uint32_t kind = GetKind();
    for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
        auto* sibling = dynamic_cast<KvelUIPaneImageRadioButton*>(parent->GetChild(i));
        // The cast also accepts derived classes; comparing the kind keeps those with another kind
        // in a separate group.
        if (sibling && sibling->GetKind() == kind) group.push_back(sibling);
    }
    return group;
}

// Changes only the look. Callbacks and messages are left to the callers, so a change across the
// group can be announced once.
void KvelUIPaneImageRadioButton::SetSelectionState(int32_t state) {
    if (state == fSelection) return;
    fSelection = state;
    Invalidate();
}

void KvelUIPaneImageRadioButton::Select() {
    if (IsSelected()) return;
    // The others are cleared before this one is set, so two are never selected at once. Deselected
    // is called on each sibling, including those that were not selected.
    for (KvelUIPaneImageRadioButton* sibling : Group()) {
        if (sibling == this) continue;
        sibling->SetSelectionState(kImageRadioNotSelected);
        sibling->Deselected();
    }
    SetSelectionState(kImageRadioSelected);
    Selected();
    // One message for the whole change, sent by the newly selected button.
    BroadcastMessage(FourCharCode("pval"));
}

// The position within the group, not among the parent's children; -1 when none is selected.
int32_t KvelUIPaneImageRadioButton::GetSelectedIndex() {
    const std::vector<KvelUIPaneImageRadioButton*> group = Group();
    for (size_t i = 0; i < group.size(); ++i)
        if (group[i]->IsSelected()) return int32_t(i);
    return -1;
}

// 0 stands for no selection, so a button with ID 0 cannot be told apart from that.
uint32_t KvelUIPaneImageRadioButton::GetSelectedID() {
    for (KvelUIPaneImageRadioButton* sibling : Group())
        if (sibling->IsSelected()) return sibling->GetID();
    return 0;
}

// The first button with the ID wins, and an unknown ID changes nothing.
void KvelUIPaneImageRadioButton::SelectID(uint32_t id) {
    for (KvelUIPaneImageRadioButton* sibling : Group())
        if (sibling->GetID() == id) {
            sibling->Select();
            return;
        }
}

void KvelUIPaneImageRadioButton::SelectIndex(int32_t index) {
    const std::vector<KvelUIPaneImageRadioButton*> group = Group();
    // An index outside the group is ignored, and the selection stays.
    if (index >= 0 && size_t(index) < group.size()) group[size_t(index)]->Select();
}

void KvelUIPaneImageRadioButton::SetMixedIDs(const std::vector<uint32_t>& ids) {
    // One ID is an ordinary selection, announced by the button it selects. Several IDs mark their
    // buttons as mixed, and an empty list clears the group; in both cases this button sends the
    // message.
    if (ids.size() == 1) {
        SelectID(ids[0]);
        return;
    }
    for (KvelUIPaneImageRadioButton* sibling : Group()) {
        if (std::find(ids.begin(), ids.end(), sibling->GetID()) != ids.end()) {
            sibling->SetSelectionState(kImageRadioMixed);
        } else {
            sibling->SetSelectionState(kImageRadioNotSelected);
            sibling->Deselected();
        }
    }
    BroadcastMessage(FourCharCode("pval"));
}

// As SetMixedIDs, but by position. Indices 0 and 2 in a group of four make those two mixed and
// clear 1 and 3, while an index outside the group matches nothing.
void KvelUIPaneImageRadioButton::SetMixedIndices(const std::vector<int32_t>& indices) {
    if (indices.size() == 1) {
        SelectIndex(indices[0]);
        return;
    }
    const std::vector<KvelUIPaneImageRadioButton*> group = Group();
    for (size_t i = 0; i < group.size(); ++i) {
        if (std::find(indices.begin(), indices.end(), int32_t(i)) != indices.end()) {
            group[i]->SetSelectionState(kImageRadioMixed);
        } else {
            group[i]->SetSelectionState(kImageRadioNotSelected);
            group[i]->Deselected();
        }
    }
    BroadcastMessage(FourCharCode("pval"));
}

// Toggle buttons.

KvelUIPaneImageToggleButton::KvelUIPaneImageToggleButton(KvelUIPane* parent, uint32_t id,
                                                         const std::string& baseName, const std::string& group)
    : KvelUIPaneImageButton(parent, id, nullptr) {
    Init();
    if (!baseName.empty()) SetImage(baseName, group);
}

KvelUIPaneImageToggleButton::KvelUIPaneImageToggleButton(KvelUIPane* parent, uint32_t id,
                                                         KvelUIDescription description)
    : KvelUIPaneImageButton(parent, id, description) {
    Init();
    std::string baseName, group;
    if (ReadImageName(description, GetID(), GetWindow(), baseName, group)) SetImage(baseName, group);
    intptr_t value = 0;
    // Any non-zero value means on, so the mixed state cannot be set from a description.
    if (description && FindDescriptionValue(description, GetID(), FourCharCode("sels"), value))
        SetState(value != 0 ? 1 : 0);
}

// Gives the button a convertor from the start, so a model works without a call to SetConvertor.
void KvelUIPaneImageToggleButton::Init() { fConvertor = new KvelUIDefaultTristateConvertor; }

KvelUIPaneImageToggleButton::~KvelUIPaneImageToggleButton() {
    // The model is only listened to, so it is left alive; the convertor is owned and deleted.
    if (fModel) fModel->RemoveListener(this);
    delete fConvertor;
}

uint32_t KvelUIPaneImageToggleButton::GetKind() { return FourCharCode("imtb"); }

// State 1 is on, 2 is mixed, and any other value shows as off.
KvelUIDrawingImage* KvelUIPaneImageToggleButton::GetNormalImage() {
    if (fState == 1) return fImages.on;
    return fState == 2 ? fImages.mixed : fImages.off;
}

KvelUIDrawingImage* KvelUIPaneImageToggleButton::GetOverImage() {
    if (fState == 1) return fImages.on;
    return fState == 2 ? fImages.mixed : fImages.over;
}

KvelUIDrawingImage* KvelUIPaneImageToggleButton::GetDisabledImage() {
    if (fState == 1) return fImages.disabledOn;
    return fState == 2 ? fImages.disabledMixed : fImages.disabledOff;
}

void KvelUIPaneImageToggleButton::SetState(int32_t state) {
    // This test also ends the round trip with the model: an equal state sends nothing and writes
    // nothing.
    if (state == fState) return;
    fState = state;
    BroadcastMessage(FourCharCode("pval"));
    Invalidate();
    UpdateModel();
}

void KvelUIPaneImageToggleButton::HitAction(const KvelUIHitRecord&) {
    // Off becomes on, while both on and mixed become off.
    fState = fState == 0 ? 1 : 0;
    BroadcastMessage(FourCharCode("pval"));
    Invalidate();
    // Written before "pvlu" goes out, so listeners to the click find the model up to date.
    UpdateModel();
    BroadcastMessage(FourCharCode("pvlu"));
    UpdateModel();
}

bool KvelUIPaneImageToggleButton::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                                  KvelSys::BroadcastParameter* payload) {
    // Messages from other senders are not taken for the model's, and the base class still gets
    // each message.
    if (fModel && sender == fModel) {
        if (messageCode == kModelChanged) UpdateFromModel();
        // A model going away is never reached again.
        else if (messageCode == kModelDestroyed) fModel = nullptr;
    }
    return KvelUIPane::ListenToMessage(sender, messageCode, payload);
}

void KvelUIPaneImageToggleButton::SetModel(KvelUIModel* model) {
    // Setting the same model again does not add a second listener but still reads its value. With
    // null the shown state stays as it is.
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(this);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    UpdateFromModel();
}

// Takes ownership and deletes the former convertor, unless it is the same object. After null the
// button and model no longer follow each other until another convertor is set.
void KvelUIPaneImageToggleButton::SetConvertor(KvelUITristateConvertor* convertor) {
    if (convertor != fConvertor) {
        delete fConvertor;
        fConvertor = convertor;
    }
    UpdateFromModel();
}

void KvelUIPaneImageToggleButton::UpdateFromModel() {
    if (!fConvertor || !fModel) return;
    const int32_t value = fConvertor->GetState(fModel);
    // The convertor's -1 becomes state 2 and 1 stays 1; anything else counts as off.
    const int32_t state = value == -1 ? 2 : value == 1 ? 1 : 0;
    if (state == fState) return;
    fState = state;
    // Announced like other changes, but UpdateModel is not called, since the value has just come
    // from the model.
    BroadcastMessage(FourCharCode("pval"));
    Invalidate();
}

void KvelUIPaneImageToggleButton::UpdateModel() {
    if (!fConvertor || !fModel) return;
    // The reverse of the mapping in UpdateFromModel: 2 is written as -1, so a mixed value survives
    // the round trip.
    fConvertor->SetState(fModel, fState == 1 ? 1 : fState == 2 ? -1 : 0);
}

// Icon buttons.

KvelUIPaneIconButton::KvelUIPaneIconButton(KvelUIPane* parent, uint32_t id, const std::string& baseName,
                                           const std::string& group)
    : KvelUIPane(parent, id, nullptr, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateIconButtonImp, this));
    fIconImp = dynamic_cast<KvelUIPaneIconButtonImp*>(GetImp());
    if (fIconImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        // Unlike the other buttons here, this one hands its picture over on creation, or null for
        // an empty name, and composes no state pictures.
        fIconImp->Create(GetParent(), native, baseName.empty() ? nullptr : Find(baseName, group));
    }
    FinishCreate();
}

uint32_t KvelUIPaneIconButton::GetKind() { return FourCharCode("icob"); }

// Uses the same "pops" and "pope" messages as the menu button, so one listener can serve both
// kinds.
void KvelUIPaneIconButton::SetupMenu(KvelUIPopupMenu* menu) {
    BroadcastSetupPopupMenuParameters parameters(menu, 0);
    BroadcastMessage(FourCharCode("pops"), &parameters);
}

void KvelUIPaneIconButton::MenuItemChosen(KvelUIMenuItem* item) {
    KvelSys::BroadcastSingleParameter<KvelUIMenuItem*> parameter(item);
    BroadcastMessage(FourCharCode("pope"), &parameter);
}

void KvelUIPaneIconButton::SetImage(const std::string& baseName, const std::string& group) {
    if (fIconImp) fIconImp->SetImage(Find(baseName, group));
}

void KvelUIPaneIconButton::SetButtonType(int32_t type) {
    // Without the native control the type is dropped, not remembered.
    if (fIconImp) fIconImp->SetButtonType(type);
}

// Builds and fills a new menu on each call and keeps no pointer to it, so the caller has to take
// care of it.
KvelUIPopupMenu* KvelUIPaneIconButton::CreateMenu() {
    auto* menu = new KvelUIPopupMenu;
    SetupMenu(menu);
    return menu;
}

}  // namespace KvelUI
