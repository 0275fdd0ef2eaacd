/*
 * Passes one web view notice to the view's event handling and reports whether the browser must
 * cancel; a handled event counts as a refusal only while the navigation is still imminent.
 */
#include "KvelUIWebViewNavigateEvent.h"

#include "KvelUICommander.h"

namespace KvelUI {

KvelUIWebViewNavigateEvent::KvelUIWebViewNavigateEvent(const std::string& url, const std::string& text)
    : KvelUIEvent(FourCharCode("nava")), fURL(url), fText(text) {}

KvelUIWebViewNavigateEvent::~KvelUIWebViewNavigateEvent() = default;

bool OfferWebViewNavigation(KvelUICommander& webView, bool imminent, const std::string& url,
                            const std::string& text) {
    KvelUIWebViewNavigateEvent event(url, text);
    webView.HandleEvent(event);
    return imminent && event.IsHandled();
}

}  // namespace KvelUI
