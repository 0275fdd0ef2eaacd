#pragma once
// 'nava': what a web view tells its event handling about navigation,
// before the browser follows a link (a handler may refuse it) and once a
// page has been reached.
#include <string>

#include "KvelUIEvent.h"

namespace KvelUI {

class KvelUICommander;

class KvelUIWebViewNavigateEvent : public KvelUIEvent {
public:
    // The URL in UTF-8 and a second text (empty from the Windows browser).
    KvelUIWebViewNavigateEvent(const std::string& url, const std::string& text);
    ~KvelUIWebViewNavigateEvent() override;

    const std::string& GetURL() const { return fURL; }
    const std::string& GetText() const { return fText; }

private:
    std::string fURL;
    std::string fText;
};

// One browser notice of a web view: the event goes to the view's event
// handling. True when the browser is to cancel the navigation: only for
// an imminent one whose event came back handled.
bool OfferWebViewNavigation(KvelUICommander& webView, bool imminent, const std::string& url,
                            const std::string& text);

}  // namespace KvelUI
