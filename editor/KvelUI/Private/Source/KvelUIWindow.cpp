/*
 * Runs a top-level window: building it from a tagged description, showing and closing it, routing
 * keys, pointer and wheel to its panes, and storing its frame in the preferences. The native work
 * goes through fImp, which may be null; fContentRect then holds the geometry alone. After a change
 * of geometry FrameChanged reads the content rectangle back and places the content pane. Close
 * hides the window at once, while deletion waits for a posted event that returns through
 * HandleEvent. The set of live windows lets that late event learn whether the window still exists.
 */
#include "KvelUIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "KvelUIApplication.h"
#include "KvelUIDocument.h"
#include "KvelUIEvent.h"
#include "KvelUIImpFactory.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIPane.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIRepeater.h"
#include "KvelUIToolbar.h"
#include "KvelUIWindowList.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// The kind of the window's UI texts.
const uint32_t kWindowTextKind = FourCharCode("wind");

// Holds bare addresses, so a pointer to a window that may be gone can be looked up without being
// followed.
std::unordered_set<const KvelUIWindow*>& LiveWindows() {
    static std::unordered_set<const KvelUIWindow*> live;
    return live;
}

// Read when a modal loop is constructed, so it must be set before that; a loop made earlier stays
// without a native part.
KvelUIModalLoopImpMaker gModalLoopImpMaker = nullptr;

KvelUIWindowImp* MakeWindowImp(KvelUIWindow* window) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? factory->CreateWindowImp(window) : nullptr;
}

// The parameter type admits only literals of exactly four characters, so a tag of another length
// does not compile. The fallback is for a missing entry; a stored 0 is returned as 0.
intptr_t Lookup(KvelUIDescription description, const char (&tag)[5], intptr_t fallback) {
    intptr_t value = 0;
    return FindDescriptionValue(description, 0, FourCharCode(tag), value) ? value : fallback;
}

// Takes the bytes from the highest down, so 0x77696E64 becomes "wind". GetFramePreferences uses
// the result as a group name.
std::string TagName(uint32_t tag) {
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i) name[static_cast<size_t>(i)] = static_cast<char>((tag >> (24 - 8 * i)) & 0xFF);
    return name;
}

// Checks the type as well, so that an entry of another type is not taken for a coordinate.
bool HasInteger(const KvelSys::PreferencesGroupRef& group, const char* key) {
    return group->GetType(key) == KvelSys::kPreferenceInteger;
}

bool StoredTrue(const KvelSys::PreferencesGroupRef& group, const char* key) {
    return group->GetType(key) == KvelSys::kPreferenceBool && group->GetBool(key);
}

}  // namespace

KvelUIWindowImp::~KvelUIWindowImp() = default;

KvelUIWindow::KvelUIWindow(uint32_t flags, uint32_t classTag, const char* collection)
    : fTextContext(classTag), fCollection(collection ? collection : ""), fFlags(flags), fClassTag(classTag) {
    LiveWindows().insert(this);
    // The guide set and fImp must be ready before BuildFromDescription, which creates guides and
    // the native window.
    fGuideSet.Init(this);
    fImp = MakeWindowImp(this);
    BuildFromDescription(nullptr);
}

KvelUIWindow::KvelUIWindow(KvelUIDescription description)
    : fTextContext(FourCharCode("null")), fClassTag(FourCharCode("null")) {
    LiveWindows().insert(this);
    fGuideSet.Init(this);
    // Read ahead of the rest of the description, because the build hands the flags to
    // fImp->Create.
    fFlags = static_cast<uint32_t>(Lookup(description, "type", kDefaultDescribedWindowFlags));
    fImp = MakeWindowImp(this);
    BuildFromDescription(description);
}

// The window takes ownership of imp; its destructor hides, destroys and deletes it.
KvelUIWindow::KvelUIWindow(uint32_t flags, uint32_t classTag, const char* collection, KvelUIWindowImp* imp)
    : fTextContext(classTag), fCollection(collection ? collection : ""), fFlags(flags), fClassTag(classTag),
      fImp(imp) {
    LiveWindows().insert(this);
    fGuideSet.Init(this);
    BuildFromDescription(nullptr);
}

// Skips the build: this constructor makes no content pane, does not enter the window in the window
// list and restores no frame.
KvelUIWindow::KvelUIWindow(KvelUIWindowImp* imp)
    : fTextContext(FourCharCode("null")), fClassTag(FourCharCode("null")), fImp(imp) {
    LiveWindows().insert(this);
    fGuideSet.Init(this);
}

// Brings the toolbar up to date once after a modal state. A tick that finds the window still
// modally disabled does nothing and leaves the repeater running; the first one that gets through
// updates the toolbar and ends the updater.
class KvelUIWindow::ToolbarUpdater : public KvelUIIdleRepeater {
public:
    explicit ToolbarUpdater(KvelUIWindow* window) : KvelUIIdleRepeater(0.1), fWindow(window) {}
    void Fire() override {
        if (fWindow->IsModallyDisabled()) return;
        if (const std::shared_ptr<KvelUIToolbar>& toolbar = fWindow->GetToolbar()) toolbar->Update(fWindow);
        // Stopped first, because the reset below deletes this object; nothing after it may touch a
        // member.
        Stop();
        // The timer's tick survives the end of its owner.
        fWindow->fToolbarUpdater.reset();
    }

private:
    KvelUIWindow* fWindow;
};

KvelUIWindow::~KvelUIWindow() {
    // The updater points back to this window, so it goes before anything it uses is torn down.
    fToolbarUpdater.reset();
    LiveWindows().erase(this);
    // A window deleted while it still shows its document leaves no pointer
    // to itself there.
    if (KvelUIDocument* document = fDocument) {
        // Cleared before the call, so that a call back from the document finds the window already
        // detached.
        fDocument = nullptr;
        document->ForgetWindow(this);
    }
    KvelUIApplication::ForgetPointerWindow(this);
    RemoveWindow(this);
    fGuideSet.ClearGuides();
    // The native window is hidden and destroyed before the panes are deleted, but the fImp object
    // itself outlives them, so a pane that still calls into it while being deleted finds an
    // object.
    if (fImp) fImp->Hide();
    if (fImp) fImp->Destroy();
    delete fContentPane;
    fContentPane = nullptr;
    delete fImp;
    fImp = nullptr;
}

// Compares the address only and so accepts a dangling pointer, which the posted event in Close
// depends on.
bool KvelUIWindow::IsLiveWindow(const KvelUIWindow* window) { return LiveWindows().count(window) != 0; }

// The string table is kept by pointer and must outlive its use here; the collection name is
// copied, with null becoming empty.
void KvelUIWindow::SetLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable,
                                   const char* collection) {
    fTextContext = context;
    fStringTable = stringTable;
    fCollection = collection ? collection : "";
}

