/*
 * Runs a preferences window whose pages and answer row are supplied by its implementation, and
 * provides a form of that supply which puts the pages on tabs above the answer buttons. The window
 * takes the answer pane at construction and listens to it; a yes, no or cancel answer becomes a
 * result code and an attempt to close. Inserted pages are recorded in the window at the same index
 * the implementation was given.
 */
#include "KvelUIPreferencesWindow.h"

#include "KvelUIAlertWindow.h"
#include "KvelUIImpFactory.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIPaneYesNo.h"

namespace KvelUI {

namespace {

KvelUIWindowImp* MakePreferencesImp(KvelUIWindow* window) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? factory->CreatePreferencesWindowImp(window) : nullptr;
}

}  // namespace

// Called first by both AddPage and CreateAnswerPane, since either may be the first to need it: the
// layout is made once and shared, and false means there is no content pane to put anything in.
bool KvelUIPreferencesPagesOnTabs::InstallLayout() {
    KvelUIPaneWindowPane* content = fOwner ? fOwner->GetContentPane() : nullptr;
    if (!content) return false;
    if (!fLayout) {
        fLayout = new KvelUIBorderLayout(6, 6);
        content->SetLayout(fLayout);
    }
    return true;
}

void KvelUIPreferencesPagesOnTabs::Relayout() {
    if (KvelUIPaneWindowPane* content = fOwner ? fOwner->GetContentPane() : nullptr) content->Layout();
}

KvelUIPane* KvelUIPreferencesPagesOnTabs::AddPage(int32_t position, const KvelSys::Core::uni16string& title,
                                                  const KvelSys::Core::uni16string&, const std::string&) {
    if (!InstallLayout()) return nullptr;
    // The tabs are made with the first page; until then the centre of the layout has no pane from
    // here.
    if (!fTabs) {
        fTabs = new KvelUIPaneTabs(fOwner->GetContentPane(), 0, nullptr);
        fLayout->SetCenterPane(fTabs, 0, 0);
    }
    KvelUIPane* page = fTabs->AddPage(position, title);
    Relayout();
    return page;
}

void KvelUIPreferencesPagesOnTabs::RemovePage(int32_t index) {
    if (fTabs) fTabs->DeletePage(index);
}

void KvelUIPreferencesPagesOnTabs::SelectPage(int32_t index) {
    if (fTabs) fTabs->SetSelectedIndex(index);
}

KvelUIPaneYesNo* KvelUIPreferencesPagesOnTabs::CreateAnswerPane() {
    if (!InstallLayout()) return nullptr;
    auto* answers = new KvelUIPaneYesNo(fOwner->GetContentPane(), 0, nullptr);
    fLayout->SetBottomPane(answers, 0, 1);
    Relayout();
    return answers;
}

// Gives -1 both before the tabs exist and when they hold no pages.
int32_t KvelUIPreferencesPagesOnTabs::GetSelectedPage() {
    return fTabs && fTabs->GetPageCount() > 0 ? fTabs->GetSelectedIndex() : -1;
}

KvelUIPreferencesWindow::KvelUIPreferencesWindow(uint32_t flags, uint32_t classTag, const char* collection)
    : KvelUIWindow(flags, classTag, collection, MakePreferencesImp(this)) {
    Build();
}

void KvelUIPreferencesWindow::Build() {
    fPreferencesImp = dynamic_cast<KvelUIPreferencesWindowImp*>(GetImp());
    // Taken now, so that the window hears every answer of its pane.
    if (fPreferencesImp) fAnswerPane = fPreferencesImp->CreateAnswerPane();
    if (fAnswerPane) fAnswerPane->AddListener(this);
}

bool KvelUIPreferencesWindow::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                              KvelSys::BroadcastParameter* payload) {
    // The alternate no (4) has no handler here.
    switch (AnswerOfMessage(fAnswerPane, sender, messageCode, payload)) {
        case 0: OnYes(); break;
        case 1: OnNo(); break;
        case 2: OnCancel(); break;
        case 3: OnAlternateYes(); break;
        case kPaneAction: OnAction(); break;
        default: break;
    }
    return KvelUIWindow::ListenToMessage(sender, messageCode, payload);
}

// The code is stored before AttemptClose, so it is already set while closing is decided, and it is
// not reset here if closing is refused.
void KvelUIPreferencesWindow::Answer(int32_t code) {
    fResultCode = code;
    if (AttemptClose()) Close();
}

void KvelUIPreferencesWindow::OnYes() { Answer(0); }
void KvelUIPreferencesWindow::OnAlternateYes() { Answer(3); }
void KvelUIPreferencesWindow::OnNo() { Answer(1); }
void KvelUIPreferencesWindow::OnCancel() { Answer(2); }

KvelUIPane* KvelUIPreferencesWindow::InsertPage(int32_t index, const KvelSys::Core::uni16string& title,
                                                const KvelSys::Core::uni16string& label,
                                                const std::string& stringTable) {
    // An index equal to the page count appends: with two pages, 0 to 2 are accepted and 3 returns
    // null.
    if (index < 0 || static_cast<size_t>(index) > fPages.size() || !fPreferencesImp) return nullptr;
    KvelUIPane* page = fPreferencesImp->AddPage(index, title, label, stringTable);
    if (!page) return nullptr;
    // Recorded only after the implementation has made the page, so a failed insert leaves fPages
    // unchanged.
    fPages.insert(fPages.begin() + index, page);
    // The first page is selected at once; inserting later ones requests no change of selection
    // here.
    if (fPages.size() == 1) fPreferencesImp->SelectPage(0);
    return page;
}

KvelUIPane* KvelUIPreferencesWindow::AddPage(const KvelSys::Core::uni16string& title,
                                             const KvelSys::Core::uni16string& label,
                                             const std::string& stringTable) {
    return InsertPage(static_cast<int32_t>(fPages.size()), title, label, stringTable);
}

}  // namespace KvelUI
