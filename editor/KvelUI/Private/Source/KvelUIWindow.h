#pragma once
// The portable window: a listener, a broadcaster of window events, a
// modalizer and a commander. It owns its root pane and its platform imp;
// every window lives in the one window list (ordered back to front).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "FileSpec.h"
#include "KvelUICommander.h"
#include "KvelUIDescription.h"
#include "KvelUIGeometry.h"
#include "KvelUIGuideSet.h"
#include "Listener.h"
#include "Preferences.h"
#include "Uni16String.h"

namespace KvelUI {

struct KvelUIStringTableEntry;

class KvelUIDocument;
class KvelUIPane;
class KvelUIPaneWindowPane;
struct KvelUIPointerRecord;
class KvelUIToolbar;
class KvelUIWindow;

// Window types (bits 0-3) and behaviour classes (bits 8-11).
constexpr uint32_t kWindowTypeMask = 0xF;
constexpr uint32_t kWindowTypeDocument = 1;
constexpr uint32_t kWindowClassMask = 0xF00;
constexpr uint32_t kWindowClassFloating = 0x100;
constexpr uint32_t kWindowClassPalette = 0x200;
constexpr uint32_t kWindowClassModalDialog = 0x300;
constexpr uint32_t kWindowShadesHorizontally = 0x8000;
constexpr uint32_t kDefaultDescribedWindowFlags = 0x10102;

// Frame flags: what the window keeps of its frame in the preferences.
constexpr uint32_t kFrameSharedGroup = 0x1;
constexpr uint32_t kFrameNoAutomaticKeeping = 0x10;
constexpr uint32_t kFrameKeepSize = 0x100;
constexpr uint32_t kFrameKeepFrame = 0x200;

// The whole notches in a wheel delta of 120 units a notch, truncated
// towards zero.
int32_t WheelNotchesFromDelta(int32_t delta);

// 'mwis', 'mwim', 'mwsi', 'mwie' of a window the user moves or resizes:
// the window and its proposed frame, which listeners may change.
class BroadcastMoveWindowParameters : public KvelSys::BroadcastParameter {
public:
    BroadcastMoveWindowParameters(KvelUIWindow* window, const KvelUIRect& frame) : fWindow(window), fFrame(frame) {}
    KvelUIWindow* fWindow;
    KvelUIRect fFrame;
};

// Carries a user's move or resize between the system's proposals, each of
// which starts from where the window was last put: listeners that snap the
// window see the position the pointer alone would give, so a snapped
// window holds until the pointer has gone past the snap and then follows it.
class KvelUIMoveTracker {
public:
    // At the start of a move or resize.
    void Begin() { fOffset = KvelUIRect(); }
    // Broadcasts the code ('mwim', 'mwsi') with the proposal as the
    // pointer alone would have it; what the listeners made of it.
    KvelUIRect Track(KvelUIWindow& window, uint32_t code, const KvelUIRect& proposed);
    const KvelUIRect& GetOffset() const { return fOffset; }

private:
    KvelUIRect fOffset;
};

class KvelUIWindowImp {
public:
    explicit KvelUIWindowImp(KvelUIWindow* window) : fWindow(window) {}
    virtual ~KvelUIWindowImp();
    KvelUIWindowImp(const KvelUIWindowImp&) = delete;
    KvelUIWindowImp& operator=(const KvelUIWindowImp&) = delete;

    // Makes the native window with this frame rectangle.
    virtual bool Create(uint32_t flags, const KvelUIRect& frame) = 0;
    virtual void CreateTooltips() {}
    virtual void Destroy() {}
    virtual void* GetNativeHandle() = 0;
    // Screen coordinates; the content lies below a toolbar.
    virtual KvelUIRect GetContentRect() = 0;
    virtual KvelUIRect GetFrameRect() = 0;
    virtual void SetContentRect(const KvelUIRect& rect) = 0;
    virtual void SetFrameRect(const KvelUIRect& rect) = 0;
    virtual void Show(KvelUIWindow* parent) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    virtual bool IsMinimized() { return false; }
    virtual void Activated() {}
    virtual void BringToFront() = 0;
    virtual void SetTitle(const KvelSys::Core::uni16string& title) = 0;
    virtual KvelSys::Core::uni16string GetTitle() = 0;
    virtual void SetModified(bool modified) = 0;
    // Called with the new toolbar (or null) while the window still holds
    // the old one.
    virtual void SetToolbar(KvelUIToolbar* toolbar) {}
    virtual void SetToolbarVisible(bool visible) {}
    virtual bool HasToolbar() { return false; }
    // The band the toolbar takes above the content; 0 without one.
    virtual int32_t GetToolbarHeight() { return 0; }
    virtual bool IsActive() = 0;
    // The work area of the screen that holds most of the rectangle, and
    // that whole screen.
    virtual KvelUIRect GetScreenRect(const KvelUIRect& rect) = 0;
    virtual KvelUIRect GetWholeScreenRect(const KvelUIRect& rect) { return GetScreenRect(rect); }