void KvelUIWindow::GetLocalization(uint32_t& context, const KvelUIStringTableEntry*& stringTable,
                                   std::string& collection) const {
    context = fTextContext;
    stringTable = fStringTable;
    collection = fCollection;
}

// Calls nest: each push saves the current three values, and the matching PopLocalization brings
// them back. A pop without a push does nothing.
void KvelUIWindow::PushLocalization(uint32_t context, const KvelUIStringTableEntry* stringTable,
                                    const char* collection) {
    fStringContexts.push_back(SavedLocalization{fTextContext, fStringTable, fCollection});
    SetLocalization(context, stringTable, collection);
}

void KvelUIWindow::PopLocalization() {
    if (fStringContexts.empty()) return;
    // A copy, not a reference: pop_back destroys the entry whose strings are still needed for the
    // call below.
    const SavedLocalization saved = fStringContexts.back();
    fStringContexts.pop_back();
    SetLocalization(saved.context, saved.stringTable, saved.collection.c_str());
}

// A null text ends the table, so entries behind one are not reached. The first entry with the id
// wins, and a missing id or table gives null.
const char* KvelUIWindow::GetString(int32_t id) const {
    for (const KvelUIStringTableEntry* entry = fStringTable; entry && entry->text; ++entry)
        if (entry->id == id) return entry->text;
    return nullptr;
}

KvelSys::Core::uni16string KvelUIWindow::LocalizeKeyId(int32_t id) const {
    return KvelUI::LocalizeKeyId(kWindowTextKind, fTextContext, id, fStringTable, fCollection.c_str());
}

KvelSys::Core::uni16string KvelUIWindow::LocalizeKey(const std::string& key) const {
    return KvelUI::LocalizeKey(kWindowTextKind, fTextContext, key.c_str(), fCollection.c_str(), nullptr);
}

std::string KvelUIWindow::GetLocalizedText(const std::string& key) const { return ::Uni16ToAnsi(LocalizeKey(key)); }

void KvelUIWindow::BuildFromDescription(KvelUIDescription description) {
    intptr_t value = 0;
    // The string table comes first, because the collection entry and the title id below are looked
    // up in it.
    if (FindDescriptionValue(description, 0, FourCharCode("strn"), value))
        fStringTable = reinterpret_cast<const KvelUIStringTableEntry*>(value);
    if (FindDescriptionValue(description, 0, FourCharCode("ctxt"), value)) {
        fTextContext = static_cast<uint32_t>(value);
        // The context doubles as the class tag, under which GetFramePreferences files the window's
        // frame.
        fClassTag = fTextContext;
    }
    // An id that the table lacks leaves the collection as the constructor set it.
    if (FindDescriptionValue(description, 0, FourCharCode("coll"), value))
        if (const char* collection = GetString(static_cast<int32_t>(value))) fCollection = collection;
    // Without entries the frame is 200 by 200 with its top left corner at 50, 50.
    const KvelUIRect frame = MakeRect(static_cast<int32_t>(Lookup(description, "top ", 50)),
                                      static_cast<int32_t>(Lookup(description, "left", 50)),
                                      static_cast<int32_t>(Lookup(description, "bott", 250)),
                                      static_cast<int32_t>(Lookup(description, "righ", 250)));
    fMinimumWidth = static_cast<uint32_t>(Lookup(description, "minw", 0));
    fMinimumHeight = static_cast<uint32_t>(Lookup(description, "minh", 0));
    fMaximumWidth = static_cast<uint32_t>(Lookup(description, "maxw", 0));
    fMaximumHeight = static_cast<uint32_t>(Lookup(description, "maxh", 0));
    // Provisional: MakeContentPane replaces it with the rectangle the native window really has.
    fContentRect = frame;
    if (fImp) fImp->Create(fFlags, frame);
    // Three forms of title, of which the first present wins: a string id, a key to localise, and a
    // finished UTF-16 text. A null pointer in the second form passes on to the third.
    if (FindDescriptionValue(description, 0, FourCharCode("titl"), value))
        SetTitle(LocalizeKeyId(static_cast<int32_t>(value)));
    else if (FindDescriptionValue(description, 0, FourCharCode("tits"), value) && value != 0)
        SetTitle(LocalizeKey(reinterpret_cast<const char*>(value)));
    else if (FindDescriptionValue(description, 0, FourCharCode("titu"), value) && value != 0)
        SetTitle(reinterpret_cast<const char16_t*>(value));
    fDefaultButton = static_cast<uint32_t>(Lookup(description, "acpt", 0));
    fCancelButton = static_cast<uint32_t>(Lookup(description, "rjct", 0));
    // Theme 2 is the palette's default; a 'thmv' entry other than 0 overrides it for any window.
    // The theme decides the margins below.
    if (IsPalette()) fThemeKind = 2;
    if (Lookup(description, "thmv", 0) != 0) fThemeKind = static_cast<int32_t>(Lookup(description, "thmv", 0));
    MakeContentPane();
    // Entered in the window list only now, so that whoever walks the list finds a window with its
    // content pane.
    AddWindow(this);
    if (fImp) fImp->CreateTooltips();
    if (FindDescriptionValue(description, 0, FourCharCode("pane"), value) && value != 0) {
        // The offsets use twice this value: 8 for theme 2, 6 for theme 3 and 10 for the others.
        // Right and bottom offsets are negative, as they point inwards.
        const int32_t margin = fThemeKind == 2 ? 4 : fThemeKind == 3 ? 3 : 5;
        KvelUIBuildRequest request;
        request.description = reinterpret_cast<KvelUIDescription>(value);
        request.leftGuide = kContentLeftGuide;
        request.leftOffset = 2 * margin;
        request.topGuide = kContentTopGuide;
        request.topOffset = 2 * margin;
        request.rightGuide = kContentRightGuide;
        request.rightOffset = -2 * margin;
        request.bottomGuide = kContentBottomGuide;
        request.bottomOffset = -2 * margin;
        // The guides named in the request must exist before the panes are built against them; left
        // and right are the vertical ones.
        for (int32_t guide : {kContentLeftGuide, kContentTopGuide, kContentRightGuide, kContentBottomGuide})
            fGuideSet.GetOrCreateGuide(guide, 0, guide == kContentLeftGuide || guide == kContentRightGuide);
        fContentPane->BuildFromDescription(request);
    }
    // Walks the records itself because several 'rear' entries may occur, where Lookup would give a
    // single value. FrameChanged moves the guides collected here with the right or bottom edge.
    for (KvelUIDescription record = description; record; record = NextTopLevelRecord(record))
        if (record->id == 0 && record->tag == FourCharCode("rear")) fRearGuides.push_back(static_cast<int32_t>(record->value));
    fGuideSet.UpdateAll();
    {
        // The panes may need more room than the described frame gives: each direction takes the
        // larger of the two, and SetContentSize then applies the size limits.
        int32_t width = 0, height = 0;
        GetContentSize(width, height);
        const KvelUIRect& paneFrame = fContentPane->GetFrame();
        width = std::max(width, RectWidth(paneFrame));
        height = std::max(height, RectHeight(paneFrame));
        SetContentSize(width, height);
    }
    if (IsPalette()) {
        fHideOnClose = true;
        fFrameFlags = 0x101;
    }
    // 'hicl' can only switch hiding on, so a palette keeps it in any case, while 'resl' replaces
    // the frame flags as a whole.
    if (Lookup(description, "hicl", 0) != 0) fHideOnClose = true;
    if (FindDescriptionValue(description, 0, FourCharCode("resl"), value)) fFrameFlags = static_cast<uint32_t>(value);
    // Listeners hear of the window before its stored frame is applied, and so before RestoreFrame
    // may show a palette.
    BroadcastMessage(FourCharCode("cwin"));
    if (!(fFrameFlags & kFrameNoAutomaticKeeping)) RestoreFrame();
}

