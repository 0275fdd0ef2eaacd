#include "KvelUIPaneTabs.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIImpFactory.h"
#include "KvelUIPaneContaining.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIPaneTabs::KvelUIPaneTabs(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
    : KvelUIPane(parent, id, description, nullptr) {
    SetImp(MakePaneImp(&KvelUIImpFactory::CreateTabsImp, this));
    fTabsImp = dynamic_cast<KvelUIPaneTabsImp*>(GetImp());
    if (fTabsImp) {
        KvelUIRect native;
        GetNativeFrame(native);
        fTabsImp->Create(GetParent(), native);
    }
    FinishCreate();
}

uint32_t KvelUIPaneTabs::GetKind() { return FourCharCode("ctab"); }

KvelUIPaneContaining* KvelUIPaneTabs::GetPage(int32_t index) const {
    return index >= 0 && index < GetPageCount() ? fPages[static_cast<size_t>(index)] : nullptr;
}

void KvelUIPaneTabs::GetInsetSizes(int32_t& horizontal, int32_t& vertical) {
    KvelUIRect insets;
    GetInsets(insets);
    horizontal = insets.left + insets.right;
    vertical = insets.top + insets.bottom;
}

void KvelUIPaneTabs::GetPageArea(int32_t& width, int32_t& height) {
    int32_t horizontal = 0, vertical = 0;
    GetInsetSizes(horizontal, vertical);
    width = RectWidth(GetFrame()) - horizontal;
    height = RectHeight(GetFrame()) - vertical;
}

KvelUIPaneContaining* KvelUIPaneTabs::AddPage(int32_t index, const KvelSys::Core::uni16string& title) {
    if (index < 0 || index > GetPageCount()) return nullptr;
    KvelUIRect rect;
    if (fTabsImp) {
        rect = fTabsImp->InsertTab(index, title);
    } else {
        int32_t width = 0, height = 0;
        GetPageArea(width, height);
        rect = MakeRect(0, 0, std::max(height, 0), std::max(width, 0));
    }
    auto* page = new KvelUIPaneContaining(this, rect);
    const bool hadPages = !fPages.empty();
    fPages.insert(fPages.begin() + index, page);
    if (fPages.size() == 1)
        page->Show();
    else
        page->Hide();
    if (hadPages && fSelected >= index) ++fSelected;
    return page;
}

KvelUIPaneContaining* KvelUIPaneTabs::AppendPage(const KvelSys::Core::uni16string& title) {
    return AddPage(GetPageCount(), title);
}

KvelUIPaneContaining* KvelUIPaneTabs::RemovePage(int32_t index) {
    KvelUIPaneContaining* page = GetPage(index);
    if (!page) return nullptr;
    if (fTabsImp) fTabsImp->RemoveTab(index);
    fPages.erase(fPages.begin() + index);
    page->Hide();
    // Handed out: the tab pane no longer deletes it with its children.
    RemoveChild(page);
    if (index == fSelected) {
        fSelected = std::max(0, std::min(index, GetPageCount() - 1));
        if (KvelUIPaneContaining* shown = GetPage(fSelected)) {
            int32_t width = 0, height = 0;
            GetPageArea(width, height);
            shown->SetSize(width, height);
            shown->Show();
        }
    } else if (index < fSelected) {
        --fSelected;
    }
    return page;
}

void KvelUIPaneTabs::DeletePage(int32_t index) { delete RemovePage(index); }

void KvelUIPaneTabs::SetSelectedIndex(int32_t index) {
    if (index == fSelected || !GetPage(index)) return;
    if (fTabsImp) fTabsImp->SetSelectedIndex(index);
    SelectPage(index);
}

void KvelUIPaneTabs::SelectPage(int32_t index) {
    KvelUIPaneContaining* page = GetPage(index);
    if (index == fSelected || !page) return;
    int32_t width = 0, height = 0;
    GetPageArea(width, height);
    page->SetSize(width, height);
    if (KvelUIPaneContaining* old = GetPage(fSelected)) old->Hide();
    fSelected = index;
    page->Show();
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneTabs::SelectionChanged() {
    if (fTabsImp) SelectPage(fTabsImp->GetSelectedIndex());
    BroadcastMessage(FourCharCode("pvlu"));
}

void KvelUIPaneTabs::LayoutChildren() {
    KvelUIPaneContaining* page = GetPage(fSelected);
    if (!page) return;
    int32_t width = 0, height = 0;
    GetPageArea(width, height);
    page->SetSize(width, height);
}

bool KvelUIPaneTabs::HasHeightForWidth() {
    return std::any_of(fPages.begin(), fPages.end(), [](KvelUIPaneContaining* page) { return page->HasHeightForWidth(); });
}

int32_t KvelUIPaneTabs::PagesHeightForWidth(int32_t width) {
    int32_t height = 0;
    for (KvelUIPaneContaining* page : fPages) {
        int32_t pageHeight = 0;
        if (page->HasHeightForWidth()) {
            pageHeight = page->GetHeightForWidth(width);
        } else {
            int32_t preferredWidth = 0;
            page->GetPreferredSize(preferredWidth, pageHeight);
        }
        height = std::max(height, pageHeight);
    }
    return height;
}

int32_t KvelUIPaneTabs::GetHeightForWidth(int32_t width) {
    int32_t horizontal = 0, vertical = 0;
    GetInsetSizes(horizontal, vertical);
    return PagesHeightForWidth(std::max(0, width - horizontal)) + vertical;
}

void KvelUIPaneTabs::GetMinimumSize(int32_t& width, int32_t& height) {
    int32_t ownWidth = 0, ownHeight = 0;
    KvelUIPane::GetMinimumSize(ownWidth, ownHeight);
    int32_t horizontal = 0, vertical = 0;
    GetInsetSizes(horizontal, vertical);
    int32_t content = 0;
    for (KvelUIPaneContaining* page : fPages) {
        int32_t preferredWidth = 0, preferredHeight = 0;
        page->GetPreferredSize(preferredWidth, preferredHeight);
        content = std::max(content, preferredWidth);
    }
    content = std::max(content, ownWidth - horizontal);
    width = std::max(content + horizontal, ownWidth);
    height = std::max(PagesHeightForWidth(content) + vertical, ownHeight);
}

}  // namespace KvelUI
