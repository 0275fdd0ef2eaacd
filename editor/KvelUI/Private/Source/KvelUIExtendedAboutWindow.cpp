#include "KvelUIExtendedAboutWindow.h"

#include "ApplicationFolders.h"
#include "KvelUIBoxLayout.h"
#include "KvelUIDrawing.h"
#include "KvelUIDrawingImage.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneTabs.h"
#include "KvelUIPaneWindowPane.h"
#include "Localization.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

// Draws one picture at its own size at its origin.
class KvelUIImagePane : public KvelUIPaneCustom {
public:
    explicit KvelUIImagePane(KvelUIPane* parent) : KvelUIPaneCustom(parent, KvelUIRect()) {}

    void SetImage(const KvelUIDrawingImage* image) {
        fImage = image;
        int32_t width = 0, height = 0;
        GetMinimumSize(width, height);
        SetSize(width, height);
    }

    void GetMinimumSize(int32_t& width, int32_t& height) override {
        width = fImage ? static_cast<int32_t>(fImage->GetWidth()) : 0;
        height = fImage ? static_cast<int32_t>(fImage->GetHeight()) : 0;
    }

    void Draw(const KvelUIRect&) override {
        KvelUIDrawing drawing(this, 0);
        drawing.BeginDrawing();
        if (fImage) drawing.DrawImage(*fImage);
        drawing.EndDrawing();
    }

private:
    const KvelUIDrawingImage* fImage = nullptr;
};

KvelUIExtendedAboutWindow::KvelUIExtendedAboutWindow() : KvelUIWindow(0x10102, FourCharCode("abou"), nullptr) {
    KvelSys::Core::uni16string title = KvelSys::Localization::GetLocalizedStringForCodes(
        FourCharCode("wind"), FourCharCode("abou"), "ABOUT __APPLICATION__", "KvelUIGoodies");
    KvelSys::Core::ReplaceAllInPlace(title, u"__APPLICATION__", KvelSys::GetApplicationName());
    SetTitle(title);
    KvelUIPaneWindowPane* content = GetContentPane();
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
        fVersionPane->SetText(fShowBuildCode ? AnsiStringToUni16(KvelSys::GetBuildCode())
                                             : AnsiStringToUni16(KvelSys::GetVersionString()));
        fShowBuildCode = !fShowBuildCode;
        return true;
    }
    return KvelUIWindow::ListenToMessage(sender, messageCode, payload);
}

void KvelUIExtendedAboutWindow::WillShow() {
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
    if (fVersionPane) fVersionPane->RemoveListener(this);
    fVersionPane = pane;
    if (pane) pane->AddListener(this);
}

}  // namespace KvelUI