// The content rectangle is refreshed first because the pane is created with it. The window owns
// the pane and deletes it in its destructor.
void KvelUIWindow::MakeContentPane() {
    if (fImp) fContentRect = fImp->GetContentRect();
    fContentPane = new KvelUIPaneWindowPane(this, fContentRect);
}

// Showing and hiding.

void KvelUIWindow::DoHide() {
    if (fImp) fImp->Hide();
}

void KvelUIWindow::DoShow(KvelUIWindow* parent) {
    if (fImp) fImp->Show(parent);
}

// False without a native window; Hide then does no more than clear the temporary mark.
bool KvelUIWindow::IsVisible() const { return fImp && fImp->IsVisible(); }

void KvelUIWindow::Show() {
    if (!IsVisible()) {
        WillShow();
        fTemporarilyHidden = false;
        DoShow(nullptr);
        // Comes after DoShow, since CanJoinWindowChain asks whether the window is visible or
        // active by now.
        RebuildWindowChain();
        DidShow();
    }
    if (fImp) fImp->BringToFront();
}

// Unlike Show, this leaves a window that is already visible where it is, without bringing it to
// the front.
void KvelUIWindow::ShowWithParent(KvelUIWindow* parent) {
    if (IsVisible()) return;
    WillShow();
    fTemporarilyHidden = false;
    DoShow(parent);
    RebuildWindowChain();
    DidShow();
}

void KvelUIWindow::Hide() {
    // Cleared even when the window is hidden already, so that a plain Hide cancels the return of a
    // temporarily hidden window.
    fTemporarilyHidden = false;
    if (!IsVisible()) return;
    WillHide();
    DoHide();
    RebuildWindowChain();
    DidHide();
}

void KvelUIWindow::HideTemporarily() {
    if (!IsVisible()) {
        fTemporarilyHidden = false;
        return;
    }
    // Hide clears the mark, so it can only be set afterwards. ShowIfTemporarilyHidden brings back
    // windows that carry it.
    Hide();
    fTemporarilyHidden = true;
}

void KvelUIWindow::ShowIfTemporarilyHidden() {
    if (IsVisible() || !fTemporarilyHidden) return;
    fTemporarilyHidden = false;
    ShowWithParent(nullptr);
}

void KvelUIWindow::Activate() {
    if (!fImp) return;
    fImp->BringToFront();
    fImp->Activated();
}

void KvelUIWindow::BringToFront() {
    if (fImp) fImp->BringToFront();
}

bool KvelUIWindow::AllowClose() {
    if (KvelUIModalizableObject* target = GetModalTarget()) {
        // Forgotten at once: a second close must not end another window's
        // session over the same target.
        SetModalTarget(nullptr, nullptr);
        target->EndModal(this);
    }
    return true;
}

// True only when the caller has to close the window itself. Hiding it or letting its document go
// answers false, although the window leaves the screen or its document. The document is asked
// first, because AllowClose ends a modal session, which a later refusal would not bring back.
bool KvelUIWindow::AttemptClose() {
    if (fDocument && !fDocument->CanCloseWindow(this)) return false;
    if (!AllowClose()) return false;
    if (IsModallyDisabled()) return false;
    if (fHideOnClose) {
        Hide();
        return false;
    }
    if (fDocument) {
        // The document closes the window as it lets it go.
        SetDocument(nullptr);
        return false;
    }
    return true;
}

void KvelUIWindow::SetDocument(KvelUIDocument* document) {
    if (document == fDocument) return;
    if (KvelUIDocument* old = fDocument) {
        // Cleared before the old document is told, so that a call back to SetDocument(nullptr)
        // returns at the test above instead of removing the window twice.
        fDocument = nullptr;
        old->RemoveWindow(this);
        old->RemoveFromChain();
    }
    fDocument = document;
    if (document) {
        document->AddWindow(this);
        // The modified mark follows the new document at once, without waiting for its next change.
        SetModified(document->IsModified());
        MakeDocumentCurrent(this);
    }
    DocumentChanged(document);
}

// Answers 1 for the first call and 0 for repeated ones. The deletion is put off to a posted event,
// because the caller may be running inside this window, as HandleCommand does.
int32_t KvelUIWindow::Close() {
    if (fClosing) return 0;
    fClosing = true;
    Hide();
    StopListening();
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    // Without an application nothing would run the event: the window stays
    // closed (hidden, deaf) rather than being freed under its caller.
    if (!application) return 1;
    KvelUIWindow* window = this;
    // The window may be deleted before the event runs. The lambda therefore holds a bare pointer
    // and asks the set of live windows before using it.
    application->PostEvent(new KvelUIEvent(FourCharCode("deld")), [window](KvelUIEvent& event) {
        if (IsLiveWindow(window)) window->HandleEvent(event);
    });
    return 1;
}

// The commander.

void KvelUIWindow::ModalStateBegan() { MakeDocumentCurrent(this); }

void KvelUIWindow::ModalStateEnded() {
    ClearDisabled();
    MakeDocumentCurrent(this);
    // The toolbar is not updated here but at idle, once the window is no longer modally disabled.
    // Assigning a new updater drops one left over from an earlier modal state.
    fToolbarUpdater = std::make_unique<ToolbarUpdater>(this);
    // An idle repeater may fire, and so end the updater, inside Start.
    ToolbarUpdater* updater = fToolbarUpdater.get();
    updater->Start();
}

void KvelUIWindow::ModalSessionBegan(KvelUIModalizableObject* modalParent) {
    // A modal parent that is no window casts to null, and the window is then shown without a
    // parent.
    ShowWithParent(dynamic_cast<KvelUIWindow*>(modalParent));
}

void KvelUIWindow::ModalSessionEnding() { Hide(); }

