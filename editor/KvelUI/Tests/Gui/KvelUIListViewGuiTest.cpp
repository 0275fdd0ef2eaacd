// A list view in a real window: the native vertical bar's notifications
// scroll the rows, and the pooled row panes are re-bound, not remade.
#include "OvGuiTest.h"

#include <memory>
#include <string>
#include <vector>

#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneListView.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

class GuiRowText : public KvelUI::KvelUIStringModel {
public:
    explicit GuiRowText(KvelSys::Core::uni16string value) : fValue(std::move(value)) {}
    KvelSys::Core::uni16string GetValue() override { return fValue; }

private:
    KvelSys::Core::uni16string fValue;
};

class GuiRows : public KvelUI::KvelUIListModel {
public:
    explicit GuiRows(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string(i);
            fItems.push_back(std::make_unique<GuiRowText>(KvelSys::Core::uni16string(digits.begin(), digits.end())));
        }
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<GuiRowText>> fItems;
};

// Cells 18 high whose text is the row's string.
class GuiCellRenderer : public KvelUI::KvelUIModelRenderer {
public:
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override {
        ++made;
        auto* cell = new KvelUI::KvelUIPaneContaining(parent, MakeRect(0, 0, 18, 60));
        cell->SetMinimumSize(60, 18);
        return cell;
    }
    void Update(KvelUI::KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        pane->SetText(text ? text->GetValue() : KvelSys::Core::uni16string());
    }
    int made = 0;
};

class GuiListViewTest : public kveluiguitest::ApplicationTest {};

TEST_F(GuiListViewTest, NativeBarScrollsTheRows) {
    auto window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("lstw"), nullptr);
    window->SetContentSize(300, 300);
    window->Show();
    auto* view = new KvelUI::KvelUIPaneListView(window->GetContentPane(), 0, nullptr);
    view->SetFrame(MakeRect(0, 0, 200, 200));
    auto* renderer = new GuiCellRenderer;
    view->SetRenderer(0, renderer);
    GuiRows model(1000);
    view->SetModel(&model);
    kveluiguitest::PumpFor(5);
    KvelUI::KvelUIPaneListViewFrame& frame = *view->GetListFrame();
    ASSERT_GT(view->GetRowHeight(), 0);
    const int32_t slots = frame.GetPoolSize();
    EXPECT_LE(slots, (KvelUI::RectHeight(frame.GetFrame()) + view->GetRowHeight() - 1) / view->GetRowHeight());
    const int made = renderer->made;
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    EXPECT_TRUE(bar->IsVisible());
    const HWND handle = static_cast<HWND>(bar->GetImp()->GetNativeHandle());
    SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(handle));
    SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(handle));
    kveluiguitest::PumpFor(3);
    EXPECT_EQ(1 + bar->GetPageStep(), frame.GetFirstRow());
    KvelSys::Core::uni16string text;
    frame.GetRowPane(0)->GetChild(0)->GetText(text);
    const std::string expected = std::to_string(frame.GetFirstRow());
    EXPECT_EQ(KvelSys::Core::uni16string(expected.begin(), expected.end()), text);
    EXPECT_EQ(made, renderer->made);
    EXPECT_EQ(slots, frame.GetPoolSize());
    view->SetModel(nullptr);
}

}  // namespace
