#pragma once
// The factories of the platform parts (imps): every portable pane, toolbar,
// window and the application gets its imp from the one process-wide imp
// factory, which the platform supplies; the file browser and the colour
// picker come from the dialog factory.
#include <cstdint>

namespace KvelUI {

class KvelUIApplication;
class KvelUIApplicationImp;
class KvelUIClipboardImp;
class KvelUIColorPicker;
class KvelUIColorPickerImp;
class KvelUIDragManagerImp;
class KvelUIDragSourceImp;
class KvelUIFileBrowser;
class KvelUIFileBrowserImp;
class KvelUIListSelection;
class KvelUIPane;
class KvelUIPaneImp;
class KvelUIPlatformListSelectorImp;
class KvelUIPlatformTreeSelectorImp;
class KvelUIToolbar;
class KvelUIToolbarImp;
class KvelUITreeSelection;
class KvelUIWindow;
class KvelUIWindowImp;

// The 34 pane operations, in slot order, for the factories to declare and
// define: OV_KVELUI_PANE_IMPS(X) calls X(name) for each.
#define OV_KVELUI_PANE_IMPS(X) \
    X(CreatePaneImp) \
    X(CreateLightweightPaneImp) \
    X(CreateWindowPaneImp) \
    X(CreateFileBrowserPaneImp) \
    X(CreateTabsImp) \
    X(CreateScrollBarImp) \
    X(CreateSpinButtonImp) \
    X(CreateSliderImp) \
    X(CreateProgressBarImp) \
    X(CreatePopupImp) \
    X(CreatePopupMenuImp) \
    X(CreateDataEntryImp) \
    X(CreateButtonImp) \
    X(CreateIconButtonImp) \
    X(CreateLabelledGroupImp) \
    X(CreateCheckBoxImp) \
    X(CreateRadioButtonImp) \
    X(CreateColumnHeaderImp) \
    X(CreateSeparatorImp) \
    X(CreateStaticTextImp) \
    X(CreateEditTextImp) \
    X(CreateCustomImp) \
    X(CreateContainingImp) \
    X(CreateDisclosureButtonImp) \
    X(CreateGroupImp) \
    X(CreateBusyIndicatorImp) \
    X(CreateListHeaderImp) \
    X(CreateDividerImp) \
    X(CreateImageButtonImp) \
    X(CreateComboBoxImp) \
    X(CreateHyperlinkImp) \
    X(CreateSegmentedButtonImp) \
    X(CreateSearchFieldImp) \
    X(CreateWebViewImp)

// Each operation makes a new imp that the caller owns; null when there is
// none (the portable object then has nothing to do on the platform).
class KvelUIImpFactory {
public:
    KvelUIImpFactory();
    virtual ~KvelUIImpFactory();
    KvelUIImpFactory(const KvelUIImpFactory&) = delete;
    KvelUIImpFactory& operator=(const KvelUIImpFactory&) = delete;

#define OV_KVELUI_ABSTRACT_PANE_IMP(name) virtual KvelUIPaneImp* name(KvelUIPane* pane) = 0;
    OV_KVELUI_PANE_IMPS(OV_KVELUI_ABSTRACT_PANE_IMP)
#undef OV_KVELUI_ABSTRACT_PANE_IMP
    virtual KvelUIToolbarImp* CreateToolbarImp(KvelUIToolbar* toolbar) = 0;
    virtual KvelUIWindowImp* CreateWindowImp(KvelUIWindow* window) = 0;
    virtual KvelUIWindowImp* CreatePreferencesWindowImp(KvelUIWindow* window) = 0;
    virtual KvelUIApplicationImp* CreateApplicationImp(KvelUIApplication* application) = 0;
    // The press and arrow-key rules of list and tree views; none by
    // default, so that a platform without them leaves the keys to others.
    virtual KvelUIPlatformListSelectorImp* CreatePlatformListSelectorImp(KvelUIListSelection* selection) {
        return nullptr;
    }
    virtual KvelUIPlatformTreeSelectorImp* CreatePlatformTreeSelectorImp(KvelUITreeSelection* selection) {
        return nullptr;
    }

    // The clipboard's, a drag source's and the drag manager's platform
    // parts; none by default (no clipboard, no drag and drop).
    virtual KvelUIClipboardImp* CreateClipboardImp() { return nullptr; }
    virtual KvelUIDragSourceImp* CreateDragSourceImp(KvelUIPane* pane) { return nullptr; }
    virtual KvelUIDragManagerImp* CreateDragManagerImp() { return nullptr; }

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

// One pane operation of the process-wide factory; null without a factory.
inline KvelUIPaneImp* MakePaneImp(KvelUIPaneImp* (KvelUIImpFactory::*operation)(KvelUIPane*), KvelUIPane* pane) {
    KvelUIImpFactory* factory = GetImpFactory();
    return factory ? (factory->*operation)(pane) : nullptr;
}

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
