/*
 * Carries a document from its listing to its deletion, with its window titles, saving and
 * save-changes question on the way. Windows join through AddWindow; when the last one leaves, a
 * 'deld' event is normally posted, and handling it deletes the document unless a window has joined
 * meanwhile. Closing a modified document is refused at first, and the answer to the question
 * reaches HandleModalResult later, which saves, closes the windows or leaves them. The document
 * list, the table of serials and the counters are shared by the whole process.
 */
#include "KvelUIDocument.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "KvelUIAlertWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIEvent.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIMenu.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

namespace {

std::vector<KvelUIDocument*>& Documents() {
    static std::vector<KvelUIDocument*> documents;
    return documents;
}

// Each listed document with its serial: a 'deld' posted for a document
// acts only while that same document is alive.
std::unordered_map<const KvelUIDocument*, uint64_t>& LiveDocuments() {
    static std::unordered_map<const KvelUIDocument*, uint64_t> live;
    return live;
}

uint64_t gNextSerial = 1;
int32_t gUntitledCounter = 1;

constexpr uint32_t kSaveChangesKind = 0x73616377;  // 'sacw'

// At most the maximum length, never ending on the first half of a
// surrogate pair.
uni16string CutName(const uni16string& name) {
    if (name.size() <= KvelUIDocument::kMaximumNameLength) return name;
    size_t length = KvelUIDocument::kMaximumNameLength;
    const char16_t last = name[length - 1];
    // A name of 300 units is cut to 255; if the 255th is the first half of a pair, its partner
    // would be lost, so 254 are kept.
    if (last >= 0xD800 && last <= 0xDBFF) --length;
    return name.substr(0, length);
}

uni16string UntitledName() {
    uni16string name = LocalizeKey(FourCharCode("docu"), FourCharCode("****"), "UNTITLED", "KvelUIFramework", nullptr);
    // The counter does not go down when a document is deleted, so a number is not given out again.
    // The digits are plain ASCII and can be widened one by one.
    const std::string number = " " + std::to_string(gUntitledCounter++);
    name.append(number.begin(), number.end());
    return name;
}

}  // namespace

KvelSys::Broadcaster& GetDocumentListBroadcaster() {
    static KvelSys::Broadcaster broadcaster;
    return broadcaster;
}

int32_t LastDocumentIndex() { return static_cast<int32_t>(Documents().size()) - 1; }

KvelUIDocument* DocumentAt(int32_t index) {
    const std::vector<KvelUIDocument*>& documents = Documents();
    // A negative index becomes a huge unsigned one: -1 turns into 4294967295 and gives null, which
    // ends a walk down the list.
    return static_cast<uint32_t>(index) < documents.size() ? documents[static_cast<size_t>(index)] : nullptr;
}

KvelUIDocument::KvelUIDocument() : fName(CutName(UntitledName())) { List(); }

KvelUIDocument::KvelUIDocument(const uni16string& name) : fName(CutName(name)) { List(); }

void KvelUIDocument::List() {
    fSerial = gNextSerial++;
    Documents().push_back(this);
    LiveDocuments()[this] = fSerial;
    // Sent once the document is in both lists, so listeners can look it up. This runs inside the
    // base constructor, when a subclass is not built yet.
    BroadcastDocumentParameter parameter(this);
    GetDocumentListBroadcaster().BroadcastMessage(FourCharCode("adoc"), &parameter);
}

KvelUIDocument::~KvelUIDocument() {
    // Keeps RemoveWindow and ForgetWindow from posting a deletion while the windows close below.
    fDestroying = true;
    BroadcastDocumentParameter parameter(this);
    GetDocumentListBroadcaster().BroadcastMessage(FourCharCode("pdoc"), &parameter);
    std::vector<KvelUIDocument*>& documents = Documents();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
    LiveDocuments().erase(this);
    // The subclass is already destroyed here, so the hooks called from now on are this class's
    // own.
    CloseAllWindows();
}

bool KvelUIDocument::IsLiveDocument(const KvelUIDocument* document) { return LiveDocuments().count(document) != 0; }

KvelUIWindow* KvelUIDocument::MakeWindow() {
    KvelUIWindow* window = CreateWindow();
    if (window) window->SetDocument(this);
    return window;
}

// One of several windows may go freely, since the document stays on show; only the last one brings
// up the question.
bool KvelUIDocument::CanCloseWindow(KvelUIWindow* window) { return fWindows.size() >= 2 || CanClose(); }

bool KvelUIDocument::CanClose() {
    if (!IsModified()) return true;
    AskSaveChanges();
    // This refuses only the present close; when the user agrees, HandleModalResult closes the
    // windows itself.
    return false;
}

