#include "KvelUIApplicationImpWin.h"
#include "KvelUITimerImpWin32.h"

namespace KvelUI {

// The pane, toolbar and window parts come with their classes; until then
// the portable objects have no platform part.
#define OV_PANE_IMP(name) \
    KvelUIPaneImp* KvelUIDefaultImpFactory::name(KvelUIPane* pane) { return nullptr; }
OV_PANE_IMP(CreatePaneImp)
OV_PANE_IMP(CreateLightweightPaneImp)
OV_PANE_IMP(CreateWindowPaneImp)
OV_PANE_IMP(CreateFileBrowserPaneImp)
OV_PANE_IMP(CreateTabsImp)
OV_PANE_IMP(CreateScrollBarImp)
OV_PANE_IMP(CreateSpinButtonImp)
OV_PANE_IMP(CreateSliderImp)
OV_PANE_IMP(CreateProgressBarImp)
OV_PANE_IMP(CreatePopupImp)
OV_PANE_IMP(CreatePopupMenuImp)
OV_PANE_IMP(CreateDataEntryImp)
OV_PANE_IMP(CreateButtonImp)
OV_PANE_IMP(CreateIconButtonImp)
OV_PANE_IMP(CreateLabelledGroupImp)
OV_PANE_IMP(CreateCheckBoxImp)
OV_PANE_IMP(CreateRadioButtonImp)
OV_PANE_IMP(CreateColumnHeaderImp)
OV_PANE_IMP(CreateSeparatorImp)
OV_PANE_IMP(CreateStaticTextImp)
OV_PANE_IMP(CreateEditTextImp)
OV_PANE_IMP(CreateCustomImp)
OV_PANE_IMP(CreateContainingImp)
OV_PANE_IMP(CreateDisclosureButtonImp)
OV_PANE_IMP(CreateGroupImp)
OV_PANE_IMP(CreateBusyIndicatorImp)
OV_PANE_IMP(CreateListHeaderImp)
OV_PANE_IMP(CreateDividerImp)
OV_PANE_IMP(CreateImageButtonImp)
OV_PANE_IMP(CreateComboBoxImp)
OV_PANE_IMP(CreateHyperlinkImp)
OV_PANE_IMP(CreateSegmentedButtonImp)
OV_PANE_IMP(CreateSearchFieldImp)
OV_PANE_IMP(CreateWebViewImp)
#undef OV_PANE_IMP

KvelUIToolbarImp* KvelUIDefaultImpFactory::CreateToolbarImp(KvelUIToolbar* toolbar) { return nullptr; }

KvelUIWindowImp* KvelUIDefaultImpFactory::CreateWindowImp(KvelUIWindow* window) { return nullptr; }

KvelUIWindowImp* KvelUIDefaultImpFactory::CreatePreferencesWindowImp(KvelUIWindow* window) { return nullptr; }

KvelUIApplicationImp* KvelUIDefaultImpFactory::CreateApplicationImp(KvelUIApplication* application) {
    return new KvelUIApplicationImpWin(application);
}

KvelUIFileBrowserImp* KvelUIDialogImpFactory::CreateFileBrowserImp(KvelUIFileBrowser* browser) { return nullptr; }

KvelUIColorPickerImp* KvelUIDialogImpFactory::CreateColorPickerImp(KvelUIColorPicker* picker) { return nullptr; }

namespace {

KvelUIImpFactory* MakeDefaultFactory() { return new KvelUIDefaultImpFactory; }

int32_t ShowAssertDialog(const KvelSys::Core::uni16string& caption, const KvelSys::Core::uni16string& text) {
    const int answer = MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                                   MB_YESNOCANCEL | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND);
    if (answer == IDYES) return 0;
    if (answer == IDNO) return 1;
    return 2;
}

}  // namespace

void InstallWin32UI() {
    SetDefaultImpFactoryMaker(&MakeDefaultFactory);
    SetAssertDialog(&ShowAssertDialog);
    KvelSys::SetTimerImpMaker(&MakeTimerImpWin32);
}

}  // namespace KvelUI
