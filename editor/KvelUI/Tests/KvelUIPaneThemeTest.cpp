// Panes take themes by code or object, children without a code of their
// own follow, and a deleted theme leaves its panes without one.
#include <gtest/gtest.h>

#include <memory>

#include "ApplicationFolders.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUITheme.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

TEST(KvelUIPaneThemeTest, ChildrenFollowAndADeletedThemeLeavesThem) {
    kveluitest::InstallTestFactory();
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    auto* parent = new KvelUI::KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 100));
    auto* follower = new KvelUI::KvelUIPaneContaining(parent, MakeRect(0, 0, 10, 10));
    auto* own = new KvelUI::KvelUIPaneContaining(parent, MakeRect(0, 20, 10, 30));
    // A code of its own keeps this pane out of the later changes to its parent.
    own->SetTheme(FourCharCode("itms"), nullptr);
    ASSERT_NE(nullptr, own->GetTheme()) << "the registered theme of the code";
    auto custom = std::make_unique<KvelUI::KvelUICustomTheme>(FourCharCode("tst1"));
    // Code 0 with an object: the theme is set directly, and the follower takes it from the parent.
    parent->SetTheme(0, custom.get());
    EXPECT_EQ(custom.get(), parent->GetTheme());
    EXPECT_EQ(custom.get(), follower->GetTheme()) << "no code of its own: follows";
    EXPECT_EQ(KvelUI::KvelUITheme::FindTheme(FourCharCode("itms")), own->GetTheme()) << "keeps its own";
    // Frees the theme while two panes still use it. Both must drop the pointer, and the parent's
    // code reads 0.
    custom.reset();
    EXPECT_EQ(nullptr, parent->GetTheme());
    EXPECT_EQ(nullptr, follower->GetTheme());
    EXPECT_EQ(0u, parent->GetThemeID());
    EXPECT_NE(nullptr, own->GetTheme());
    // An unknown code is kept although it finds no theme, whereas the deleted theme left the code
    // at 0.
    parent->SetTheme(FourCharCode("none"), nullptr);
    EXPECT_EQ(nullptr, parent->GetTheme()) << "a code no theme has";
    EXPECT_EQ(FourCharCode("none"), parent->GetThemeID());
}

}  // namespace