    KvelUIWindow* GetWindow() const { return fWindow; }

private:
    KvelUIWindow* fWindow;
};

class KvelUIWindow : public KvelSys::Listener,
                     public KvelSys::Broadcaster,
                     public KvelUIModalizerObject,
                     public KvelUICommander {
public:
    // Flags, class tag (also the text context) and the localisation table.
    KvelUIWindow(uint32_t flags, uint32_t classTag, const char* collection);
    explicit KvelUIWindow(KvelUIDescription description);
    KvelUIWindow(uint32_t flags, uint32_t classTag, const char* collection, KvelUIWindowImp* imp);
    // Only the imp; the owner lists the window when it wants it listed.
    explicit KvelUIWindow(KvelUIWindowImp* imp);
    ~KvelUIWindow() override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override {
        return true;
    }

    virtual bool ApplyRequestedSize();
    virtual void WillShow() {}
    virtual void DidShow() {}
    virtual void WillHide() {}
    virtual void DidHide() {}
    virtual void FrameSaved() {}
    // After SetDocument changed the document.
    virtual void DocumentChanged(KvelUIDocument* document) {}
    // The file the window shows; nothing to do on Windows.
    virtual void SetRepresentedFile(const KvelSys::FileSpec& file) {}
    virtual void FrameRestored() {}
    virtual void DoHide();
    virtual void DoShow(KvelUIWindow* parent);
    // Ends the session this window holds open over its target.
    virtual bool AllowClose();
    virtual void MouseButton(const KvelUIPointerRecord& record) {}
    virtual void MouseMovedInWindow(const KvelUIPointerRecord& record) {}
    // The application's pointer tracking: mode 0 for moves, 1 for drags.
    virtual void PointerEntered(int32_t mode, uint32_t modifiers) {}
    virtual void PointerLeft(int32_t mode, uint32_t modifiers) {}

    // The commander.
    void ModalStateBegan() override;
    void ModalStateEnded() override;
    KvelUIModalizableObject* GetModalParent(KvelUIModalizerObject* modalizer) override { return this; }
    void HandleEvent(KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUIMenuItem& item) override;
    bool CanJoinWindowChain() override;
    // The modalizer: shown over the modal parent, hidden at the end.
    void ModalSessionBegan(KvelUIModalizableObject* modalParent) override;
    void ModalSessionEnding() override;

    // Showing and closing.
    void Show();
    void ShowWithParent(KvelUIWindow* parent);
    void Hide();
    void HideTemporarily();
    void ShowIfTemporarilyHidden();
    bool IsTemporarilyHidden() const { return fTemporarilyHidden; }
    void Activate();
    void BringToFront();
    bool IsVisible() const;
    bool AttemptClose();
    // Hides the window now and deletes it once the code that closed it has
    // returned; a second call does nothing (0).
    int32_t Close();
    bool IsClosing() const { return fClosing; }
    void SetHideOnClose(bool on) { fHideOnClose = on; }

    // Geometry; sizes are content sizes.
    KvelUIRect GetContentRect() const { return fContentRect; }
    KvelUIRect GetFrameRect() const;
    KvelUIPoint GetContentOrigin() const { return {fContentRect.top, fContentRect.left}; }
    void GetContentSize(int32_t& width, int32_t& height) const;
    KvelUIPoint ScreenToLocal(const KvelUIPoint& point) const;
    void MoveTo(const KvelUIPoint& point);
    void MoveBy(int32_t dh, int32_t dv);
    void SetFrameRect(const KvelUIRect& rect);
    // 0 keeps that dimension.
    void SetContentSize(int32_t width, int32_t height);
    void SetSizeLimits(uint32_t minimumWidth, uint32_t minimumHeight, uint32_t maximumWidth, uint32_t maximumHeight);
    void GetSizeLimits(uint32_t& minimumWidth, uint32_t& minimumHeight, uint32_t& maximumWidth,
                       uint32_t& maximumHeight) const;
    void RequestContentSize(int32_t width, int32_t height);
    void SizeToContent();
    void Shade();
    void Unshade();
    bool IsShaded() const;
    void PositionOnParent(KvelUIWindow* parent);
    // Corrects a move so that the window stays reachable on its screen;
    // whether anything changed.
    bool KeepOnScreen(int32_t& dh, int32_t& dv);
    void FrameChanged();

    // Text.
    void SetTitle(const KvelSys::Core::uni16string& title);
    const KvelSys::Core::uni16string& GetTitle() const { return fTitle; }
    void SetMenuTitle(const KvelSys::Core::uni16string& title) { fMenuTitle = title; }
    KvelSys::Core::uni16string GetMenuTitle() const { return fMenuTitle.empty() ? fTitle : fMenuTitle; }
    void SetModified(bool modified);
    bool IsModified() const { return fModified; }
    uint32_t GetTextContext() const { return fTextContext; }
    // The window's texts: keys looked up with kind 'wind' under its text
    // context, in its collection (empty: the default table); its string
    // table gives ids their key words and the 8-bit strings descriptions
    // name by number.
    void SetLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable, const char* collection);
    void GetLocalization(uint32_t& context, const KvelUIStringTableEntry*& stringTable, std::string& collection) const;
    void PushLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable, const char* collection);
    // Restores the last pushed localisation; nothing when none was pushed.
    void PopLocalization();
    // The string table's text for the id; null when the table lists none.
    const char* GetString(int32_t id) const;
    KvelSys::Core::uni16string LocalizeKeyId(int32_t id) const;
    KvelSys::Core::uni16string LocalizeKey(const std::string& key) const;
    std::string GetLocalizedText(const std::string& key) const;
    // The look of the content (2 palettes, 3 splash screens), which sets
    // the margin of described panes.
    void SetThemeKind(int32_t kind) { fThemeKind = kind; }
    int32_t GetThemeKind() const { return fThemeKind; }

    // The document the window shows (not owned): the old one loses the
    // window, the new one gains it and the window takes its modified state.
    void SetDocument(KvelUIDocument* document);
    KvelUIDocument* GetDocument() const { return fDocument; }
    // The toolbar the window shows (shared with other windows); the content
    // is laid out below its band again.
    void SetToolbar(const std::shared_ptr<KvelUIToolbar>& toolbar);
    const std::shared_ptr<KvelUIToolbar>& GetToolbar() const { return fToolbar; }
    int32_t GetToolbarHeight() const;
    // Brings the toolbar's items up to date once the window is usable
    // again after a modal session: at the first idle moment, then it goes.
    class ToolbarUpdater;
    ToolbarUpdater* GetToolbarUpdater() const { return fToolbarUpdater.get(); }

    // Panes and buttons.
    KvelUIPaneWindowPane* GetContentPane() const { return fContentPane; }
    void SetFocusPane(KvelUIPane* pane) { fFocusPane = pane; }
    KvelUIPane* GetFocusPane() const { return fFocusPane; }
    // A pane that leaves the window is forgotten as its focus pane.
    void ForgetPane(KvelUIPane* pane);
    // The button with the old ID loses the default (cancel) look and the
    // one with the new ID takes it.
    void SetDefaultButton(uint32_t id);
    uint32_t GetDefaultButton() const { return fDefaultButton; }
    void SetCancelButton(uint32_t id);
    uint32_t GetCancelButton() const { return fCancelButton; }
    void FocusNextPane(KvelUIPane* current, bool forward);
    KvelUIGuideSet& GetGuideTable() { return fGuideSet; }
    // The gap that description guides keep by default.
    int32_t GetGuideSpacing() const { return 5; }
    // Numbers for the guides and description IDs that descriptions built
    // into this window make up.
    int32_t GetNextGuideNumber() const { return fNextGuideNumber; }
    void SetNextGuideNumber(int32_t number) { fNextGuideNumber = number; }
    uint32_t GetNextDescriptionID() const { return fNextDescriptionID; }
    void SetNextDescriptionID(uint32_t id) { fNextDescriptionID = id; }
    // The candidates of the Tab key in tab order.
    std::vector<KvelUIPane*> CollectTabOrder() const;

    // Pointer entry points of the platform (screen space).
    bool MouseDown(const KvelUIPointerRecord& record);
    bool MouseUp(const KvelUIPointerRecord& record);
    bool MouseMovedOver(const KvelUIPointerRecord& record);
    // True when a pane under the point, or one of its containers, used the
    // wheel.
    bool ScrollWheel(const KvelUIPointerRecord& record);

    // Flags and the preferences.
    uint32_t GetFlags() const { return fFlags; }
    uint32_t GetType() const { return fFlags & kWindowTypeMask; }
    bool IsPalette() const { return (fFlags & kWindowClassMask) == kWindowClassPalette; }
    bool IsFloating() const { return (fFlags & kWindowClassMask) == kWindowClassFloating; }
    uint32_t GetClassTag() const { return fClassTag; }
    void SetFrameFlags(uint32_t flags) { fFrameFlags = flags; }
    uint32_t GetFrameFlags() const { return fFrameFlags; }
    KvelSys::PreferencesGroupRef GetFramePreferences(bool restoring);
    bool RestoreFrame();
    void SaveFrame();
    bool RestoreFrameFrom(const KvelSys::PreferencesGroupRef& group);
    void SaveFrameTo(const KvelSys::PreferencesGroupRef& group);

    KvelUIWindowImp* GetImp() const { return fImp; }
    // Windows whose 'deld' waits or that are alive: a 'deld' for anything
    // else does nothing.
    static bool IsLiveWindow(const KvelUIWindow* window);