// A palette stays in the chain while it is only temporarily hidden. Other windows must be active
// and not blocked by a modal session.
bool KvelUIWindow::CanJoinWindowChain() {
    if (IsPalette()) return IsVisible() || fTemporarilyHidden;
    return fImp && fImp->IsActive() && !IsModallyDisabled();
}

bool KvelUIWindow::HandleCommand(uint32_t command) {
    if (command != FourCharCode("clos") || IsPalette()) return false;
    // The command counts as handled whatever AttemptClose answers, since false may also mean that
    // the window was hidden or that its document took over.
    if (AttemptClose()) Close();
    return true;
}

bool KvelUIWindow::UpdateCommandStatus(KvelUIMenuItem& item) {
    if (item.GetCommand() != FourCharCode("clos") || IsPalette()) return false;
    item.Enable();
    return true;
}

// With a button id set, the event counts as handled even if the button is missing, hidden or
// disabled: the key then does nothing further. Only an id of 0, or a window without content,
// leaves the event unhandled.
void KvelUIWindow::PressButton(uint32_t id, uint32_t modifiers, KvelUIEvent& event) {
    if (id == 0 || !fContentPane) return;
    KvelUIPane* button = fContentPane->FindPaneByID(id);
    if (button && button->IsEffectivelyVisible() && button->IsEffectivelyEnabled())
        button->BroadcastHitAction(KvelUIHitRecord{0, static_cast<int32_t>(modifiers)});
    event.SetHandled();
}

namespace {
KvelUIPaneButton* ButtonWithID(KvelUIPane* content, uint32_t id) {
    return content && id != 0 ? dynamic_cast<KvelUIPaneButton*>(content->FindPaneByID(id)) : nullptr;
}
}  // namespace

void KvelUIWindow::SetDefaultButton(uint32_t id) {
    // The window remembers ids rather than pointers, so an old button that has gone is simply not
    // found. Its mark has to be removed before the new id replaces the old one.
    if (KvelUIPaneButton* old = ButtonWithID(fContentPane, fDefaultButton)) old->SetDefault(false);
    fDefaultButton = id;
    if (KvelUIPaneButton* button = ButtonWithID(fContentPane, id)) button->SetDefault(true);
}

void KvelUIWindow::SetCancelButton(uint32_t id) {
    if (KvelUIPaneButton* old = ButtonWithID(fContentPane, fCancelButton)) old->SetCancel(false);
    fCancelButton = id;
    if (KvelUIPaneButton* button = ButtonWithID(fContentPane, id)) button->SetCancel(true);
}

void KvelUIWindow::HandleEvent(KvelUIEvent& event) {
    const uint32_t code = event.GetCode();
    if (code == FourCharCode("deld")) {
        // Marked before the delete, after which no member may be touched. The event is not part of
        // the window and survives it.
        event.SetHandled();
        delete this;
    } else if (code == FourCharCode("keyd")) {
        auto* key = dynamic_cast<KvelUIKeyboardEvent*>(&event);
        if (!key) return;
        // The kModifierSpace bit is masked out, so it cannot keep a key from matching the modifier
        // tests below.
        const uint32_t modifiers = key->GetModifiers() & ~kModifierSpace;
        const uint32_t keyCode = key->GetKeyCode();
        if (modifiers == 0 && (keyCode == 13 || keyCode == 43)) {
            PressButton(fDefaultButton, modifiers, event);
        } else if ((modifiers == 0 && keyCode == 27) || (modifiers == kModifierControl && keyCode == 110)) {
            PressButton(fCancelButton, modifiers, event);
        } else if (keyCode == 9 && (modifiers == 0 || modifiers == kModifierShift)) {
            KvelUIApplication* application = KvelUIApplication::GetApplication();
            FocusNextPane(application ? application->GetFocusPane() : nullptr, modifiers == 0);
            event.SetHandled();
        }
    } else if (code == FourCharCode("actw")) {
        // Returns the focus to the pane that 'foin' below recorded last.
        if (fFocusPane) fFocusPane->GiveFocus();
    } else if (code == FourCharCode("foin")) {
        if (auto* focus = dynamic_cast<KvelUIPointerEvent<KvelUIPane>*>(&event)) {
            // Stored before the broadcast, so that a listener of 'pgfo' who asks the window finds
            // the new focus pane.
            fFocusPane = focus->GetPointer();
            KvelSys::BroadcastSingleParameter<KvelUIPane*> parameter(fFocusPane);
            BroadcastMessage(FourCharCode("pgfo"), &parameter);
        }
    }
}

// Both pointers are bare. Without this call for a pane that goes away, the next 'actw' would give
// the focus to a deleted pane.
void KvelUIWindow::ForgetPane(KvelUIPane* pane) {
    if (fFocusPane == pane) fFocusPane = nullptr;
    if (fPressedPane == pane) fPressedPane = nullptr;
}

namespace {

// Panes of these kinds are tab stops even when bit 0 of their focus options is clear.
bool IsTabKind(uint32_t kind) {
    static const uint32_t kinds[] = {FourCharCode("ctab"), FourCharCode("butt"), FourCharCode("popu"),
                                     FourCharCode("slid"), FourCharCode("chck"), FourCharCode("nter"),
                                     FourCharCode("edte"), FourCharCode("srfd"), FourCharCode("cbox")};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The chain of containing panes below the root, outermost first, ending
// with the pane.
std::vector<const KvelUIPane*> ContainerChain(const KvelUIPane* pane, const KvelUIPane* root) {
    std::vector<const KvelUIPane*> chain;
    for (; pane && pane != root; pane = pane->GetParent()) chain.push_back(pane);
    // Collected from the pane upwards, then turned round so that TabBefore can compare from the
    // outermost level inwards.
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Whether a comes before b: at the first level whose frames differ, the
// smaller top + bottom, then the smaller left. A chain that runs out
// decides nothing.
bool TabBefore(const std::vector<const KvelUIPane*>& a, const std::vector<const KvelUIPane*>& b) {
    const size_t levels = std::min(a.size(), b.size());
    for (size_t level = 0; level < levels; ++level) {
        const KvelUIRect& fa = a[level]->GetFrame();
        const KvelUIRect& fb = b[level]->GetFrame();
        // top + bottom is twice the vertical centre, so panes of different height that are centred
        // on one row tie and go by their left edge: 10 to 30 and 14 to 26 both give 40. The 64-bit
        // sum cannot overflow.
        const int64_t sumA = static_cast<int64_t>(fa.top) + fa.bottom, sumB = static_cast<int64_t>(fb.top) + fb.bottom;
        if (sumA != sumB) return sumA < sumB;
        if (fa.left != fb.left) return fa.left < fb.left;
    }
    return false;
}

}  // namespace

std::vector<KvelUIPane*> KvelUIWindow::CollectTabOrder() const {
    std::vector<KvelUIPane*> candidates;
    if (!fContentPane) return candidates;
    std::vector<KvelUIPane*> all;
    CollectDescendants(fContentPane, all);
    for (KvelUIPane* pane : all) {
        // The effective state is asked for, so a pane inside a hidden or disabled container is no
        // tab stop either.
        if (!pane->IsEffectivelyVisible() || !pane->IsEffectivelyEnabled()) continue;
        if ((pane->GetFocusOptions() & 1) || IsTabKind(pane->GetKind())) candidates.push_back(pane);
    }
    // The rule is no strict weak order (chains that run out tie with
    // everything), which a library sort may not be given; an insertion
    // sort keeps the document order wherever the rule does not decide.
    std::vector<std::vector<const KvelUIPane*>> chains;
    for (KvelUIPane* pane : candidates) chains.push_back(ContainerChain(pane, fContentPane));
    std::vector<size_t> order;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A candidate moves up only past neighbours it clearly precedes and stops at the first
        // tie. Sums of 40, 20 and 40 with equal left edges give the order 1, 0, 2.
        size_t at = order.size();
        while (at > 0 && TabBefore(chains[i], chains[order[at - 1]])) --at;
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), i);
    }
    std::vector<KvelUIPane*> sorted;
    for (size_t index : order) sorted.push_back(candidates[index]);
    return sorted;
}

