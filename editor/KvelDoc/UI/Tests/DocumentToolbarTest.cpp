// The shared document toolbar: one toolbar made on first use, providers by
// item code with the newer one winning, their deletion, and the dispatch of
// toolbar events from a document window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ApplicationFolders.h"
#include "Commands.h"
#include "DocUITestSupport.h"
#include "DocumentToolbar.h"
#include "DocumentWindow.h"
#include "KvelUIApplication.h"
#include "KvelUIToolbar.h"
#include "KvelUIToolbarTestSupport.h"

using KvelDoc::UI::DocumentToolbarItem;
using KvelSys::Core::FourCharCode;

namespace {

// Counts its deletions into a counter that outlives it.
class CountingProvider : public DocumentToolbarItem {
public:
    CountingProvider(int* deletions, bool handles) : fDeletions(deletions), fHandles(handles) {}
    ~CountingProvider() override { ++*fDeletions; }
    // The item code serves as the button's identifier and as its command, so one code leads from a
    // toolbar entry to its provider and on to whatever the button runs. The button is made with
    // new and handed to the caller.
    KvelUI::KvelUIToolbarItem* MakeToolbarItem(uint32_t code) override {
        auto* button = new KvelUI::KvelUIToolbarIconButton(code);
        button->SetCommand(code);
        return button;
    }
    // Answers with the value fixed at construction, and that answer decides whether the event
    // counts as handled. The count and the window are noted first, so a provider that declines
    // still shows that it was asked.
    bool Update(KvelUI::KvelUIToolbarItem*, KvelDoc::UI::DocumentWindow* window) override {
        ++fUpdates;
        fWindow = window;
        return fHandles;
    }
    int* fDeletions;
    bool fHandles;
    int fUpdates = 0;
    KvelDoc::UI::DocumentWindow* fWindow = nullptr;
};

// The cast holds only because FactoryFirst put the test factory in place before the application
// was made. The call also makes the shared toolbar if there is none, so after a clear it gives the
// imp of the new one.
kveluitest::MemoryToolbarImp& ImpOfToolbar() {
    return *static_cast<kveluitest::MemoryToolbarImp*>(KvelDoc::UI::GetDocumentToolbar()->GetImp());
}

// The toolbar is shared by the whole process, so each test ends by clearing it and the next one
// starts without items or providers.
class DocumentToolbarTest : public ::testing::Test {
protected:
    void TearDown() override { KvelDoc::UI::ClearDocumentToolbar(); }
    // Members are built in the order of their declaration, so this one has to stay above the
    // application.
    docuitest::FactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
};

TEST_F(DocumentToolbarTest, TheSharedToolbarIsMadeOnceWithIconsAndLabels) {
    const auto& toolbar = KvelDoc::UI::GetDocumentToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetIdentifier(), FourCharCode("Docu"));
    EXPECT_EQ(ImpOfToolbar().GetStyle(), KvelUI::KvelUIToolbar::kIconAndLabel);
    EXPECT_EQ(ImpOfToolbar().GetSize(), KvelUI::KvelUIToolbar::kNormalSize);
    // The second call must give the very same object; an equal but new toolbar would lose the
    // items added to the first.
    EXPECT_EQ(KvelDoc::UI::GetDocumentToolbar().get(), toolbar.get());
    KvelDoc::UI::AddToolbarDivider();
    KvelDoc::UI::AddToolbarArea();
    KvelDoc::UI::AddToolbarFlexibleArea();
    EXPECT_EQ(ImpOfToolbar().fItems.size(), 3u);
    // The default set and the current order are separate lists: the current one may name more
    // items, in another order, without touching the defaults.
    KvelDoc::UI::SetDefaultToolbarItems({FourCharCode("divi")});
    KvelDoc::UI::SetCurrentToolbarItems({FourCharCode("area"), FourCharCode("divi")});
    EXPECT_EQ(ImpOfToolbar().fDefaults, std::vector<uint32_t>({FourCharCode("divi")}));
    EXPECT_EQ(ImpOfToolbar().fOrder, std::vector<uint32_t>({FourCharCode("area"), FourCharCode("divi")}));
}

// The third argument of the registration comes back as the item's word, which tells the two items
// of one code apart: 0 for the older, 3 for the newer.
TEST_F(DocumentToolbarTest, ASecondRegistrationAddsAnItemAndTheNewerProviderAnswers) {
    int deletions = 0;
    auto* older = new CountingProvider(&deletions, true);
    auto* newer = new CountingProvider(&deletions, true);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvA"), older, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvA"), newer, 3);
    ASSERT_EQ(ImpOfToolbar().fItems.size(), 2u);
    EXPECT_EQ(ImpOfToolbar().fItems[0]->GetWord(), 0);
    EXPECT_EQ(ImpOfToolbar().fItems[1]->GetWord(), 3);
    EXPECT_EQ(KvelDoc::UI::FindToolbarItemProvider(FourCharCode("PrvA")), newer);
    EXPECT_EQ(KvelDoc::UI::FindToolbarItemProvider(FourCharCode("none")), nullptr);
    // The older provider no longer answers for its code, but being superseded does not delete it.
    EXPECT_EQ(deletions, 0);
}

