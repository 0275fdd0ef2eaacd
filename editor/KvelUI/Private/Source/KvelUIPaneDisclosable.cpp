/*
 * Builds a pane whose content folds away under a header, and a view that fills such a pane from a
 * model. The disclosure button holds the open state; ApplyDisclosed copies it to the content
 * layout and the content's visibility, lays out again and broadcasts. The view listens to its
 * pane, to keep the title in step with the open state, and to its model, to refresh header and
 * content. It owns its renderer, formatters and imager but only refers to the model, so it stops
 * listening when it is destroyed.
 */
#include "KvelUIPaneDisclosable.h"

#include "ApplicationFolders.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIGridLayout.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneBusyIndicator.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneImage.h"
#include "KvelUIPaneLayout.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// A closed pane leaves the content's frame alone. MakeRect wants top, left, bottom, right: x 10, y
// 20, width 100, height 50 becomes 20, 10, 70, 110.
void KvelUIDisclosablePaneLayout::SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (fDisclosed && fContent) fContent->SetFrame(MakeRect(y, x, y + height, x + width));
}

void KvelUIDisclosablePaneLayout::GetMinimumSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (fContent) fContent->GetPreferredSize(width, height);
    // Only the height collapses; the width asked for is still the content's, so closing does not
    // make the pane narrower.
    if (!fDisclosed) height = 0;
}

void KvelUIDisclosablePaneLayout::GetPreferredSize(int32_t& width, int32_t& height) {
    width = height = 0;
    if (fContent) fContent->GetLayoutSize(width, height);
    if (!fDisclosed) height = 0;
}

bool KvelUIDisclosablePaneLayout::HasHeightForWidth() {
    return fDisclosed && fContent && fContent->HasHeightForWidth();
}

// -1 stands for no content. The closed state is answered by HasHeightForWidth, not here.
int32_t KvelUIDisclosablePaneLayout::GetHeightForWidth(int32_t width) {
    return fContent ? fContent->HeightForWidthOrNone(width) : -1;
}

KvelUIPaneDisclosablePane::KvelUIPaneDisclosablePane(KvelUIPane* parent, uint32_t id, KvelUIDescription description,
                                                     bool wide)
    : KvelUIPaneContaining(parent, id, description) {
    fButton = new KvelUIPaneDisclosureButton(this, 0, nullptr);
    fIcon = new KvelUIPaneImage(this, 0, nullptr);
    auto* title = new KvelUIPaneStaticText(this, 0);
    title->SetTruncation(2);
    fTitle = title;
    fBusy = new KvelUIPaneBusyIndicator(this, 0, nullptr);
    fContentLayout = new KvelUIDisclosablePaneLayout;

    auto* header = new KvelUIBoxLayout(0, 0, 5);
    fIconLayout = new KvelUIPaneLayout(fIcon, 1, 1);
    // The icon and busy entries start out hidden; SetIcon and ShowBusy turn them on when there is
    // something to show.
    fIconLayout->SetShown(false);
    fTitleLayout = new KvelUIPaneLayout(fTitle, 0, 1);
    fBusyLayout = new KvelUIPaneLayout(fBusy, 1, 1);
    fBusyLayout->SetShown(false);
    header->AddLayout(fIconLayout, 0);
    header->AddLayout(fTitleLayout, 1);
    header->AddLayout(fBusyLayout, 0);
    header->AddLayout(new KvelUIAreaLayout(5, 5), 0);

    KvelUIGridLayout* grid = nullptr;
    // Wide uses a three by three grid with a 5 by 5 spacer at 1, 1 and the content spanning cells;
    // otherwise the content has the single cell at 1, 1 and the header the one at 1, 0.
    if (wide) {
        grid = new KvelUIGridLayout(3, 3, 0, 0);
        grid->SetColumnWeight(0, 0);
        grid->SetColumnWeight(1, 0);
        grid->SetColumnWeight(2, 1);
        grid->SetRowWeight(0, 0);
        grid->SetRowWeight(1, 0);
        grid->SetRowWeight(2, 1);
        grid->SetPane(0, 0, fButton, 1, 1);
        grid->SetLayout(2, 0, header);
        grid->SetLayout(1, 1, new KvelUIAreaLayout(5, 5));
        grid->AddSpanningLayout(0, 2, 2, 2, fContentLayout);
    } else {
        grid = new KvelUIGridLayout(2, 2, 0, 5);
        grid->SetColumnWeight(0, 0);
        grid->SetRowWeight(1, 1);
        grid->SetPane(0, 0, fButton, 1, 1);
        grid->SetLayout(1, 0, header);
        grid->SetLayout(1, 1, fContentLayout);
    }
    SetLayout(grid);
    fButton->AddListener(this);
}