void KvelUIWindow::FocusNextPane(KvelUIPane* current, bool forward) {
    const std::vector<KvelUIPane*> order = CollectTabOrder();
    if (order.empty()) return;
    auto place = std::find(order.begin(), order.end(), current);
    // A current pane that is not in the order, such as null or one that has been disabled, leads
    // to the first pane in either direction.
    KvelUIPane* next = order.front();
    if (place != order.end()) {
        const size_t index = static_cast<size_t>(place - order.begin());
        const size_t count = order.size();
        // Adding count before subtracting keeps the unsigned index from wrapping below 0:
        // backwards from index 0 of 5 gives (0 + 5 - 1) % 5 = 4.
        next = order[forward ? (index + 1) % count : (index + count - 1) % count];
    }
    next->GiveFocus();
}

// Pointer entry points.

namespace {
// Makes a position relative to the content's top left corner: with the content at v 100, h 200,
// the point 130, 250 becomes 30, 50.
KvelUIPointerRecord Localised(const KvelUIPointerRecord& record, const KvelUIRect& content) {
    KvelUIPointerRecord local = record;
    local.v -= content.top;
    local.h -= content.left;
    return local;
}
}  // namespace

bool KvelUIWindow::MouseDown(const KvelUIPointerRecord& record) {
    if (!fContentPane) return false;
    const KvelUIPointerRecord local = Localised(record, fContentRect);
    if (record.button == 0) {
        // The pressed pane is settled before any handler sees the click, both in this window and
        // in the pointer that the panes share.
        fPressedPane = fContentPane->HitTest({static_cast<int32_t>(local.v), static_cast<int32_t>(local.h)});
        KvelUIPane::SetPressedPane(fPressedPane);
    }
    MouseButton(local);
    fContentPane->DispatchMouseButton(local);
    return false;
}

bool KvelUIWindow::MouseUp(const KvelUIPointerRecord& record) {
    if (!fContentPane) return false;
    const KvelUIPointerRecord local = Localised(record, fContentRect);
    MouseButton(local);
    fContentPane->DispatchMouseButton(local);
    // Cleared only after the dispatch, the reverse of MouseDown, so that the pane still counts as
    // pressed while it handles the release.
    if (record.button == 0) {
        fPressedPane = nullptr;
        KvelUIPane::SetPressedPane(nullptr);
    }
    return false;
}

bool KvelUIWindow::MouseMovedOver(const KvelUIPointerRecord& record) {
    if (!fContentPane) return false;
    KvelUIPointerRecord local = Localised(record, fContentRect);
    MouseMovedInWindow(local);
    // The window's own hook has had the position relative to the window; the panes get it in the
    // content pane's own coordinates.
    const KvelUIPointD content = fContentPane->ViewToContent({local.v, local.h});
    local.v = content.v;
    local.h = content.h;
    fContentPane->DispatchMouseMove(local);
    return false;
}

namespace {
// The wheel's notches in pixels along its axis, the content moving towards
// the user for notches away from the user.
int32_t WheelDistance(int32_t notches, uint32_t step) {
    // Widened before the negation, which would overflow for the smallest 32-bit number. 2 notches
    // with a step of 16 give -32.
    const int64_t distance = -static_cast<int64_t>(notches) * static_cast<int64_t>(step);
    return static_cast<int32_t>(std::clamp<int64_t>(distance, INT32_MIN, INT32_MAX));
}
}  // namespace

// Division cuts towards zero, so partial notches are dropped: 300 gives 2 and -100 gives 0.
int32_t WheelNotchesFromDelta(int32_t delta) { return delta / 120; }

// Listeners may change the proposed frame during the broadcast, for instance to snap it to an
// edge. fOffset keeps how far they moved it, and the next call adds that back, so that small steps
// add up until the window comes free. With left proposed as 103 and placed at 100, the offset is
// 3; a next proposal of 104 is offered to the listeners as 107.
KvelUIRect KvelUIMoveTracker::Track(KvelUIWindow& window, uint32_t code, const KvelUIRect& proposed) {
    const KvelUIRect unsnapped = MakeRect(proposed.top + fOffset.top, proposed.left + fOffset.left,
                                          proposed.bottom + fOffset.bottom, proposed.right + fOffset.right);
    BroadcastMoveWindowParameters parameter(&window, unsnapped);
    window.BroadcastMessage(code, &parameter);
    const KvelUIRect& placed = parameter.fFrame;
    fOffset = MakeRect(unsnapped.top - placed.top, unsnapped.left - placed.left, unsnapped.bottom - placed.bottom,
                       unsnapped.right - placed.right);
    return placed;
}

bool KvelUIWindow::ScrollWheel(const KvelUIPointerRecord& record) {
    if (!fContentPane) return false;
    const KvelUIPointerRecord local = Localised(record, fContentRect);
    // Rounded down rather than cut towards zero, so that -0.5 becomes -1 and stays outside the
    // content instead of hitting position 0.
    KvelUIPane* under = fContentPane->HitTest(
        {static_cast<int32_t>(std::floor(local.v)), static_cast<int32_t>(std::floor(local.h))});
    if (!under) return false;
    std::vector<KvelUIPane*> chain;
    for (KvelUIPane* pane = under; pane; pane = pane->GetParent()) chain.push_back(pane);
    // Panes that handle the wheel themselves come first, so that a scroll
    // view moves its bars before the view inside it scrolls on its own.
    for (KvelUIPane* pane : chain) {
        KvelUIPointerRecord inPane = record;
        // Converted anew from the screen position for each pane, since each one has its own
        // content coordinates.
        const KvelUIPointD content = pane->ScreenToContent(KvelUIPointD{record.v, record.h});
        inPane.v = content.v;
        inPane.h = content.h;
        if (pane->MouseWheel(inPane)) return true;
    }
    for (KvelUIPane* pane : chain) {
        if (!pane->WheelScrolls()) continue;
        uint32_t stepH = 0, stepV = 0;
        pane->GetArrowSteps(stepH, stepV);
        // Axis 1 scrolls vertically with the vertical step, any other value horizontally. If the
        // pane reports no movement, the next one outwards gets its turn.
        const bool moved = record.wheelAxis == 1 ? pane->ScrollBy(0, WheelDistance(record.wheelDelta, stepV))
                                                 : pane->ScrollBy(WheelDistance(record.wheelDelta, stepH), 0);
        if (moved) return true;
    }
    return false;
}

