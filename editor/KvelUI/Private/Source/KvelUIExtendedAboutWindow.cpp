/*
 * Builds an about window with an image pane beside a set of tabs, which callers fill through
 * AddTab and SetImage. The window listens to its content, its image and an optional version pane;
 * a 'pclc' message from the version pane switches its text between version and build code, and
 * other messages go on to the base class.
 */
#include "KvelUIExtendedAboutWindow.h"

#include "ApplicationFolders.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIImagePane.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneWindowPane.h"
#include "Localization.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

KvelUIExtendedAboutWindow::KvelUIExtendedAboutWindow() : KvelUIWindow(0x10102, FourCharCode("abou"), nullptr) {
    KvelSys::Core::uni16string title = KvelSys::Localization::GetLocalizedStringForCodes(
        FourCharCode("wind"), FourCharCode("abou"), "ABOUT __APPLICATION__", "KvelUIGoodies");
    KvelSys::Core::ReplaceAllInPlace(title, u"__APPLICATION__", KvelSys::GetApplicationName());
    SetTitle(title);
    KvelUIPaneWindowPane* content = GetContentPane();
    // Without a content pane no image pane or tabs are created, which is why AddTab and SetImage
    // test their pointers.
    if (!content) return;
    fImagePane = new KvelUIImagePane(content);
    fTabs = new KvelUIPaneTabs(content, 0, nullptr);
    fRow = new KvelUIBoxLayout(0, 0, 0);
    fRow->AddPane(fImagePane, 0, 0, 1);
    auto* around = new KvelUIBorderLayout(5, 5);
    around->SetCenterPane(fTabs, 0, 0);
    fRow->AddLayout(around, 0);
    content->SetLayout(fRow);
    content->AddListener(this);
    fImagePane->AddListener(this);
}

bool KvelUIExtendedAboutWindow::ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                                                KvelSys::BroadcastParameter* payload) {
    if (messageCode == FourCharCode("pclc") && fVersionPane &&
        sender == static_cast<KvelSys::Broadcaster*>(fVersionPane)) {
        // The flag names the text to show next, so it is read first and flipped afterwards.
        fVersionPane->SetText(fShowBuildCode ? AnsiStringToUni16(KvelSys::GetBuildCode())
                                             : AnsiStringToUni16(KvelSys::GetVersionString()));
        fShowBuildCode = !fShowBuildCode;
        return true;
    }
    return KvelUIWindow::ListenToMessage(sender, messageCode, payload);
}

void KvelUIExtendedAboutWindow::WillShow() {
    // Sizing comes first so that no resize follows the placement.
    SizeToContent();
    PositionOnParent(nullptr);
}

KvelUIPaneContaining* KvelUIExtendedAboutWindow::AddTab(const KvelSys::Core::uni16string& title) {
    return fTabs ? fTabs->AppendPage(title) : nullptr;
}

void KvelUIExtendedAboutWindow::SetImage(const KvelUIDrawingImage* image) {
    if (fImagePane) fImagePane->SetImage(image);
}

void KvelUIExtendedAboutWindow::SetVersionPane(KvelUIPane* pane) {
    // The previous pane must still exist at this point, because its listener is removed through
    // the stored pointer. Passing null only detaches it.
    if (fVersionPane) fVersionPane->RemoveListener(this);
    fVersionPane = pane;
    if (pane) pane->AddListener(this);
}

}  // namespace KvelUI