uint32_t KvelUIPaneDisclosablePane::GetKind() { return FourCharCode("dscp"); }

bool KvelUIPaneDisclosablePane::IsDisclosed() { return fButton->IsDisclosed(); }

// Shared by the button's hit and SetDisclosed. The button must already hold the new state, because
// a listener to pval may ask IsDisclosed, which reads it from there.
void KvelUIPaneDisclosablePane::ApplyDisclosed(bool on) {
    fContentLayout->SetDisclosed(on);
    if (KvelUIPane* content = fContentLayout->GetContent()) content->SetVisible(on);
    Layout();
    BroadcastMessage(FourCharCode("pval"));
}

void KvelUIPaneDisclosablePane::SetDisclosed(bool on) {
    // An unchanged state sends no message, so restoring settings that match is silent.
    if (on == IsDisclosed()) return;
    fButton->SetDisclosed(on);
    ApplyDisclosed(on);
}

void KvelUIPaneDisclosablePane::SetContent(KvelUIPane* content) {
    fContentLayout->SetContent(content);
    // The content takes over the current state, so a pane set while closed stays hidden. The
    // previous content is neither deleted nor hidden here.
    if (content) content->SetVisible(fContentLayout->IsDisclosed());
    Layout();
}

void KvelUIPaneDisclosablePane::SetIcon(KvelUIDrawingImage* image, bool owned) {
    fIconLayout->SetShown(image != nullptr);
    if (image)
        fIcon->SetImage(image, owned);
    else
        fIcon->ClearImage();
    Layout();
}

void KvelUIPaneDisclosablePane::SetTitle(const KvelSys::Core::uni16string& text) { fTitle->SetText(text); }

void KvelUIPaneDisclosablePane::SetTitlePane(KvelUIPane* pane) {
    if (!pane || pane == fTitle) return;
    // The layout is pointed at the new pane before the old one is deleted, so that it never holds
    // a deleted pane. The new one is deleted the same way at the next replacement.
    fTitleLayout->SetPane(pane);
    delete fTitle;
    fTitle = pane;
    Layout();
}

void KvelUIPaneDisclosablePane::ShowBusy(bool on) {
    fBusyLayout->SetShown(on);
    if (on) {
        fBusy->Advance();
        fBusy->Show();
    } else {
        fBusy->Hide();
    }
    Layout();
}