// Size and position.

KvelUIRect KvelUIWindow::GetFrameRect() const { return fImp ? fImp->GetFrameRect() : fContentRect; }

void KvelUIWindow::GetContentSize(int32_t& width, int32_t& height) const {
    width = RectWidth(fContentRect);
    height = RectHeight(fContentRect);
}

KvelUIPoint KvelUIWindow::ScreenToLocal(const KvelUIPoint& point) const {
    return {point.v - fContentRect.top, point.h - fContentRect.left};
}

// Does not update the content pane: the callers here follow it with FrameChanged, which also
// fetches the new content rectangle from the native window.
void KvelUIWindow::SetFrameRect(const KvelUIRect& rect) {
    if (fImp)
        fImp->SetFrameRect(rect);
    else
        fContentRect = rect;
}

void KvelUIWindow::MoveBy(int32_t dh, int32_t dv) {
    KvelUIRect frame = GetFrameRect();
    frame = MakeRect(frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh);
    SetFrameRect(frame);
    FrameChanged();
}

// The point is the new top left corner of the content, not of the frame. Both move by the same
// distance, so the difference can go to MoveBy. SaveFrame stores the content's origin to match.
void KvelUIWindow::MoveTo(const KvelUIPoint& point) {
    const int32_t dh = point.h - fContentRect.left, dv = point.v - fContentRect.top;
    if (dh != 0 || dv != 0) MoveBy(dh, dv);
}

// A limit of 0 means none. The maximum is applied last and so wins over a larger minimum. Limits
// are unsigned, hence the 64-bit arithmetic and the final cut to the largest 32-bit integer.
int32_t KvelUIWindow::ClampToLimits(int32_t value, uint32_t minimum, uint32_t maximum) const {
    int64_t clamped = value;
    if (minimum != 0) clamped = std::max<int64_t>(clamped, minimum);
    if (maximum != 0) clamped = std::min<int64_t>(clamped, maximum);
    return static_cast<int32_t>(std::min<int64_t>(clamped, 0x7fffffff));
}

// The top left corner stays in place while the right and bottom edges move. With a minimum width
// of 200 and no maximum, a request for 150 by 0 gives a width of 200 and the present height.
void KvelUIWindow::SetContentSize(int32_t width, int32_t height) {
    int32_t currentWidth = 0, currentHeight = 0;
    GetContentSize(currentWidth, currentHeight);
    // Negative sizes (from stored frames, say) keep the dimension as 0 does.
    width = width <= 0 ? currentWidth : ClampToLimits(width, fMinimumWidth, fMaximumWidth);
    height = height <= 0 ? currentHeight : ClampToLimits(height, fMinimumHeight, fMaximumHeight);
    if (width == currentWidth && height == currentHeight) return;
    const KvelUIRect rect = MakeRect(fContentRect.top, fContentRect.left, fContentRect.top + height,
                                     fContentRect.left + width);
    if (fImp)
        fImp->SetContentRect(rect);
    else
        fContentRect = rect;
    FrameChanged();
}

// Only content below the new minimum is resized at once; a new maximum takes effect the next time
// a size is set.
void KvelUIWindow::SetSizeLimits(uint32_t minimumWidth, uint32_t minimumHeight, uint32_t maximumWidth,
                                 uint32_t maximumHeight) {
    fMinimumWidth = minimumWidth;
    fMinimumHeight = minimumHeight;
    fMaximumWidth = maximumWidth;
    fMaximumHeight = maximumHeight;
    // A shaded window has size 0 in one direction, which would count as too small, and the resize
    // would unfold it.
    if (IsShaded()) return;
    int32_t width = 0, height = 0;
    GetContentSize(width, height);
    const bool narrow = minimumWidth != 0 && width < static_cast<int64_t>(minimumWidth);
    const bool low = minimumHeight != 0 && height < static_cast<int64_t>(minimumHeight);
    // 0 keeps the direction that is large enough.
    if (narrow || low)
        SetContentSize(narrow ? ClampToLimits(0, minimumWidth, 0) : 0, low ? ClampToLimits(0, minimumHeight, 0) : 0);
}

void KvelUIWindow::GetSizeLimits(uint32_t& minimumWidth, uint32_t& minimumHeight, uint32_t& maximumWidth,
                                 uint32_t& maximumHeight) const {
    minimumWidth = fMinimumWidth;
    minimumHeight = fMinimumHeight;
    maximumWidth = fMaximumWidth;
    maximumHeight = fMaximumHeight;
}

void KvelUIWindow::RequestContentSize(int32_t width, int32_t height) {
    auto within = [](int32_t value, uint32_t minimum, uint32_t maximum) {
        return (minimum == 0 || value >= static_cast<int64_t>(minimum)) &&
               (maximum == 0 || value <= static_cast<int64_t>(maximum));
    };
    // A size outside the limits is refused as a whole rather than clamped, and an earlier request
    // stays in force.
    if (!within(width, fMinimumWidth, fMaximumWidth) || !within(height, fMinimumHeight, fMaximumHeight)) return;
    fRequestedWidth = width;
    fRequestedHeight = height;
}

// True means that no request was waiting, false that one has been applied. The request stays
// stored, so a further call applies it again.
bool KvelUIWindow::ApplyRequestedSize() {
    if (fRequestedWidth == 0 || fRequestedHeight == 0) return true;
    SetContentSize(fRequestedWidth, fRequestedHeight);
    return false;
}

void KvelUIWindow::SizeToContent() {
    if (!fContentPane) return;
    int32_t width = 0, height = 0;
    fContentPane->GetMinimumSize(width, height);
    // Clamping 0 to the minimum alone turns the unsigned limit into a signed size: 300 gives 300,
    // and a limit above 0x7fffffff gives 0x7fffffff.
    width = std::max(width, ClampToLimits(0, fMinimumWidth, 0));
    height = std::max(height, ClampToLimits(0, fMinimumHeight, 0));
    SetContentSize(width, height);
}

