#pragma once
// The about window that applications derive theirs from: a picture at the
// left and tabs at the right, titled with the localised "ABOUT
// __APPLICATION__". A click on the version line alternates between the
// version and the build code.
#include <cstdint>

#include "KvelUIWindow.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIBoxLayout;
class KvelUIDrawingImage;
class KvelUIImagePane;
class KvelUIPaneContaining;
class KvelUIPaneTabs;

class KvelUIExtendedAboutWindow : public KvelUIWindow {
public:
    KvelUIExtendedAboutWindow();

    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;
    void WillShow() override;

    // The new tab's page, in which the caller builds its content.
    KvelUIPaneContaining* AddTab(const KvelSys::Core::uni16string& title);
    // Not owned.
    void SetImage(const KvelUIDrawingImage* image);
    KvelUIPaneTabs* GetTabs() const { return fTabs; }

protected:
    // The text pane whose clicks show the version or the build code.
    void SetVersionPane(KvelUIPane* pane);

private:
    KvelUIBoxLayout* fRow = nullptr;  // owned by the content pane
    KvelUIImagePane* fImagePane = nullptr;
    KvelUIPaneTabs* fTabs = nullptr;
    KvelUIPane* fVersionPane = nullptr;
    bool fShowBuildCode = false;
};

}  // namespace KvelUI