TEST_F(DocumentToolbarTest, ClearingDeletesEachProviderOnceAndAFreshToolbarIsEmpty) {
    int deletions = 0;
    auto* shared = new CountingProvider(&deletions, true);
    auto* replaced = new CountingProvider(&deletions, true);
    // One provider under two codes and twice under one; one replaced.
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvB"), shared, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvC"), shared, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvB"), shared, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvD"), replaced, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvD"), new CountingProvider(&deletions, true), 0);
    // Kept only to compare addresses after the clear; it is not dereferenced.
    KvelUI::KvelUIToolbar* before = KvelDoc::UI::GetDocumentToolbar().get();
    KvelDoc::UI::ClearDocumentToolbar();
    // Five registrations but three objects: the shared one, the replaced one and the unnamed one
    // that took its place. Deleting once per registration would count the shared provider three
    // times.
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(KvelDoc::UI::FindToolbarItemProvider(FourCharCode("PrvB")), nullptr);
    const auto& after = KvelDoc::UI::GetDocumentToolbar();
    EXPECT_NE(after.get(), before);
    EXPECT_TRUE(ImpOfToolbar().fItems.empty());
    // A second clear finds the providers already forgotten, so the count stays at 3.
    KvelDoc::UI::ClearDocumentToolbar();
    EXPECT_EQ(deletions, 3);
}

TEST_F(DocumentToolbarTest, ADocumentWindowGivesItemEventsToTheirProviderAndTheRestToItsDefault) {
    int deletions = 0;
    auto* handles = new CountingProvider(&deletions, true);
    auto* declines = new CountingProvider(&deletions, false);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvE"), handles, 0);
    KvelDoc::UI::RegisterToolbarItemProvider(FourCharCode("PrvF"), declines, 0);
    KvelDoc::UI::DocumentWindow window(0, 0x74657374, nullptr);
    EXPECT_EQ(window.GetType(), KvelUI::kWindowTypeDocument);
    EXPECT_EQ(window.GetToolbar(), KvelDoc::UI::GetDocumentToolbar());

    struct Case {
        uint32_t code;
        int updatesOfHandles;
        int updatesOfDeclines;
        bool consumed;
    };
    // The three outcomes: a provider that takes the event, one that is asked and declines, and a
    // code without any provider. In the last two the event stays unhandled, but only the second
    // reaches an Update.
    const Case cases[] = {{FourCharCode("PrvE"), 1, 0, true},
                          {FourCharCode("PrvF"), 0, 1, false},
                          {FourCharCode("none"), 0, 0, false}};
    for (const Case& c : cases) {
        // Both counts start again from zero, so each row checks its own event and also that the
        // other provider was left alone.
        handles->fUpdates = declines->fUpdates = 0;
        KvelUI::KvelUIToolbarIconButton item(c.code);
        KvelUI::KvelUIToolbarItemUpdateEvent event(&item, &window);
        window.HandleEvent(event);
        EXPECT_EQ(handles->fUpdates, c.updatesOfHandles) << c.code;
        EXPECT_EQ(declines->fUpdates, c.updatesOfDeclines) << c.code;
        EXPECT_EQ(event.IsHandled(), c.consumed) << c.code;
    }
    EXPECT_EQ(handles->fWindow, &window);
    // The other two kinds have the providers' defaults: not consumed.
    KvelUI::KvelUIToolbarIconButton item(FourCharCode("PrvE"));
    KvelUI::KvelUIToolbarItemChangedEvent changed(&item);
    EXPECT_FALSE(KvelDoc::UI::DispatchToolbarEvent(changed, &window));
    KvelUI::KvelUIToolbarItemMenuUpdateEvent menu(nullptr, &item);
    EXPECT_FALSE(KvelDoc::UI::DispatchToolbarEvent(menu, &window));
    // An event that is not of a toolbar kind is turned down too, although the window passed is a
    // valid one.
    KvelUI::KvelUIEvent key(FourCharCode("keyd"));
    EXPECT_FALSE(KvelDoc::UI::DispatchToolbarEvent(key, &window));
}

TEST_F(DocumentToolbarTest, ACommandItemMakesItsItemsThroughItsFunction) {
    KvelDoc::UI::CommandToolbarItem maker([](uint32_t code) { return new KvelUI::KvelUIToolbarIconButton(code); });
    // The made item belongs to the caller, here held by the unique_ptr.
    std::unique_ptr<KvelUI::KvelUIToolbarItem> item(maker.MakeToolbarItem(FourCharCode("CmdI")));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetIdentifier(), FourCharCode("CmdI"));
    EXPECT_FALSE(maker.Update(item.get(), nullptr));
    EXPECT_FALSE(maker.Changed(item.get(), nullptr, nullptr));
    EXPECT_FALSE(maker.UpdateMenu(item.get(), nullptr, nullptr, nullptr));
    // The braces matter: with parentheses this line would declare a function instead of an object.
    KvelDoc::UI::CommandToolbarItem empty{KvelDoc::UI::CommandToolbarItem::Maker()};
    // An empty maker is accepted at construction and fails only when an item is asked for, with
    // the exception that std::function throws.
    EXPECT_THROW(empty.MakeToolbarItem(FourCharCode("CmdI")), std::bad_function_call);
}

}  // namespace