// Shading is not stored as a state but read from the geometry: content of size 0 in the shading
// direction counts as shaded.
bool KvelUIWindow::IsShaded() const {
    return (fFlags & kWindowShadesHorizontally) ? RectWidth(fContentRect) == 0 : RectHeight(fContentRect) == 0;
}

void KvelUIWindow::Shade() {
    if (IsShaded()) return;
    // The size in the shading direction goes to fShadedSize before it is set to 0; Unshade and the
    // saving of the frame need it.
    KvelUIRect rect = fContentRect;
    if (fFlags & kWindowShadesHorizontally) {
        fShadedSize = RectWidth(rect);
        rect.right = rect.left;
    } else {
        fShadedSize = RectHeight(rect);
        rect.bottom = rect.top;
    }
    // Past the limits on purpose: a shaded window keeps only its frame.
    if (fImp)
        fImp->SetContentRect(rect);
    else
        fContentRect = rect;
    FrameChanged();
}

// The 0 keeps the other direction as it is. Unlike Shade, this goes through SetContentSize, so
// limits changed in the meantime apply.
void KvelUIWindow::Unshade() {
    if (!IsShaded()) return;
    if (fFlags & kWindowShadesHorizontally)
        SetContentSize(fShadedSize, 0);
    else
        SetContentSize(0, fShadedSize);
}

// dh and dv are a planned move that is corrected in place; true means a correction was made. The
// limits leave a strip of 10 pixels at the sides and 20 at the bottom within reach. With the
// screen's right edge at 1920 and the frame's left at 1950, a dh of 0 becomes -40.
bool KvelUIWindow::KeepOnScreen(int32_t& dh, int32_t& dv) {
    if (!fImp) return false;
    const KvelUIRect frame = GetFrameRect();
    const KvelUIRect moved = MakeRect(frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh);
    // Asked for with the moved frame, so that a move to another monitor is judged by that one.
    const KvelUIRect screen = fImp->GetScreenRect(moved);
    const int32_t oldH = dh, oldV = dv;
    if (frame.left + dh > screen.right - 10) dh -= frame.left + dh - (screen.right - 10);
    if (frame.right + dh < screen.left + 10) dh += screen.left + 10 - (frame.right + dh);
    if (frame.top + dv < screen.top) dv += screen.top - (frame.top + dv);
    if (frame.top + dv > screen.bottom - 20) dv -= frame.top + dv - (screen.bottom - 20);
    return dh != oldH || dv != oldV;
}

void KvelUIWindow::PositionOnParent(KvelUIWindow* parent) {
    const KvelUIRect frame = GetFrameRect();
    KvelUIRect reference;
    if (parent)
        reference = parent->GetFrameRect();
    else if (fImp)
        reference = fImp->GetScreenRect(MakeRect(0, 0, 0, 0));
    else
        return;
    // A third of the spare height goes above the window, which puts it higher than the centre: 300
    // in a parent of 900 leaves 200 above and 400 below.
    const int32_t top = reference.top + (RectHeight(reference) - RectHeight(frame)) / 3;
    const int32_t left = reference.left + (RectWidth(reference) - RectWidth(frame)) / 2;
    int32_t dh = left - frame.left, dv = top - frame.top;
    // The answer is not needed, because dh and dv already carry the correction.
    KeepOnScreen(dh, dv);
    SetFrameRect(MakeRect(frame.top + dv, frame.left + dh, frame.bottom + dv, frame.right + dh));
    FrameChanged();
}

void KvelUIWindow::SetToolbar(const std::shared_ptr<KvelUIToolbar>& toolbar) {
    if (toolbar == fToolbar) return;
    // The native part gets the new toolbar while fToolbar still holds the old one, so the old
    // toolbar cannot be freed while the native part may still point to it.
    if (fImp) fImp->SetToolbar(toolbar.get());
    fToolbar = toolbar;
    // A toolbar may take room from the content, so the rectangle is read again.
    FrameChanged();
}

int32_t KvelUIWindow::GetToolbarHeight() const { return fToolbar && fImp ? fImp->GetToolbarHeight() : 0; }

void KvelUIWindow::FrameChanged() {
    // Kept to tell a move from a resize and to measure how far the rear guides have to go.
    const KvelUIRect old = fContentRect;
    if (fImp) fContentRect = fImp->GetContentRect();
    if (!fContentPane) return;
    if (RectWidth(old) == RectWidth(fContentRect) && RectHeight(old) == RectHeight(fContentRect)) {
        // A move repaints nothing.
        const bool repaint = KvelUIPane::IsRepaintEnabled();
        KvelUIPane::SetRepaintEnabled(false);
        fContentPane->PlaceFrame(fContentRect);
        // Puts back the setting found before rather than true, so that a caller who had switched
        // repainting off keeps it off.
        KvelUIPane::SetRepaintEnabled(repaint);
        return;
    }
    // Guides on the right or bottom of the content move with that edge:
    // vertical lines by the width's change, horizontal ones by the height's.
    for (int32_t identifier : fRearGuides) {
        // Content that grows from 400 to 450 in width moves a vertical guide by 50. An identifier
        // without a guide is skipped.
        if (KvelUIGuide* guide = fGuideSet.FindGuide(identifier))
            guide->MoveGuideBy(guide->IsVertical() ? RectWidth(fContentRect) - RectWidth(old)
                                                   : RectHeight(fContentRect) - RectHeight(old));
    }
    // Comes last, so that whatever the new frame sets off in the panes finds the rear guides in
    // their new places.
    fContentPane->SetFrame(fContentRect);
}

// Text.

void KvelUIWindow::SetTitle(const KvelSys::Core::uni16string& title) {
    if (title == fTitle) return;
    fTitle = title;
    if (fImp) fImp->SetTitle(title);
}

void KvelUIWindow::SetModified(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    if (fImp) fImp->SetModified(modified);
}

// The preferences.

KvelSys::PreferencesGroupRef KvelUIWindow::GetFramePreferences(bool restoring) {
    // The path is "Windows", then the class tag, then a number. Restoring only looks groups up and
    // may come back empty; saving creates those that are missing.
    KvelSys::PreferencesGroupRef ui = GetUIPreferences();
    if (!ui) return ui;
    KvelSys::PreferencesGroupRef windows = restoring ? ui->GetGroup("Windows") : ui->GetOrCreateGroup("Windows");
    if (!windows) return windows;
    const std::string tag = TagName(fClassTag);
    KvelSys::PreferencesGroupRef kind = restoring ? windows->GetGroup(tag) : windows->GetOrCreateGroup(tag);
    // With kFrameSharedGroup, windows of one class tag use the same group and the number is left
    // out.
    if (!kind || (fFrameFlags & kFrameSharedGroup)) return kind;
    const int32_t number = CountWindowsWithContext(this);
    if (!restoring) return kind->GetOrCreateGroup(number);
    // A window whose number has no stored frame takes over the one filed under 1.
    KvelSys::PreferencesGroupRef numbered = kind->GetGroup(number);
    return numbered ? numbered : kind->GetGroup(1);
}

