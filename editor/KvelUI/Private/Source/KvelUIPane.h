#pragma once
// The base of every widget: a node of a window's pane tree that owns its
// children, its layout and its imp, keeps all of its geometry itself and
// is at once a broadcaster, a listener and a link of the command chain.
#include <cstdint>
#include <memory>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "KvelUICommander.h"
#include "KvelUIDescription.h"
#include "KvelUIGeometry.h"
#include "Listener.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIDragParameter;
class KvelUIDragStartParameter;
class KvelUIDrawingImage;
class KvelUIDropParameter;
class KvelUILayout;
class KvelUIPaneImp;
struct KvelUIDragEndRecord;
class KvelUITheme;
class KvelUIContextualMenu;
class KvelUIMenuItem;
class KvelUIWindow;

// A press, release or move as the window routes it.
struct KvelUIPointerRecord {
    uint8_t buttonDown = 0;
    double v = 0;
    double h = 0;
    int32_t modifiers = 0;
    // Presses and releases: 0 left, 1 right; moves: the button bits.
    int32_t button = 0;
    int32_t clickCount = 0;
    // Wheel records: the axis (1 vertical, 0 horizontal) and the notches,
    // positive away from the user.
    int32_t wheelAxis = 1;
    int32_t wheelDelta = 0;
};

struct KvelUIHitRecord {
    int32_t part = 0;
    int32_t modifiers = 0;
};

// In the content space of the pane that gets it.
struct KvelUIClickRecord {
    double v = 0;
    double h = 0;
    int32_t modifiers = 0;
    int32_t clickCount = 0;
};

// Resize flags.
constexpr uint32_t kPaneStretchRight = 0x1;
constexpr uint32_t kPaneFollowWidth = 0x2;
constexpr uint32_t kPaneStretchBottom = 0x4;
constexpr uint32_t kPaneFollowHeight = 0x8;
constexpr uint32_t kPaneFixedSize = 0x100;
constexpr uint32_t kPaneSiblingFollowsBottom = 0x1000;
constexpr uint32_t kPaneSiblingFollowsRight = 0x2000;

class KvelUIPane;

// Makes a pane of a description: (parent, ID, description).
using KvelUIPaneFactoryFunction = KvelUIPane* (*)(KvelUIPane* parent, uint32_t id, KvelUIDescription description);

// The pane classes that descriptions name by key ("clas" records); the
// first factory registered under a key stays.
void RegisterPaneClass(uint32_t key, KvelUIPaneFactoryFunction factory);
KvelUIPaneFactoryFunction FindPaneClass(uint32_t key);

// What BuildFromDescription fills: the area's four edges as guides with
// offsets, and an offset added to the description's IDs.
struct KvelUIBuildRequest {
    KvelUIDescription description = nullptr;
    uint32_t idOffset = 0;
    bool relayout = false;
    int32_t leftGuide = 0, leftOffset = 0;
    int32_t topGuide = 0, topOffset = 0;
    int32_t rightGuide = 0, rightOffset = 0;
    int32_t bottomGuide = 0, bottomOffset = 0;
};

// Generated pane IDs start above every code of lower-case letters ('zzzz').
constexpr uint32_t kFirstGeneratedPaneID = 2054847098u;

class KvelUIPane : public KvelSys::Broadcaster, public KvelSys::Listener, public KvelUICommander {
public:
    class BroadcastHitActionParameters : public KvelSys::BroadcastParameter {
    public:
        BroadcastHitActionParameters(int32_t part, int32_t modifiers) : fPart(part), fModifiers(modifiers) {}
        int32_t fPart;
        int32_t fModifiers;
    };
    class BroadcastClickActionParameters : public KvelSys::BroadcastParameter {
    public:
        explicit BroadcastClickActionParameters(const KvelUIClickRecord& click)
            : fV(click.v), fH(click.h), fModifiers(click.modifiers), fClickCount(click.clickCount) {}
        double fV;
        double fH;
        int32_t fModifiers;
        int32_t fClickCount;
    };
    class BroadcastPaneMouseEnterExitParameters : public KvelSys::BroadcastParameter {
    public:
        BroadcastPaneMouseEnterExitParameters(bool dragging, int32_t modifiers)
            : fDragging(dragging), fModifiers(modifiers) {}
        bool fDragging;
        int32_t fModifiers;
    };