bool KvelUIPaneDisclosablePane::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                                KvelSys::BroadcastParameter* payload) {
    if (sender == static_cast<KvelSys::Broadcaster*>(fButton) && messageCode == FourCharCode("phit")) {
        // The state is read from the button, not toggled, so the button has to change it before
        // reporting the hit. A click thus sends pval and then pvlu, while SetDisclosed sends pval
        // alone.
        ApplyDisclosed(IsDisclosed());
        BroadcastMessage(FourCharCode("pvlu"));
    }
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

void KvelUIPaneDisclosablePane::SaveSettings() {
    KvelSys::PreferencesGroupRef settings = GetPaneSettingsGroup(*this, false);
    KvelSys::PreferencesGroupRef group = settings ? settings->GetOrCreateGroup("DisclosableView") : settings;
    if (group) group->SetBool("Disclosed", IsDisclosed());
}

void KvelUIPaneDisclosablePane::RestoreSettings() {
    KvelSys::PreferencesGroupRef settings = GetPaneSettingsGroup(*this, true);
    // Without a stored group the pane keeps its present state.
    KvelSys::PreferencesGroupRef group = settings ? settings->GetGroup("DisclosableView") : settings;
    if (group) SetDisclosed(group->GetBool("Disclosed"));
}

// The view.

KvelUIPaneDisclosableView::KvelUIPaneDisclosableView(KvelUIPane* parent, uint32_t id, bool wide)
    : KvelUIPaneContaining(parent, id, nullptr) {
    fPane = new KvelUIPaneDisclosablePane(this, 0, nullptr, wide);
    auto* around = new KvelUIBorderLayout(0, 0);
    around->SetCenterPane(fPane, 0, 0);
    SetLayout(around);
    fPane->AddListener(this);
}

KvelUIPaneDisclosableView::~KvelUIPaneDisclosableView() {
    if (fModel) fModel->RemoveListener(this);
}

void KvelUIPaneDisclosableView::SetModel(KvelUIModel* model) {
    if (model != fModel) {
        if (fModel) fModel->RemoveListener(this);
        fModel = model;
        if (fModel) fModel->AddListener(this);
    }
    RefreshHeader();
    UpdateContent();
}

void KvelUIPaneDisclosableView::SetRenderer(KvelUIModelRenderer* renderer) {
    // The order matters: the content is taken out of the pane before it is deleted, and deleted
    // while the renderer that made it still exists. A null renderer leaves the pane empty.
    fPane->SetContent(nullptr);
    delete fContent;
    fContent = nullptr;
    fRenderer.reset(renderer);
    if (!fRenderer) return;
    fContent = fRenderer->CreatePane(fPane);
    fPane->SetContent(fContent);
    UpdateContent();
}

void KvelUIPaneDisclosableView::SetOpenTitleFormatter(KvelUIModelFormatter* formatter) {
    fOpenTitle.reset(formatter);
    RefreshHeader();
}

void KvelUIPaneDisclosableView::SetClosedTitleFormatter(KvelUIModelFormatter* formatter) {
    fClosedTitle.reset(formatter);
    RefreshHeader();
}

void KvelUIPaneDisclosableView::SetIconProvider(KvelUIModelImager* imager) {
    fImager.reset(imager);
    RefreshHeader();
}

void KvelUIPaneDisclosableView::SetDefaultTitle(const KvelSys::Core::uni16string& title) {
    fDefaultTitle = title;
    RefreshHeader();
}

void KvelUIPaneDisclosableView::RefreshHeader() {
    fPane->SetIcon(fImager && fModel ? fImager->GetImage(fModel) : nullptr, false);
    KvelSys::Core::uni16string title = fDefaultTitle;
    if (fModel) {
        KvelUIModelFormatter* formatter = fOpenTitle.get();
        // A closed pane without its own formatter falls back to the open one, and that to the
        // default title; without a model the default is used.
        if (!fPane->IsDisclosed() && fClosedTitle) formatter = fClosedTitle.get();
        if (formatter) title = formatter->Format(fModel);
    }
    fPane->SetTitle(title);
}

void KvelUIPaneDisclosableView::UpdateContent() {
    // The model may be null here, after SetModel with null or once the model has gone, so a
    // renderer has to accept that.
    if (fRenderer && fContent) fRenderer->Update(fContent, fModel, 0);
}

bool KvelUIPaneDisclosableView::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                                KvelSys::BroadcastParameter* payload) {
    if (sender == static_cast<KvelSys::Broadcaster*>(fPane) &&
        (messageCode == FourCharCode("pval") || messageCode == FourCharCode("pvlu"))) {
        // Done before passing the message on, so listeners find the title for the new state.
        RefreshHeader();
        BroadcastMessage(messageCode, payload);
    } else if (fModel && sender == static_cast<KvelSys::Broadcaster*>(fModel)) {
        if (messageCode == FourCharCode("modc")) {
            RefreshHeader();
            UpdateContent();
        } else if (messageCode == FourCharCode("modd")) {
            // Going: never asked again.
            fModel = nullptr;
            RefreshHeader();
            UpdateContent();
        }
    }
    return KvelUIPaneContaining::ListenToMessage(sender, messageCode, payload);
}

}  // namespace KvelUI
