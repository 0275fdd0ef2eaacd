#pragma once
// The factories of the platform parts (imps): every portable pane, toolbar,
// window and the application gets its imp from the one process-wide imp
// factory, which the platform supplies; the file browser and the colour
// picker come from the dialog factory.
#include <cstdint>

namespace KvelUI {

class KvelUIApplication;
class KvelUIApplicationImp;
class KvelUIColorPicker;
class KvelUIColorPickerImp;
class KvelUIFileBrowser;
class KvelUIFileBrowserImp;
class KvelUIPane;
class KvelUIPaneImp;
class KvelUIToolbar;
class KvelUIToolbarImp;
class KvelUIWindow;
class KvelUIWindowImp;

// Each operation makes a new imp that the caller owns; null when there is
// none (the portable object then has nothing to do on the platform).
class KvelUIImpFactory {
public:
    KvelUIImpFactory();
    virtual ~KvelUIImpFactory();
    KvelUIImpFactory(const KvelUIImpFactory&) = delete;
    KvelUIImpFactory& operator=(const KvelUIImpFactory&) = delete;

    virtual KvelUIPaneImp* CreatePaneImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateLightweightPaneImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateWindowPaneImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateFileBrowserPaneImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateTabsImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateScrollBarImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateSpinButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateSliderImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateProgressBarImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreatePopupImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreatePopupMenuImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateDataEntryImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateIconButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateLabelledGroupImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateCheckBoxImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateRadioButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateColumnHeaderImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateSeparatorImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateStaticTextImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateEditTextImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateCustomImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateContainingImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateDisclosureButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateGroupImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateBusyIndicatorImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateListHeaderImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateDividerImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateImageButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateComboBoxImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateHyperlinkImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateSegmentedButtonImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateSearchFieldImp(KvelUIPane* pane) = 0;
    virtual KvelUIPaneImp* CreateWebViewImp(KvelUIPane* pane) = 0;
    virtual KvelUIToolbarImp* CreateToolbarImp(KvelUIToolbar* toolbar) = 0;
    virtual KvelUIWindowImp* CreateWindowImp(KvelUIWindow* window) = 0;
    virtual KvelUIWindowImp* CreatePreferencesWindowImp(KvelUIWindow* window) = 0;
    virtual KvelUIApplicationImp* CreateApplicationImp(KvelUIApplication* application) = 0;

    // Factory objects alive.
    static int32_t GetLiveCount();
};

// The platform's factory maker, installed by the platform layer at start;
// GetImpFactory makes the process-wide factory with it on first use.
using KvelUIImpFactoryMaker = KvelUIImpFactory* (*)();
void SetDefaultImpFactoryMaker(KvelUIImpFactoryMaker maker);

// The process-wide factory, made on first use and kept; null when no
// platform installed a maker.
KvelUIImpFactory* GetImpFactory();

// Made on first use, destroyed at exit; its operations are the platform's.
class KvelUIDialogImpFactory {
public:
    KvelUIDialogImpFactory() = default;
    virtual ~KvelUIDialogImpFactory();
    KvelUIFileBrowserImp* CreateFileBrowserImp(KvelUIFileBrowser* browser);
    KvelUIColorPickerImp* CreateColorPickerImp(KvelUIColorPicker* picker);
};

KvelUIDialogImpFactory& GetDialogImpFactory();

}  // namespace KvelUI
