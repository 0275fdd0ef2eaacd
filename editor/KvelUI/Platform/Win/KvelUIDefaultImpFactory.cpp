/*
 * Connects the portable UI classes to their Win32 parts. InstallWin32UI registers makers and
 * callbacks, among them the maker of the default factory; the portable code then asks that factory
 * for the platform part of a window, pane or other object. Pane requests are all funnelled into
 * one lookup by operation name, while the remaining factory methods construct their class
 * directly.
 */
#include <cstring>

#include "KvelUIApplicationImpWin.h"
#include "KvelUIAlertWindow.h"
#include "KvelUIClipboardImpWin.h"
#include "KvelUIDragAndDropWin.h"
#include "KvelUIMimeConvertorsWin.h"
#include "KvelUIApplicationModalLoopImpWin.h"
#include "KvelUIControlImpsWin.h"
#include "KvelUIMenuImpWin.h"
#include "KvelUIPaneCustomImpWin.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneListHeaderImpWin.h"
#include "KvelUIPaneScrollBarImpWin.h"
#include "KvelUIPaneStaticTextImpWin.h"
#include "KvelUIPictureButtonImpsWin.h"
#include "KvelUIPopupImpsWin.h"
#include "KvelUIPlatformSelectorImpWin.h"
#include "KvelUIPreferencesWindowImpWin.h"
#include "KvelUIProgramResources.h"
#include "KvelUICursorImpWin.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIColorPickerImpWin.h"
#include "KvelUIFileBrowserImpWin.h"
#include "KvelUIFurnitureImpsWin.h"
#include "KvelUIThemeImpWin.h"
#include "KvelUIToolbarImpWin.h"
#include "KvelUIValueControlImpsWin.h"
#include "KvelUIWebViewImpWin.h"
#include "KvelUITimerImpWin32.h"
#include "KvelUIWindowImpWin.h"
#include "KvelUIWindowList.h"

