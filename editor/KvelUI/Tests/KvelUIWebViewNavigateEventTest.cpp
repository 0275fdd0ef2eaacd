// The web view's navigation event: a handler that marks the notice of an
// imminent navigation handled stops it; an unhandled one, or the notice of
// a page reached, lets the browser go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUICommander.h"
#include "KvelUIWebViewNavigateEvent.h"

namespace {

using KvelSys::Core::FourCharCode;

// Refuses links to one host and notes what it was told.
class RefusingView : public KvelUI::KvelUICommander {
public:
    void HandleEvent(KvelUI::KvelUIEvent& event) override {
        auto* navigate = dynamic_cast<KvelUI::KvelUIWebViewNavigateEvent*>(&event);
        if (!navigate || event.GetCode() != FourCharCode("nava")) return;
        seen.push_back(navigate->GetURL() + "|" + navigate->GetText());
        if (navigate->GetURL().rfind("https://refused.example/", 0) == 0) event.SetHandled();
    }
    std::vector<std::string> seen;
};

TEST(WebViewNavigateEventTest, AHandledImminentNavigationIsCancelled) {
    struct Case {
        bool imminent;
        const char* url;
        bool cancelled;
    };
    const std::vector<Case> cases = {
        {true, "https://refused.example/page", true},
        {true, "https://allowed.example/page", false},
        {false, "https://refused.example/page", false},  // reached already: nothing to cancel
        {false, "https://allowed.example/page", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        RefusingView view;
        EXPECT_EQ(KvelUI::OfferWebViewNavigation(view, c.imminent, c.url, ""), c.cancelled);
        EXPECT_EQ(view.seen, std::vector<std::string>{std::string(c.url) + "|"});
    }
}

TEST(WebViewNavigateEventTest, TheEventCarriesItsCodeAndBothTexts) {
    const KvelUI::KvelUIWebViewNavigateEvent event("https://example.org/\xC3\xA9t\xC3\xA9", "frame");
    EXPECT_EQ(event.GetCode(), FourCharCode("nava"));
    EXPECT_EQ(event.GetURL(), "https://example.org/\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(event.GetText(), "frame");
    EXPECT_FALSE(event.IsHandled());
    // A view without a handler of its own leaves every navigation alone.
    KvelUI::KvelUICommander plain;
    EXPECT_FALSE(KvelUI::OfferWebViewNavigation(plain, true, "https://example.org/", ""));
}

}  // namespace