void KvelUIDocument::AddWindow(KvelUIWindow* window) {
    if (!window || std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end()) return;
    fWindows.push_back(window);
    // A document shown again is no longer to be deleted: its queued 'deld'
    // finds the mark cleared and does nothing.
    fDeletePending = false;
    UpdateWindowTitles();
}

void KvelUIDocument::RemoveWindow(KvelUIWindow* window) {
    auto found = std::find(fWindows.begin(), fWindows.end(), window);
    if (found == fWindows.end()) return;
    // Taken out before the hook and Close run, so that a call back for the same window finds
    // nothing and returns.
    fWindows.erase(found);
    UpdateWindowTitles();
    WindowRemoved(window);
    window->Close();
    if (fWindows.empty() && fDeleteWithLastWindow && !fDestroying) DeferredDelete();
}

// Unlike RemoveWindow this neither calls the WindowRemoved hook nor closes the window, which is
// already being deleted.
void KvelUIDocument::ForgetWindow(KvelUIWindow* window) {
    auto found = std::find(fWindows.begin(), fWindows.end(), window);
    if (found == fWindows.end()) return;
    fWindows.erase(found);
    UpdateWindowTitles();
    if (fWindows.empty() && fDeleteWithLastWindow && !fDestroying) DeferredDelete();
}

KvelUIWindow* KvelUIDocument::GetFrontWindow() const {
    KvelUIWindow* front = nullptr;
    int32_t frontIndex = -1;
    for (KvelUIWindow* window : fWindows) {
        const int32_t index = IndexOfWindow(window);
        // The first window is taken whatever its index, so null comes back only for a document
        // without windows.
        if (!front || index > frontIndex) {
            front = window;
            frontIndex = index;
        }
    }
    return front;
}

void KvelUIDocument::SetName(const uni16string& name) {
    fName = CutName(name);
    UpdateWindowTitles();
}

void KvelUIDocument::UpdateWindowTitles() {
    if (fWindows.empty()) return;
    if (fWindows.size() == 1) {
        fWindows[0]->SetTitle(fName);
        return;
    }
    // Numbers follow the position in fWindows: "Plan" shows as "Plan:1" and "Plan:2". When the
    // first closes, the other becomes plain "Plan" again.
    for (size_t i = 0; i < fWindows.size(); ++i) {
        uni16string title = fName;
        const std::string suffix = ":" + std::to_string(i + 1);
        title.append(suffix.begin(), suffix.end());
        fWindows[i]->SetTitle(title);
    }
}

void KvelUIDocument::SetModified(bool modified) {
    if (modified == fModified) return;
    fModified = modified;
    for (KvelUIWindow* window : fWindows) window->SetModified(modified);
}

bool KvelUIDocument::Save() {
    if (!IsModified() && !HasFile()) return true;
    if (!PrepareSave()) return false;
    if (HasFile()) {
        // A failed write returns before the modified flag is cleared, so the changes still count
        // as unsaved.
        if (!WriteFile()) return false;
        SetModified(false);
        DidSave();
        return true;
    }
    // What SaveAs returns is not passed on: false only says that this call did not finish the
    // saving. HandleModalResult therefore checks IsModified afterwards.
    SaveAs();
    return false;
}

void KvelUIDocument::CloseAllWindows() {
    while (!fWindows.empty()) {
        KvelUIWindow* window = fWindows.front();
        window->SetDocument(nullptr);
        // A window that did not leave (its document was changed under it)
        // must not hold the loop.
        if (!fWindows.empty() && fWindows.front() == window) fWindows.erase(fWindows.begin());
        window->AttemptClose();
    }
    // Also reached when there were no windows at all, as after a question held by the application.
    AllWindowsClosed();
}

void KvelUIDocument::AskSaveChanges() {
    if (fAsking || SuppressSaveChangesAlert()) return;
    const bool withWindows = !fWindows.empty();
    auto* alert = new KvelUISaveChangesAlertWindow(withWindows ? 774 : 776, kSaveChangesKind, FourCharCode("null"));
    alert->SetDocumentName(fName);
    // Set before the session begins, so that an answer which arrives during BeginModal can clear
    // it for good.
    fAsking = true;
    if (withWindows) {
        BeginModal(alert);
        return;
    }
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    if (!application) {
        // Nothing could show the question: the document stays as it is.
        fAsking = false;
        alert->Close();
        delete alert;
        return;
    }
    // The application holds the session; its end is told to this document,
    // which then reads the answer.
    application->BeginModal(alert, &fAnswerNotifier);
}