    // A root pane: the frame is the window's content area on the screen.
    KvelUIPane(const KvelUIRect& frame, KvelUIPaneImp* imp);
    KvelUIPane(KvelUIPane* parent, const KvelUIRect& frame, KvelUIPaneImp* imp);
    // ID 0 generates one; the description may be null.
    KvelUIPane(KvelUIPane* parent, uint32_t id, KvelUIDescription description, KvelUIPaneImp* imp);
    ~KvelUIPane() override;

    // A scroll bar's "scrh" or "scrv" scrolls the pane to its position.
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    virtual uint32_t GetKind();
    // Drag and drop: a pane asked to be dragged fills the parameter; the
    // source pane hears how its drag ended; a drop-target pane accepts or
    // refuses a drag passing over it and its drop. Defaults refuse.
    virtual void StartDrag(KvelUIDragStartParameter& parameter) {}
    virtual void DragFinished(const KvelUIDragEndRecord& record) {}
    virtual bool DragEnter(KvelUIDragParameter& parameter) { return false; }
    virtual bool DragOver(KvelUIDragParameter& parameter) { return false; }
    virtual void DragLeave() {}
    virtual bool Drop(KvelUIDropParameter& parameter) { return false; }
    // The picture of the pane that a drag of it shows, owned by the caller;
    // null leaves it to the imp's snapshot of the control.
    virtual KvelUIDrawingImage* CreateDragImage() { return nullptr; }
    // CreateDragImage's picture, else the imp's snapshot (null without an
    // imp or a native window).
    KvelUIDrawingImage* GetDragImage();
    virtual void MessageEvent(uint32_t value) {}
    virtual void RestoreSettings() {}
    virtual void SaveSettings() {}
    virtual void GeometryChanged() {}
    virtual void GetMinimumSize(int32_t& width, int32_t& height);
    virtual void GetInsets(KvelUIRect& insets);
    virtual bool HasHeightForWidth();
    virtual int32_t GetHeightForWidth(int32_t width);
    // How far each edge moved outwards.
    virtual void FrameChanged(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, bool withFollowers);
    virtual void LayoutChildren();
    virtual bool ScrollTo(int32_t h, int32_t v);
    virtual bool ScrollBy(int32_t dh, int32_t dv);
    virtual void VisibilityChanged(bool visible) {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void Draw(const KvelUIRect& update);
    // The contextual menu at a point of the content: the pane adds its
    // items; a chosen item no commander takes comes back to it.
    virtual void PrepareContextMenu(KvelUIContextualMenu& menu, const KvelUIPointD& point) {}
    virtual void PerformContextMenuItem(KvelUIMenuItem* item) {}
    virtual void IDChanged(uint32_t newID) {}
    virtual void GetText(KvelSys::Core::uni16string& text);
    virtual bool DoSetText(const KvelSys::Core::uni16string& text);
    virtual bool ModifiersChanged(uint32_t modifiers) { return false; }
    virtual bool MouseWheel(const KvelUIPointerRecord& record) { return false; }
    virtual bool AutoScroll(const KvelUIPointD& point) { return false; }
    virtual void WindowActivated(bool active) {}
    virtual void ValueChanged() {}
    virtual void ValueAccepted() {}
    virtual void HitAction(const KvelUIHitRecord& hit) {}
    virtual void ClickAction(const KvelUIClickRecord& click) {}
    virtual void MouseButton(const KvelUIPointerRecord& record) {}
    virtual void MouseMoved(const KvelUIPointerRecord& record) {}
    virtual void MouseEntered(bool dragging, int32_t modifiers) {}
    virtual void MouseExited(bool dragging, int32_t modifiers) {}
    virtual void FocusGained() {}
    virtual void FocusLost() {}

    void HandleEvent(KvelUIEvent& event) override;
    // A pane made modal makes its window so; its modal owner is its window.
    void ModalStateBegan() override;
    void ModalStateEnded() override;
    KvelUIModalizableObject* GetModalParent(KvelUIModalizerObject* modalizer) override;

    // Called by every concrete constructor once its imp made the control.
    void FinishCreate();

    // The tree.
    void AddChild(KvelUIPane* child);
    void RemoveChild(KvelUIPane* child);
    KvelUIPane* GetParent() const { return fParent; }
    KvelUIPane* GetRoot();
    int32_t GetChildCount() const { return static_cast<int32_t>(fChildren.size()); }
    KvelUIPane* GetChild(int32_t index) const;
    KvelUIPane* GetNextSibling() const;
    KvelUIPane* FindChildByID(uint32_t id) const;
    KvelUIPane* FindPaneByID(uint32_t id) const;
    KvelUIPane* FindPaneInTreeByID(uint32_t id);
    uint32_t GetID() const { return fID; }
    bool IsIDGenerated() const { return fIDGenerated; }
    void SetID(uint32_t id);
    static uint32_t NextFreeID(uint32_t minimum);
    static uint32_t GetHighestPaneID();
    static KvelUIPane* PaneFromBroadcaster(KvelSys::Broadcaster* broadcaster);
    void SetWindow(KvelUIWindow* window);
    KvelUIWindow* GetWindow() const { return fWindow; }
    // Creates the child panes a description lists, laid on its grid of
    // guides; the description is not changed (its grid is worked out in a
    // copy).
    void BuildFromDescription(const KvelUIBuildRequest& request);
    // Hides and detaches the pane at once; deletes it when the application
    // runs its posted events.
    void DeleteLater();
    bool IsDeletionPending() const { return fDeletionPending; }

    // Geometry.
    void GetFrame(KvelUIRect& frame) const { frame = fFrame; }
    const KvelUIRect& GetFrame() const { return fFrame; }
    const KvelUIRect& GetWindowFrame() const { return fWindowFrame; }
    const KvelUIRect& GetScreenFrame() const { return fScreenFrame; }
    const KvelUIRect& GetVisibleRect() const { return fVisibleRect; }
    bool IsPartlyHidden() const { return fPartlyHidden; }
    void SetFrame(const KvelUIRect& frame);
    void PlaceFrame(const KvelUIRect& frame);
    void MoveBy(int32_t dh, int32_t dv);
    void ResizeFrameTo(int32_t width, int32_t height);
    void SetSize(int32_t width, int32_t height);
    void AdjustFrame(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom);
    void UpdateGeometry();
    void GetNativeFrame(KvelUIRect& frame) const;
    void GetUnscrolledWindowFrame(KvelUIRect& frame) const;
    const KvelUIRect& GetContentRect() const { return fContentRect; }
    void SetContentSize(int32_t width, int32_t height);
    void ContentFollowsFrame();
    bool DoesContentFollowFrame() const { return fContentFollowsFrame; }
    // Scroll position (h, v).
    int32_t GetScrollH() const { return -fContentRect.left; }
    int32_t GetScrollV() const { return -fContentRect.top; }
    void GetPreferredSize(int32_t& width, int32_t& height);
    void GetLayoutSize(int32_t& width, int32_t& height);
    int32_t HeightForWidthOrNone(int32_t width);
    void SetLayout(KvelUILayout* layout);
    KvelUILayout* GetLayout() const { return fLayout; }
    void Layout() { LayoutChildren(); }
    void RecomputeSizes();
    void GetArrowSteps(uint32_t& h, uint32_t& v) const;
    void SetArrowSteps(uint32_t h, uint32_t v);
    void GetScrollUnits(uint32_t& h, uint32_t& v) const;
    void SetScrollUnits(uint32_t h, uint32_t v);
    void SetResizeFlags(uint32_t flags) { fResizeFlags = flags; }
    uint32_t GetResizeFlags() const { return fResizeFlags; }
    void SetMinimumSize(int32_t width, int32_t height);
    void GetRememberedSize(int32_t& width, int32_t& height) const;

    // Coordinates; points are (v, h).
    KvelUIPoint ScreenToView(const KvelUIPoint& point) const;
    KvelUIPoint ScreenToContent(const KvelUIPoint& point) const;
    KvelUIPointD ScreenToContent(const KvelUIPointD& point) const;
    KvelUIPoint ContentToScreen(const KvelUIPoint& point) const;
    KvelUIPointD ContentToScreen(const KvelUIPointD& point) const;
    KvelUIPointD ViewToContent(const KvelUIPointD& point) const;
    KvelUIPoint ContentToWindow(const KvelUIPoint& point) const;
    KvelUIPointD ContentToWindow(const KvelUIPointD& point) const;
    KvelUIPointD WindowToParentContent(const KvelUIPointD& point) const;
    KvelUIRect WindowToParentContent(const KvelUIRect& rect) const;

    // State and text.
    void SetVisible(bool on);
    void Show() { SetVisible(true); }
    void Hide();
    bool IsVisible() const { return fVisible; }
    bool IsEffectivelyVisible() const;
    void SetEnabled(bool on);
    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    bool IsEnabled() const { return fEnabled; }
    bool IsEffectivelyEnabled() const;
    void UpdateNativeEnabled();
    void GiveFocus();
    void ReassertFocus();
    bool FocusTargetHasFocus();
    bool HasFocusFlag() const { return fHasFocus; }
    void SetFocusDelegate(KvelUIPane* pane) { fFocusDelegate = pane; }
    KvelUIPane* GetFocusDelegate() const { return fFocusDelegate; }
    void SetFocusOptions(uint32_t options) { fFocusOptions = options; }
    uint32_t GetFocusOptions() const { return fFocusOptions; }
    void Invalidate();
    void InvalidateRect(const KvelUIRect& rect);
    void UpdateNow();
    bool SetText(const KvelSys::Core::uni16string& text);
    void SetTooltip(const KvelSys::Core::uni16string& text) { fTooltip = text; }
    void GetTooltip(KvelSys::Core::uni16string& text);
    void GetAutomaticTooltip(KvelSys::Core::uni16string& text);
    void SetTooltipEnabled(bool on) { fTooltipEnabled = on; }
    bool IsTooltipEnabled() const { return fTooltipEnabled; }
    void SetPaneState(uint32_t state);
    uint32_t GetPaneState() const { return fState; }
    // The theme of the code (0: none of its own), the given one or else the
    // registered one; children without a code of their own follow.
    void SetTheme(uint32_t id, KvelUITheme* theme);
    uint32_t GetThemeID() const { return fThemeID; }
    KvelUITheme* GetTheme() const { return fTheme; }
    void SetCursorID(uint32_t id) { fCursorID = id; }
    uint32_t GetCursorID() const { return fCursorID; }
    void SetWheelScrolls(bool on) { fWheel = on; }
    bool WheelScrolls() const { return fWheel; }
    bool AutoScrolls() const { return fAutoScroll; }
    // Repaint requests of every pane are dropped while this is false.
    static void SetRepaintEnabled(bool on);
    static bool IsRepaintEnabled();

    // Pointer and actions.
    void SetMouseTracking(bool insideOnly);
    bool TracksMouse() const { return fMouseTracking; }
    // Point in window space.
    KvelUIPane* HitTest(const KvelUIPoint& point);
    // Point in local view space.
    void DispatchMouseButton(const KvelUIPointerRecord& record);
    // Point in content space.
    void DispatchMouseMove(const KvelUIPointerRecord& record);
    bool ContainsPressedPane();
    void NotifyMouseEntered(bool dragging, int32_t modifiers);
    void NotifyMouseExited(bool dragging, int32_t modifiers);
    bool BroadcastHitAction(const KvelUIHitRecord& hit);
    void Click(const KvelUIClickRecord& click);
    bool AutoScrollAt(const KvelUIPointD& point);
    // The window's pane at the last left press, kept until the release.
    static void SetPressedPane(KvelUIPane* pane);
    static KvelUIPane* GetPressedPane();

    // Called by the imp when its native window paints.
    void DrawTree(const KvelUIRect& update);

    KvelUIPaneImp* GetImp() const { return fImp; }

protected:
    // For concrete constructors that make their imp once the pane exists;
    // the pane owns it.
    void SetImp(KvelUIPaneImp* imp);
    // Reads the pane's own records (frame, visibility, resize flags,
    // cursor, tooltip).
    void ReadDescription(KvelUIDescription description);

private:
    // The description's guide records of this pane's edges.
    void AttachToGuides(KvelUIDescription description);
    void TakeID(uint32_t id);
    void SetIDGenerated(bool generated) { fIDGenerated = generated; }
    void RememberSize();
    void LeaveWindow(KvelUIWindow* window);
    void ChildrenFollow(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom);
    int32_t ClampScroll(int32_t position, int32_t frameExtent, int32_t contentExtent, uint32_t unit, bool vertical);
    bool InsideVisibleRect(double v, double h) const;
    void RebuildFocusChain();

    uint32_t fID = 0;
    bool fIDGenerated = false;
    KvelUIPane* fParent = nullptr;
    std::vector<KvelUIPane*> fChildren;
    int32_t fMinimumWidth = 0;
    int32_t fMinimumHeight = 0;
    int32_t fRememberedWidth = 0;
    int32_t fRememberedHeight = 0;
    KvelUIRect fFrame;
    KvelUIRect fWindowFrame;
    KvelUIRect fScreenFrame;
    KvelUIRect fContentRect;
    uint32_t fArrowStepH = 10;
    uint32_t fArrowStepV = 10;
    uint32_t fScrollUnitH = 1;
    uint32_t fScrollUnitV = 1;
    bool fContentFollowsFrame = true;
    uint32_t fResizeFlags = 0;
    bool fMouseTracking = false;
    bool fTrackInsideOnly = true;
    uint32_t fCursorID = 0;
    KvelSys::Core::uni16string fTooltip;
    bool fTooltipEnabled = true;
    KvelUIRect fVisibleRect;
    bool fPartlyHidden = false;
    KvelUILayout* fLayout = nullptr;
    KvelUIWindow* fWindow = nullptr;
    bool fVisible = true;
    bool fEnabled = false;
    uint32_t fFocusOptions = 0;
    KvelUIPane* fFocusDelegate = nullptr;
    bool fHasFocus = false;
    uint32_t fState = 0;
    bool fAutoScroll = true;
    bool fWheel = false;
    bool fAdjusting = false;
    bool fDeletionPending = false;
    KvelUIPaneImp* fImp = nullptr;
    uint32_t fThemeID = 0;
    KvelUITheme* fTheme = nullptr;
    // Told when the theme is deleted; made with the first theme.
    class ThemeLink;
    std::unique_ptr<ThemeLink> fThemeLink;
};

// Pre-order walk over a root's descendants (not the root), only panes of
// the kind when it is not 0.
class PaneTreeIterator {
public:
    PaneTreeIterator(KvelUIPane* root, uint32_t kind = 0);
    // The next pane, null at the end.
    KvelUIPane* Next();
    KvelUIPane* Current() const { return fCurrent; }

private:
    KvelUIPane* fRoot;
    uint32_t fKind;
    KvelUIPane* fCurrent = nullptr;
    // Per level below the root: the pane's parent and the index of the
    // next child to visit.
    std::vector<std::pair<KvelUIPane*, int32_t>> fStack;
};

// The direct children of a parent of one kind.
class PaneKindIterator {
public:
    PaneKindIterator(KvelUIPane* parent, uint32_t kind) : fParent(parent), fKind(kind) {}
    KvelUIPane* Next();
    KvelUIPane* Current() const { return fCurrent; }

private:
    KvelUIPane* fParent;
    uint32_t fKind;
    int32_t fIndex = 0;
    KvelUIPane* fCurrent = nullptr;
};

void CollectPanesOfKind(KvelUIPane* root, std::vector<KvelUIPane*>& list, uint32_t kind);
void CollectDescendants(KvelUIPane* root, std::vector<KvelUIPane*>& list);
// Only panes whose ID was not generated; restore visits a pane before its
// children, save the children first.
void RestorePaneSettings(KvelUIPane* root);
void SavePaneSettings(KvelUIPane* root);

}  // namespace KvelUI