private:
    void BuildFromDescription(KvelUIDescription description);
    void MakeContentPane();
    bool FrameKept() const { return (fFrameFlags & (kFrameSharedGroup | kFrameKeepSize | kFrameKeepFrame)) != 0; }
    int32_t ClampToLimits(int32_t value, uint32_t minimum, uint32_t maximum) const;
    void PressButton(uint32_t id, uint32_t modifiers, KvelUIEvent& event);
    void ApplyFrame(const KvelSys::PreferencesGroupRef& group, const char* x, const char* y, bool withSize,
                    bool palette);

    int32_t fShadedSize = 0;
    bool fTemporarilyHidden = false;
    uint32_t fTextContext;
    std::string fCollection;
    const KvelUIStringTableEntry* fStringTable = nullptr;
    struct SavedLocalization {
        uint32_t context;
        const KvelUIStringTableEntry* stringTable;
        std::string collection;
    };
    std::vector<SavedLocalization> fStringContexts;
    uint32_t fFlags = 0;
    uint32_t fClassTag;
    KvelSys::Core::uni16string fTitle;
    KvelUIGuideSet fGuideSet;
    // Guides that move with the content's right or bottom edge.
    std::vector<int32_t> fRearGuides;
    int32_t fThemeKind = 0;
    // Above the content's edges (100000 to 100003).
    int32_t fNextGuideNumber = 200000;
    uint32_t fNextDescriptionID = 1;
    KvelUIPaneWindowPane* fContentPane = nullptr;
    KvelUIRect fContentRect;
    uint32_t fMinimumWidth = 0, fMinimumHeight = 0, fMaximumWidth = 0, fMaximumHeight = 0;
    int32_t fRequestedWidth = 0, fRequestedHeight = 0;
    bool fModified = false;
    uint32_t fDefaultButton = 0;
    uint32_t fCancelButton = 0;
    KvelUIPane* fFocusPane = nullptr;
    KvelSys::Core::uni16string fMenuTitle;
    bool fHideOnClose = false;
    uint32_t fFrameFlags = 0;
    bool fClosing = false;
    KvelUIPane* fPressedPane = nullptr;
    KvelUIWindowImp* fImp = nullptr;
    std::shared_ptr<KvelUIToolbar> fToolbar;
    std::unique_ptr<ToolbarUpdater> fToolbarUpdater;
    KvelUIDocument* fDocument = nullptr;
};

