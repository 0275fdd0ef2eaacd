/*
 * Keeps the list of pages, the selected index and the platform tabs in step. Pages come from the
 * description at construction or from AddPage later, and each one is also a child pane. Selection
 * arrives from code through SetSelectedIndex, or from the imp through SelectionChanged, and both
 * end in SelectPage, which sizes and shows the new page and hides the old one. Only the selected
 * page follows the pane's size, while the size requests take all pages into account.
 */
#include "KvelUIPaneTabs.h"

#include <algorithm>

#include "ApplicationFolders.h"
#include "KvelUIPaneTitle.h"
#include "KvelUIImpFactory.h"
#include "KvelUIGuideSet.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIWindow.h"
#include "Uni16Conversions.h"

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
    // AddPage asks the imp for each page's rectangle, so the pages are built after the imp's
    // Create.
    BuildPages(description);
}

namespace {

bool IsPageTitleTag(uint32_t tag) {
    return tag == FourCharCode("name") || tag == FourCharCode("nams") || tag == FourCharCode("namu");
}

}  // namespace

void KvelUIPaneTabs::BuildPages(KvelUIDescription description) {
    intptr_t value = 0;
    if (!description || !FindDescriptionValue(description, GetID(), FourCharCode("cont"), value) || value == 0)
        return;
    // The numbering pass works on a copy: descriptions are constant data.
    std::vector<KvelUIDescriptionRecord> block = CopyDescriptionBlock(reinterpret_cast<KvelUIDescription>(value));
    if (block.empty()) return;
    // A title record without an ID takes the next number, and other records without one join the
    // title before them. The unnumbered sequence name, tnfo, name, tnfo becomes 1, 1, 2, 2; a
    // title with ID 5 makes the next one 6. Records ahead of the first title keep 0.
    uint32_t counter = 1, current = 0;
    for (KvelUIDescriptionRecord* record = block.data(); record && !IsDescriptionEnd(*record);
         record = const_cast<KvelUIDescriptionRecord*>(NextTopLevelRecord(record))) {
        if (IsPageTitleTag(record->tag)) {
            if (record->id == 0) record->id = counter;
            current = record->id;
            counter = record->id + 1;
        } else if (record->id == 0) {
            record->id = current;
        }
    }
    const KvelUIDescription table = block.data();
    // The first "offs" record applies to every page, whatever its ID; without one the generated
    // IDs start at the default.
    uint32_t idOffset = kFirstGeneratedPaneID;
    for (KvelUIDescription record = table; record; record = NextTopLevelRecord(record))
        if (record->tag == FourCharCode("offs")) {
            idOffset = static_cast<uint32_t>(record->value);
            break;
        }
    KvelUIWindow* window = GetWindow();
    const int32_t spacing = window ? window->GetGuideSpacing() : 5;
    for (uint32_t n = 1;; ++n) {
        intptr_t pageBlock = 0;
        // The first number without a "tnfo" record ends the list, so page numbers must run from 1
        // without a gap.
        if (!FindDescriptionValue(table, n, FourCharCode("tnfo"), pageBlock)) break;
        KvelSys::Core::uni16string title;
        if (!ReadDescriptionTitle(table, n, window, title)) continue;
        KvelUIPaneContaining* page = AddPage(static_cast<int32_t>(n) - 1, title);
        if (!page) break;
        KvelUIBuildRequest request;
        request.description = reinterpret_cast<KvelUIDescription>(pageBlock);
        request.idOffset = idOffset;
        request.relayout = false;
        // The page's content sits on the tab pane's own guides, moved in by
        // the page's place inside the pane and the guide spacing.
        const KvelUIRect area = page->GetFrame();
        const KvelUIRect& frame = GetFrame();
        // Without a window there are no guides to look up, and the request keeps its default ones.
        if (window) {
            KvelUIGuideSet& guides = window->GetGuideTable();
            guides.FindLeftAttachment(this, request.leftGuide, request.leftOffset);
            guides.FindTopAttachment(this, request.topGuide, request.topOffset);
            guides.FindRightAttachment(this, request.rightGuide, request.rightOffset);
            guides.FindBottomAttachment(this, request.bottomGuide, request.bottomOffset);
        }
        request.leftOffset += area.left + spacing;
        request.topOffset += area.top + spacing;
        // The whole sum is subtracted. In a pane 300 wide with a page from 4 to 296 and a spacing
        // of 5, the left offset grows by 9 and the right one shrinks by 300 - 296 + 5 = 9.
        request.rightOffset -= RectWidth(frame) - area.right + spacing;
        request.bottomOffset -= RectHeight(frame) - area.bottom + spacing;
        page->BuildFromDescription(request);
    }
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
    // An index equal to the count is valid and appends.
    if (index < 0 || index > GetPageCount()) return nullptr;
    KvelUIRect rect;
    if (fTabsImp) {
        rect = fTabsImp->InsertTab(index, title);
    } else {
        int32_t width = 0, height = 0;
        GetPageArea(width, height);
        // Without an imp the page starts at the pane's corner, and insets larger than the frame
        // give size 0 instead of a negative one.
        rect = MakeRect(0, 0, std::max(height, 0), std::max(width, 0));
    }
    auto* page = new KvelUIPaneContaining(this, rect);
    const bool hadPages = !fPages.empty();
    fPages.insert(fPages.begin() + index, page);
    // Only the first page is shown at once; adding further pages does not change which one is
    // visible.
    if (fPages.size() == 1)
        page->Show();
    else
        page->Hide();
    // Inserting at or before the selected page moves the selection along with it: with 1 selected,
    // an insert at 0 makes it 2. The very first page is exempt, since fSelected is already 0.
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
        // The page that moved into the gap is selected, or the new last one: removing page 2 of
        // three selects 1. With no pages left the index is 0 and GetPage gives null. No "pval" is
        // sent for this change.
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

// A bad index makes RemovePage return null, and deleting null does nothing.
void KvelUIPaneTabs::DeletePage(int32_t index) { delete RemovePage(index); }

void KvelUIPaneTabs::SetSelectedIndex(int32_t index) {
    if (index == fSelected || !GetPage(index)) return;
    // The imp goes first. If it answers by calling SelectionChanged, the page is already switched
    // and the SelectPage below returns early.
    if (fTabsImp) fTabsImp->SetSelectedIndex(index);
    SelectPage(index);
}

void KvelUIPaneTabs::SelectPage(int32_t index) {
    KvelUIPaneContaining* page = GetPage(index);
    if (index == fSelected || !page) return;
    int32_t width = 0, height = 0;
    GetPageArea(width, height);
    // Hidden pages miss the resizes done by LayoutChildren, so the page gets the current size
    // before it is shown.
    page->SetSize(width, height);
    if (KvelUIPaneContaining* old = GetPage(fSelected)) old->Hide();
    fSelected = index;
    page->Show();
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneTabs::SelectionChanged() {
    if (fTabsImp) SelectPage(fTabsImp->GetSelectedIndex());
    // Sent on each call, even when the same tab was picked again, while "pval" is sent only when
    // the page really changes.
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

// The tallest page decides, including hidden ones, so the height does not depend on the selection.
// Pages whose height does not follow their width count with their preferred height.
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
    // Pages are measured without the insets, which are then added back: width 200 with insets of 8
    // across and 30 down measures at 192 and adds 30.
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
    // Page heights must be measured at the width the pages will really get. With an own width of
    // 120, insets of 10 and a widest page of 90, the content is 110 and the result 120 wide.
    content = std::max(content, ownWidth - horizontal);
    width = std::max(content + horizontal, ownWidth);
    height = std::max(PagesHeightForWidth(content) + vertical, ownHeight);
}

}  // namespace KvelUI