// The order counts: the toolbar may change the content's area, so it comes first; position and
// size follow, then the correction onto the screen. Shading is last, because setting a size
// afterwards would unfold the window.
void KvelUIWindow::ApplyFrame(const KvelSys::PreferencesGroupRef& group, const char* x, const char* y,
                              bool withSize, bool palette) {
    if (fImp && fImp->HasToolbar()) {
        // Without a stored entry the toolbar is shown.
        fImp->SetToolbarVisible(group->GetType("ToolbarVisible") == KvelSys::kPreferenceBool
                                    ? group->GetBool("ToolbarVisible")
                                    : true);
    }
    // Both coordinates must be stored, otherwise the window keeps its place.
    if (HasInteger(group, x) && HasInteger(group, y)) MoveTo({group->GetInteger(y), group->GetInteger(x)});
    if (withSize) SetContentSize(group->GetInteger("Width"), group->GetInteger("Height"));
    // Both start at 0, so the place just reached is what gets judged. This brings back a window
    // whose stored place is off the screen.
    int32_t dh = 0, dv = 0;
    if (KeepOnScreen(dh, dv)) MoveBy(dh, dv);
    if (palette) {
        if (StoredTrue(group, "WindowShaded")) Shade();
    }
}

bool KvelUIWindow::RestoreFrame() {
    if (!FrameKept()) return false;
    KvelSys::PreferencesGroupRef group = GetFramePreferences(true);
    if (!group) return false;
    ApplyFrame(group, "OriginX", "OriginY", (fFrameFlags & kFrameKeepSize) != 0, IsPalette());
    // A palette comes back shown or hidden as it was stored, and without an entry it is hidden.
    // The visibility of other windows is left alone.
    if (IsPalette()) {
        if (StoredTrue(group, "Visible"))
            ShowWithParent(nullptr);
        else
            Hide();
    }
    RestorePaneSettings(fContentPane);
    FrameRestored();
    return true;
}

void KvelUIWindow::SaveFrame() {
    if (!FrameKept()) return;
    KvelSys::PreferencesGroupRef group = GetFramePreferences(false);
    if (!group) return;
    SavePaneSettings(fContentPane);
    group->SetInteger("OriginX", fContentRect.left);
    group->SetInteger("OriginY", fContentRect.top);
    const bool shaded = IsShaded();
    if (fFrameFlags & kFrameKeepSize) {
        const bool horizontal = (fFlags & kWindowShadesHorizontally) != 0;
        // A shaded window measures 0 in one direction, so the remembered size is written instead:
        // 300 wide and folded up from a height of 200, it still stores 300 and 200.
        group->SetInteger("Width", shaded && horizontal ? fShadedSize : RectWidth(fContentRect));
        group->SetInteger("Height", shaded && !horizontal ? fShadedSize : RectHeight(fContentRect));
    }
    group->SetBool("Visible", IsVisible());
    if (fImp && fImp->HasToolbar()) group->SetBool("ToolbarVisible", true);
    group->SetBool("WindowShaded", shaded);
    FrameSaved();
}

// Reads from a "Geometry" group that the caller provides, not from the UI preferences. Size and
// shading are applied here whatever the frame flags and the kind of window, and visibility is left
// alone.
bool KvelUIWindow::RestoreFrameFrom(const KvelSys::PreferencesGroupRef& group) {
    if (!group) return false;
    KvelSys::PreferencesGroupRef geometry = group->GetGroup("Geometry");
    if (!geometry) return false;
    ApplyFrame(geometry, "X", "Y", true, true);
    return true;
}

// Writes the keys that RestoreFrameFrom reads, "X" and "Y" in place of the "OriginX" and "OriginY"
// of SaveFrame. Visibility is not stored.
void KvelUIWindow::SaveFrameTo(const KvelSys::PreferencesGroupRef& group) {
    if (!group) return;
    KvelSys::PreferencesGroupRef geometry = group->GetOrCreateGroup("Geometry");
    if (!geometry) return;
    const bool shaded = IsShaded();
    const bool horizontal = (fFlags & kWindowShadesHorizontally) != 0;
    geometry->SetInteger("X", fContentRect.left);
    geometry->SetInteger("Y", fContentRect.top);
    geometry->SetInteger("Width", shaded && horizontal ? fShadedSize : RectWidth(fContentRect));
    geometry->SetInteger("Height", shaded && !horizontal ? fShadedSize : RectHeight(fContentRect));
    geometry->SetBool("WindowShaded", shaded);
    geometry->SetBool("ToolbarVisible", fImp && fImp->HasToolbar());
}

// The nested loop and modal windows.

void SetModalLoopImpMaker(KvelUIModalLoopImpMaker maker) { gModalLoopImpMaker = maker; }

KvelUIApplicationModalLoop::KvelUIApplicationModalLoop(KvelUIWindow* window)
    : fImp(gModalLoopImpMaker ? gModalLoopImpMaker() : nullptr), fWindow(window) {}

KvelUIApplicationModalLoop::~KvelUIApplicationModalLoop() { delete fImp; }

// Without a native loop this returns 0 at once instead of waiting for Stop.
int32_t KvelUIApplicationModalLoop::Run() { return fImp ? fImp->RunModal(fWindow) : 0; }

void KvelUIApplicationModalLoop::Stop() {
    if (fImp) fImp->StopModal(fWindow);
}

// SetKind runs after the base constructor, which has by then built the window and may have
// restored its frame; the build therefore cannot see the kind.
KvelUIModalWindow::KvelUIModalWindow(KvelUIDescription description, uint32_t kind) : KvelUIWindow(description) {
    SetKind(kind);
}

KvelUIModalWindow::KvelUIModalWindow(uint32_t flags, uint32_t kind, uint32_t classTag, const char* collection)
    : KvelUIWindow(flags, classTag, collection) {
    SetKind(kind);
}

KvelUIModalWindow::KvelUIModalWindow(uint32_t kind, KvelUIWindowImp* imp) : KvelUIWindow(imp) { SetKind(kind); }

// Pane settings lie in a subgroup of the window's frame group, named after the pane: id 12 gives
// "Pane ID=12", so panes with equal ids share one. The result is empty for a pane without a window
// and, when restoring, for one with nothing stored.
KvelSys::PreferencesGroupRef GetPaneSettingsGroup(KvelUIPane& pane, bool restoring) {
    KvelUIWindow* window = pane.GetWindow();
    KvelSys::PreferencesGroupRef settings = window ? window->GetFramePreferences(restoring) : KvelSys::PreferencesGroupRef();
    if (!settings) return settings;
    const std::string name = "Pane ID=" + std::to_string(pane.GetID());
    return restoring ? settings->GetGroup(name) : settings->GetOrCreateGroup(name);
}

}  // namespace KvelUI