void KvelUIDocument::DeferredDelete() {
    // RemoveWindow and ForgetWindow get here while still running on the document, so it must not
    // be deleted on the spot.
    if (fDeletePending) return;
    fDeletePending = true;
    StopListening();
    KvelUIApplication* application = KvelUIApplication::GetApplication();
    // Without an application nothing would run the event: the document stays
    // (deaf, marked) rather than being freed under its caller.
    if (!application) return;
    KvelUIDocument* document = this;
    const uint64_t serial = fSerial;
    application->PostEvent(new KvelUIEvent(FourCharCode("deld")), [document, serial](KvelUIEvent& event) {
        // The address is only looked up, not followed, until the serial agrees. If document 7 is
        // gone and document 12 has its address, the entry is found but 12 is not 7, and the event
        // does nothing.
        auto live = LiveDocuments().find(document);
        if (live != LiveDocuments().end() && live->second == serial) document->HandleEvent(event);
    });
}

void KvelUIDocument::HandleEvent(KvelUIEvent& event) {
    if (event.GetCode() == FourCharCode("deld")) {
        event.SetHandled();
        // Shown again meanwhile: the document stays.
        if (!fDeletePending || !fWindows.empty()) return;
        // No member may be touched after this, here or in the function that DeferredDelete posted.
        delete this;
        return;
    }
    KvelUICommander::HandleEvent(event);
}

bool KvelUIDocument::HandleCommand(uint32_t command) {
    if (command == FourCharCode("docw")) {
        MakeWindow();
        return true;
    }
    if (command == FourCharCode("save")) {
        Save();
        return true;
    }
    if (command == FourCharCode("saas")) {
        if (CanSaveAs()) SaveAs();
        return true;
    }
    return command == FourCharCode("reve");
}

bool KvelUIDocument::UpdateCommandStatus(KvelUIMenuItem& item) {
    const uint32_t command = item.GetCommand();
    if (command == FourCharCode("docw") || command == FourCharCode("saas")) {
        item.Enable();
        return true;
    }
    if (command == FourCharCode("reve")) {
        if (IsModified())
            item.Enable();
        else
            item.Disable();
        return true;
    }
    if (command == FourCharCode("save")) {
        if (!IsModified() && HasFile())
            item.Disable();
        else
            item.Enable();
        return true;
    }
    return false;
}

void KvelUIDocument::ModalStateBegan() {
    for (KvelUIWindow* window : fWindows) window->IncrementModalCount();
}

void KvelUIDocument::ModalStateEnded() {
    ClearDisabled();
    for (KvelUIWindow* window : fWindows) window->DecrementModalCount();
}

// Null without windows; AskSaveChanges hands the session to the application in that case.
KvelUIModalizableObject* KvelUIDocument::GetModalParent(KvelUIModalizerObject* modalizer) { return GetFrontWindow(); }

void KvelUIDocument::HandleModalResult(KvelUIModalizerObject* modalizer) {
    // Other modal objects can end here too; they must not clear fAsking or be read as an answer.
    if (!modalizer || modalizer->GetKind() != kSaveChangesKind) return;
    auto* alert = dynamic_cast<KvelUIYesNoWindow*>(modalizer);
    if (!alert) return;
    fAsking = false;
    // 0 and 3 save, and close only if nothing is left unsaved, so a failed write keeps the windows
    // open. 1 and 4 close and drop the changes. Any other result leaves the document as it was,
    // and the next close asks again.
    switch (alert->GetResultCode()) {
        case 0:
        case 3:
            Save();
            if (!IsModified()) CloseAllWindows();
            break;
        case 1:
        case 4: CloseAllWindows(); break;
        default: break;
    }
}

void KvelUIDocument::AnswerNotifier::ModalSessionEnded(KvelUIModalizerObject* modalizer) {
    fDocument->HandleModalResult(modalizer);
}

KvelUIDocumentOnDisk::~KvelUIDocumentOnDisk() = default;

KvelUIWindow* KvelUIDocumentOnDisk::MakeWindow() {
    KvelUIWindow* window = KvelUIDocument::MakeWindow();
    if (window) window->SetRepresentedFile(fFile);
    return window;
}

void KvelUIDocumentOnDisk::DidSave() {
    for (KvelUIWindow* window : GetWindows()) window->SetRepresentedFile(fFile);
}

bool KvelUIDocumentOnDisk::SaveAs() {
    ChooseFileAndSave();
    return true;
}

void KvelUIDocumentOnDisk::SetFile(const KvelSys::FileSpec& file) {
    fFile = file;
    KvelSys::Core::uni16string name;
    // The name changes only if the file is set and yields one; otherwise the earlier name stays.
    if (fFile.IsSet() && fFile.GetName(name)) SetName(name);
    SetHasFile(true);
    for (KvelUIWindow* window : GetWindows()) window->SetRepresentedFile(fFile);
}

// The destructor removes the entry from the live table, which is why a queued 'deld' finds nothing
// to act on.
void KvelUIDocumentOnDisk::Close() { delete this; }

}  // namespace KvelUI
