/*
 * Runs the quit, routes application commands and events, and hides or shows the palettes to suit
 * the windows. A quit attempt closes document windows from the front until none is left or one
 * document cannot close yet. In that case the attempt answers false, fQuitting stays true, and the
 * document's later message or a change of the current document starts the next attempt.
 * fAttempting marks an attempt still on the stack, so that closing a document does not start
 * another inside it.
 */
#include "Application.h"

#include "ApplicationFolders.h"
#include "Commands.h"
#include "DocumentToolbar.h"
#include "KvelUIDesktop.h"
#include "KvelUIDocument.h"
#include "KvelUIMenu.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"

namespace KvelDoc {
namespace UI {

namespace {

bool HasUnsavedChanges(const KvelUI::KvelUIDocument* document) {
    return document->IsModified() || document->GetModifiedFlag();
}

// Its windows, then the document itself.
void CloseDocument(KvelUI::KvelUIDocument* document) {
    document->CloseAllWindows();
    // A document that is not on disk is deleted later, not here, which is why CloseDocuments skips
    // documents whose deletion is pending.
    if (auto* onDisk = dynamic_cast<KvelUI::KvelUIDocumentOnDisk*>(document))
        onDisk->Close();
    else
        document->DeferredDelete();
}

}  // namespace

Application::Application() {
    ChangesNotifier::Instance().RegisterCurrentChangedListener(this, 1);
    KvelUI::AddWindowListListener(this);
}

Application::~Application() {
    // Both registrations hold a pointer to this object, so each must end before it is gone.
    ChangesNotifier::Instance().UnregisterCurrentChangedListener(this);
    KvelUI::GetWindowListBroadcaster().RemoveListener(this);
}

bool Application::AttemptQuit() {
    fQuitting = true;
    // Closing windows changes the current document, whose listener would
    // start the attempt again from inside this one.
    const bool outer = !fAttempting;
    // A nested attempt finds the flag already set and leaves it set on return; the outermost one
    // clears it.
    fAttempting = true;
    const bool closed = CloseDocuments();
    if (outer) fAttempting = false;
    return closed;
}

bool Application::CloseDocuments() {
    if (!fReviewOnQuit) {
        // Going down from the last index keeps the indices still to visit valid when a closed
        // document leaves the list.
        for (int32_t index = KvelUI::LastDocumentIndex(); index >= 0; --index) {
            KvelUI::KvelUIDocument* document = KvelUI::DocumentAt(index);
            if (document && !document->IsDeletePending() && !HasUnsavedChanges(document)) CloseDocument(document);
        }
    }
    // Compared by address and not dereferenced, since the window may be gone by the next pass.
    KvelUI::KvelUIWindow* previous = nullptr;
    for (;;) {
        KvelUI::KvelUIWindow* window = KvelUI::FindFrontDocumentWindow(0);
        if (!window) return true;
        // A window still in front after it was closed would be found for
        // ever: the attempt ends instead.
        if (window == previous) return false;
        previous = window;
        KvelUI::KvelUIDocument* document = window->GetDocument();
        if (!document) {
            // One that refuses ends the attempt rather than being asked
            // again and again.
            if (!window->AttemptClose()) return false;
            window->Close();
            continue;
        }
        // Listening to the document brings its kSaveClosed or kSaveCancelled to ListenToMessage,
        // where the quit goes on.
        if (!document->CanClose()) {
            if (auto* broadcaster = dynamic_cast<KvelSys::Broadcaster*>(document)) broadcaster->AddListener(this);
            return false;
        }
        CloseDocument(document);
    }
}

bool Application::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                  KvelSys::BroadcastParameter* payload) {
    if (messageCode == kSaveClosed) {
        if (fQuitting) PostQuit();
    } else if (messageCode == kSaveCancelled) {
        if (fQuitting) {
            // While reviewing, a cancelled save calls off the whole quit; otherwise the quit is
            // posted again.
            if (fReviewOnQuit)
                fQuitting = false;
            else
                PostQuit();
        }
    } else if (messageCode == kWindowListChanged) {
        FollowWindowKinds();
    }
    return true;
}

// The quit goes through the event queue because the next attempt may close the very document whose
// broadcast is still running.
void Application::PostQuit() {
    PostEvent(new KvelUI::KvelUIEvent(kQuitEvent), [this](KvelUI::KvelUIEvent& event) { HandleEvent(event); });
}

void Application::FollowWindowKinds() {
    bool hide = false;
    const std::vector<KvelUI::KvelUIWindow*> windows = KvelUI::CopyWindowList();
    // The search starts at the back of the list, and the first visible window of type 2 or of the
    // document type decides. With a document before a visible type 2 window in the list, the
    // palettes hide; with the two swapped, they show.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (!(*window)->IsVisible()) continue;
        const uint32_t type = (*window)->GetType();
        if (type == 2) {
            hide = true;
            break;
        }
        if (type == KvelUI::kWindowTypeDocument) break;
    }
    KvelUI::KvelUIDesktop* desktop = KvelUI::GetDesktop();
    if (!desktop) return;
    if (hide && !desktop->ArePalettesHidden())
        desktop->HidePalettes(false);
    else if (!hide && desktop->ArePalettesHidden())
        desktop->ShowPalettes(false);
}

void Application::OnActivated() {
    RefreshToolbarForFrontWindow();
    BroadcastMessage(kActivated);
}

void Application::OnDeactivated() { BroadcastMessage(kDeactivated); }

void Application::HandleEvent(KvelUI::KvelUIEvent& event) {
    if (event.GetCode() == kQuitEvent) {
        Quit();
        event.SetHandled();
        return;
    }
    KvelUIApplication::HandleEvent(event);
}

bool Application::HandleCommand(uint32_t command) {
    // A registered command uses up the code whatever Execute answers; the base class sees only
    // codes without one.
    if (ApplicationCommand* found = FindApplicationCommand(command)) {
        found->Execute();
        return true;
    }
    return KvelUIApplication::HandleCommand(command);
}

bool Application::UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) {
    // Application commands have no enabled state of their own, so being registered is enough to
    // enable the item.
    if (FindApplicationCommand(item.GetCommand())) {
        item.Enable();
        return true;
    }
    return KvelUIApplication::UpdateCommandStatus(item);
}

void Application::HandleModalResult(KvelUI::KvelUIModalizerObject* modalizer) {
    if (modalizer)
        if (ApplicationCommand* found = FindApplicationCommand(modalizer->GetKind())) found->ModalPaneEnded(modalizer);
}

void Application::CurrentDocumentChanged(Document*) {
    // Without review, each change of the current document pushes a pending quit on, except while
    // an attempt is itself closing documents.
    if (fQuitting && !fReviewOnQuit && !fAttempting) Quit();
}

}  // namespace UI
}  // namespace KvelDoc
