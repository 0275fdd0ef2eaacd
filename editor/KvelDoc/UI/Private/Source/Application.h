#pragma once
// The document-level application: a quit that closes the open documents
// one by one and waits for the user's answer about unsaved changes, the
// application commands of the command registry on the menus, the floating
// palettes following the front window's kind, and the activation
// broadcasts. The program's own application derives from it.
#include <cstdint>

#include "Broadcaster.h"
#include "ChangesNotifier.h"
#include "KvelUIApplication.h"

namespace KvelDoc {
namespace UI {

class Application : public KvelUI::KvelUIApplication, public KvelDoc::CurrentChangedListener, public KvelSys::Broadcaster {
public:
    enum : uint32_t {
        kQuitEvent = 0x51756974,         // 'Quit'
        kSaveCancelled = 0x53614361,     // 'SaCa'
        kSaveClosed = 0x5361436c,        // 'SaCl'
        kWindowListChanged = 0x776c6368, // 'wlch'
        kActivated = 0x61704163,         // 'apAc'
        kDeactivated = 0x61704465        // 'apDe'
    };

    Application();
    ~Application() override;

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    // Closes every document it can; true when none is left. A document
    // that must ask its user ends the attempt with false, and its answer
    // continues (or, while reviewing, may end) the quit later.
    virtual bool AttemptQuit();
    // The framework's quit asks here whether it may end the run loop.
    bool CanQuit() override { return AttemptQuit(); }
    void OnActivated() override;
    void OnDeactivated() override;

    void HandleEvent(KvelUI::KvelUIEvent& event) override;
    bool HandleCommand(uint32_t command) override;
    bool UpdateCommandStatus(KvelUI::KvelUIMenuItem& item) override;
    void HandleModalResult(KvelUI::KvelUIModalizerObject* modalizer) override;

    void CurrentDocumentChanged(Document* document) override;

    void SetReviewOnQuit(bool review) { fReviewOnQuit = review; }
    bool GetReviewOnQuit() const { return fReviewOnQuit; }
    bool IsQuitting() const { return fQuitting; }

private:
    bool CloseDocuments();
    void PostQuit();
    void FollowWindowKinds();

    bool fQuitting = false;
    bool fReviewOnQuit = true;
    bool fAttempting = false;
};

}  // namespace UI
}  // namespace KvelDoc
