#include "KvelUITestSupport.h"

namespace kveluitest {

namespace {

class TestFactory : public KvelUI::KvelUIImpFactory {
public:
#define OV_NO_PANE_IMP(name) \
    KvelUI::KvelUIPaneImp* name(KvelUI::KvelUIPane*) override { return nullptr; }
    OV_NO_PANE_IMP(CreatePaneImp)
    OV_NO_PANE_IMP(CreateLightweightPaneImp)
    OV_NO_PANE_IMP(CreateWindowPaneImp)
    OV_NO_PANE_IMP(CreateFileBrowserPaneImp)
    OV_NO_PANE_IMP(CreateTabsImp)
    OV_NO_PANE_IMP(CreateScrollBarImp)
    OV_NO_PANE_IMP(CreateSpinButtonImp)
    OV_NO_PANE_IMP(CreateSliderImp)
    OV_NO_PANE_IMP(CreateProgressBarImp)
    OV_NO_PANE_IMP(CreatePopupImp)
    OV_NO_PANE_IMP(CreatePopupMenuImp)
    OV_NO_PANE_IMP(CreateDataEntryImp)
    OV_NO_PANE_IMP(CreateButtonImp)
    OV_NO_PANE_IMP(CreateIconButtonImp)
    OV_NO_PANE_IMP(CreateLabelledGroupImp)
    OV_NO_PANE_IMP(CreateCheckBoxImp)
    OV_NO_PANE_IMP(CreateRadioButtonImp)
    OV_NO_PANE_IMP(CreateColumnHeaderImp)
    OV_NO_PANE_IMP(CreateSeparatorImp)
    OV_NO_PANE_IMP(CreateStaticTextImp)
    OV_NO_PANE_IMP(CreateEditTextImp)
    OV_NO_PANE_IMP(CreateCustomImp)
    OV_NO_PANE_IMP(CreateContainingImp)
    OV_NO_PANE_IMP(CreateDisclosureButtonImp)
    OV_NO_PANE_IMP(CreateGroupImp)
    OV_NO_PANE_IMP(CreateBusyIndicatorImp)
    OV_NO_PANE_IMP(CreateListHeaderImp)
    OV_NO_PANE_IMP(CreateDividerImp)
    OV_NO_PANE_IMP(CreateImageButtonImp)
    OV_NO_PANE_IMP(CreateComboBoxImp)
    OV_NO_PANE_IMP(CreateHyperlinkImp)
    OV_NO_PANE_IMP(CreateSegmentedButtonImp)
    OV_NO_PANE_IMP(CreateSearchFieldImp)
    OV_NO_PANE_IMP(CreateWebViewImp)
#undef OV_NO_PANE_IMP
    KvelUI::KvelUIToolbarImp* CreateToolbarImp(KvelUI::KvelUIToolbar*) override { return nullptr; }
    KvelUI::KvelUIWindowImp* CreateWindowImp(KvelUI::KvelUIWindow*) override { return nullptr; }
    KvelUI::KvelUIWindowImp* CreatePreferencesWindowImp(KvelUI::KvelUIWindow*) override { return nullptr; }
    KvelUI::KvelUIApplicationImp* CreateApplicationImp(KvelUI::KvelUIApplication* application) override {
        return new QueueApplicationImp(application);
    }
};

KvelUI::KvelUIImpFactory* MakeTestFactory() { return new TestFactory; }

}  // namespace

void QueueApplicationImp::Run() {
    for (;;) {
        if (fEachTurn) fEachTurn();
        KvelUI::KvelUIPostEvent* event = nullptr;
        {
            std::unique_lock<std::mutex> lock(fGuard);
            fWake.wait(lock, [this] { return fQuit || !fQueue.empty(); });
            if (fQuit) {
                fQuit = false;
                return;
            }
            event = fQueue.front();
            fQueue.pop_front();
        }
        GetOwner()->RunPostedEvent(event);
    }
}

void QueueApplicationImp::Quit() {
    ++fQuitCalls;
    std::lock_guard<std::mutex> lock(fGuard);
    fQuit = true;
    fWake.notify_all();
}

void QueueApplicationImp::PostEvent(KvelUI::KvelUIPostEvent* event) {
    std::lock_guard<std::mutex> lock(fGuard);
    fQueue.push_back(event);
    fWake.notify_all();
}

QueueApplicationImp& ImpOf(KvelUI::KvelUIApplication& application) {
    return *static_cast<QueueApplicationImp*>(application.GetImp());
}

void InstallTestFactory() { KvelUI::SetDefaultImpFactoryMaker(&MakeTestFactory); }

}  // namespace kveluitest