namespace KvelUI {

namespace {

// The pane kinds that have a Win32 part so far; the others come with their
// classes, and until then their panes have no platform part. Windowless
// panes take the portable imp.
KvelUIPaneImp* MakeWin32PaneImp(const char* operation, KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateContainingImp") == 0) return new KvelUIPaneContainingImpWin(pane);
    if (std::strcmp(operation, "CreateWindowPaneImp") == 0) return new KvelUIPaneWindowPaneImpWin(pane);
    if (std::strcmp(operation, "CreateCustomImp") == 0) return new KvelUIPaneCustomImpWin(pane);
    if (std::strcmp(operation, "CreateScrollBarImp") == 0) return new KvelUIPaneScrollBarImpWin(pane);
    if (std::strcmp(operation, "CreateListHeaderImp") == 0) return new KvelUIPaneListHeaderImpWin(pane);
    if (std::strcmp(operation, "CreateColumnHeaderImp") == 0) return new KvelUIPaneColumnHeaderImpWin(pane);
    // Each helper returns null for an operation it does not know, so the request moves on to the
    // next one. The first part made wins.
    if (KvelUIPaneImp* imp = MakeWin32PictureButtonImp(operation, pane)) return imp;
    if (KvelUIPaneImp* imp = MakeWin32FurnitureImp(operation, pane)) return imp;
    if (KvelUIPaneImp* imp = MakeWin32ChoiceImp(operation, pane)) return imp;
    if (KvelUIPaneImp* imp = MakeWin32ValueControlImp(operation, pane)) return imp;
    if (std::strcmp(operation, "CreateWebViewImp") == 0) return new KvelUIPaneWebViewImpWin(pane);
    if (std::strcmp(operation, "CreateFileBrowserPaneImp") == 0) return new KvelUIPaneFileBrowserPaneImpWin(pane);
    // Last in the chain, so its null becomes the answer for an operation that nothing here
    // supports.
    return MakeWin32ControlImp(operation, pane);
}

// The listed window whose native window (or one of its children) lies
// under the screen point, the front one first.
KvelUIWindow* WindowAtScreenPointWin(const KvelUIPoint& point) {
    // The point's h is the screen x and its v the screen y.
    POINT screen{point.h, point.v};
    const HWND hit = WindowFromPoint(screen);
    if (!hit) return nullptr;
    // Windows further on in the list are taken as nearer the front, so the search runs from the
    // last index down to 0.
    for (int32_t index = CountWindows() - 1; index >= 0; --index) {
        KvelUIWindow* window = GetWindowAt(index);
        KvelUIWindowImp* imp = window ? window->GetImp() : nullptr;
        const HWND handle = imp ? static_cast<HWND>(imp->GetNativeHandle()) : nullptr;
        // WindowFromPoint may return a control deep inside a window. IsChild accepts descendants
        // at any depth, so such a hit still leads to the listed window.
        if (handle && (handle == hit || IsChild(handle, hit))) return window;
    }
    return nullptr;
}

}  // namespace

// Defines one factory method per listed name and passes that same name on as a string:
// CreateButtonImp calls MakeWin32PaneImp with "CreateButtonImp". The method names are therefore
// lookup keys, and renaming one without changing the matching string makes its lookup return null.
#define OV_PANE_IMP(name) \
    KvelUIPaneImp* KvelUIDefaultImpFactory::name(KvelUIPane* pane) { return MakeWin32PaneImp(#name, pane); }
// The list macro applies OV_PANE_IMP to its names, which is why the helper macro is needed only up
// to here.
OV_KVELUI_PANE_IMPS(OV_PANE_IMP)
#undef OV_PANE_IMP

KvelUIToolbarImp* KvelUIDefaultImpFactory::CreateToolbarImp(KvelUIToolbar* toolbar) {
    return new KvelUIToolbarImpWin(toolbar);
}

KvelUIWindowImp* KvelUIDefaultImpFactory::CreateWindowImp(KvelUIWindow* window) {
    return new KvelUIWindowImpWin(window);
}

KvelUIWindowImp* KvelUIDefaultImpFactory::CreatePreferencesWindowImp(KvelUIWindow* window) {
    return new KvelUIPreferencesWindowImpWin(window);
}

KvelUIApplicationImp* KvelUIDefaultImpFactory::CreateApplicationImp(KvelUIApplication* application) {
    return new KvelUIApplicationImpWin(application);
}

KvelUIPlatformListSelectorImp* KvelUIDefaultImpFactory::CreatePlatformListSelectorImp(KvelUIListSelection* selection) {
    return new KvelUIPlatformListSelectorImpWin(selection);
}

KvelUIPlatformTreeSelectorImp* KvelUIDefaultImpFactory::CreatePlatformTreeSelectorImp(KvelUITreeSelection* selection) {
    return new KvelUIPlatformTreeSelectorImpWin(selection);
}

// Constructing this part also initializes OLE, once per process, and installs the standard MIME
// convertors.
KvelUIClipboardImp* KvelUIDefaultImpFactory::CreateClipboardImp() { return new KvelUIClipboardImpWin; }

KvelUIDragSourceImp* KvelUIDefaultImpFactory::CreateDragSourceImp(KvelUIPane* pane) {
    return new KvelUIDragSourceImpWin(pane);
}

KvelUIDragManagerImp* KvelUIDefaultImpFactory::CreateDragManagerImp() { return new KvelUIDragManagerImpWin; }

namespace {

KvelUIImpFactory* MakeDefaultFactory() { return new KvelUIDefaultImpFactory; }

int32_t ShowAssertDialog(const KvelSys::Core::uni16string& caption, const KvelSys::Core::uni16string& text) {
    // The box has no owner window, so it can appear before any window exists; system-modal and
    // foreground flags bring it to the front.
    const int answer = MessageBoxW(nullptr, text.c_str(), caption.c_str(),
                                   MB_YESNOCANCEL | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND);
    if (answer == IDYES) return 0;
    if (answer == IDNO) return 1;
    // Cancel gives 2, and so does a box that could not be shown, for which MessageBoxW returns 0.
    return 2;
}

}  // namespace

// Sets up the platform side in one call. Most lines only store a function pointer, so the objects
// themselves are made later, on request. An object requested before this call could not come from
// the makers registered here.
void InstallWin32UI() {
    InstallProgramResources();
    SetDefaultImpFactoryMaker(&MakeDefaultFactory);
    SetAssertDialog(&ShowAssertDialog);
    SetClipboardTextWriter(&WriteClipboardTextWin);
    SetCustomMimeTypeRegistrar(&RegisterCustomMimeTypeWin);
    KvelSys::SetTimerImpMaker(&MakeTimerImpWin32);
    SetModalLoopImpMaker(&MakeModalLoopImpWin);
    SetFileBrowserImpMaker(&MakeFileBrowserImpWin);
    SetColorPickerImpMaker(&MakeColorPickerImpWin);
    SetAlertIconSources(&GetStandardIconImage, &GetApplicationIconImage);
    SetWindowAtScreenPointFinder(&WindowAtScreenPointWin);
    // The menu, drawing and theme factories differ from the makers above: the objects themselves
    // are created now and handed over.
    KvelUIMenuImpFactory::Install(new KvelUIMenuImpFactoryWin);
    KvelUIDrawingImpFactory::Install(new KvelUIDrawingImpFactoryWin);
    KvelUIThemeImpFactory::Install(new KvelUIThemeImpFactoryWin);
    // The cursor and click-and-hold makers are lambdas without captures; the second passes its
    // owner on to the new part.
    KvelUICursorImp::SetMaker([]() -> KvelUICursorImp* { return new KvelUICursorImpWin; });
    ClickAndHoldHelperImpBase::SetMaker(
        [](ClickAndHoldHelper* owner) -> ClickAndHoldHelperImpBase* { return new ClickAndHoldHelperImp(owner); });
}

}  // namespace KvelUI