// Runs a nested platform loop until stopped: a modal window that must
// block its caller.
class KvelUIApplicationModalLoopImp {
public:
    virtual ~KvelUIApplicationModalLoopImp() = default;
    // Until StopModal: 0, or -1 when the platform's queue failed.
    virtual int32_t RunModal(KvelUIWindow* window) = 0;
    virtual void StopModal(KvelUIWindow* window) = 0;
};

using KvelUIModalLoopImpMaker = KvelUIApplicationModalLoopImp* (*)();
// Installed by the platform at start; without one the loop does nothing.
void SetModalLoopImpMaker(KvelUIModalLoopImpMaker maker);

class KvelUIApplicationModalLoop {
public:
    explicit KvelUIApplicationModalLoop(KvelUIWindow* window);
    virtual ~KvelUIApplicationModalLoop();
    KvelUIApplicationModalLoop(const KvelUIApplicationModalLoop&) = delete;
    KvelUIApplicationModalLoop& operator=(const KvelUIApplicationModalLoop&) = delete;
    int32_t Run();
    void Stop();

private:
    KvelUIApplicationModalLoopImp* fImp;
    KvelUIWindow* fWindow;
};

// A window that makes its parent modal; the kind names its role.
class KvelUIModalWindow : public KvelUIWindow {
public:
    KvelUIModalWindow(KvelUIDescription description, uint32_t kind);
    KvelUIModalWindow(uint32_t flags, uint32_t kind, uint32_t classTag, const char* collection);
    KvelUIModalWindow(uint32_t kind, KvelUIWindowImp* imp);
};

// The group "Pane ID=" + the pane's ID in its window's saved state, where
// a pane keeps its own settings; none without a window or saved state
// (when restoring, also none when the group was never written).
KvelSys::PreferencesGroupRef GetPaneSettingsGroup(KvelUIPane& pane, bool restoring);

}  // namespace KvelUI
