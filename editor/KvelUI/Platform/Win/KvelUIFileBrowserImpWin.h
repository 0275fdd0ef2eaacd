#pragma once
// The file browser on Win32: the common open and save dialogs and the shell's
// folder browser, made modal over the program by hand. The dialogs are the
// only windows: the window part has no window of its own.
#include <windows.h>

#include <vector>

#include "KvelUIFileBrowser.h"
#include "KvelUIPaneImpWin.h"

namespace KvelUI {

class KvelUIFileBrowserImpWin : public KvelUIWindowImp, public KvelUIFileBrowserImp {
public:
    explicit KvelUIFileBrowserImpWin(KvelUIFileBrowser* browser);
    ~KvelUIFileBrowserImpWin() override;

    // The window part.
    bool Create(uint32_t flags, const KvelUIRect& frame) override { return false; }
    void* GetNativeHandle() override { return nullptr; }
    KvelUIRect GetContentRect() override { return KvelUIRect(); }
    KvelUIRect GetFrameRect() override { return KvelUIRect(); }
    void SetContentRect(const KvelUIRect& rect) override {}
    void SetFrameRect(const KvelUIRect& rect) override {}
    // Shown for the length of a modal session.
    void Show(KvelUIWindow* parent) override { fShown = true; }
    void Hide() override { fShown = false; }
    bool IsVisible() override { return fShown; }
    void BringToFront() override {}
    void SetTitle(const KvelSys::Core::uni16string& title) override { fTitle = title; }
    KvelSys::Core::uni16string GetTitle() override { return fTitle; }
    void SetModified(bool modified) override {}
    bool IsActive() override { return false; }
    KvelUIRect GetScreenRect(const KvelUIRect& rect) override { return rect; }

    // The browser part.
    void Run(int32_t mode, KvelUIWindow* ownerWindow, uint32_t flags,
             KvelUIModalizableObject* modalContext) override;
    void SetPrompt(const KvelSys::Core::uni16string& prompt) override { fMessage = prompt; }
    // The start's name (not a folder's) and its folder, as Windows paths.
    void SetStartLocation(const KvelSys::FileSpec& start) override;
    void SetDefaultName(const KvelSys::Core::uni16string& name) override { fFileName = name; }
    void SetFilter(FileFilter* filter) override { fFilter = filter; }
    const std::vector<KvelSys::FileSpec>& GetResults() override { return fResults; }
    // Enables what Run disabled (those still there) and activates the
    // window that was active.
    bool RestoreWindows() override;

private:
    void DisableWindows(HWND owner);
    void RunFileDialog(int32_t mode, HWND owner, uint32_t flags);
    void RunFolderDialog(int32_t mode, HWND owner);

    KvelSys::Core::uni16string fFileName;
    KvelSys::Core::uni16string fFolder;
    KvelSys::Core::uni16string fMessage;
    KvelSys::Core::uni16string fCaption;
    std::vector<KvelSys::FileSpec> fResults;
    FileFilter* fFilter = nullptr;
    bool fActiveDisabled = false;
    HWND fActive = nullptr;
    std::vector<HWND> fDisabled;
    bool fShown = false;
    KvelSys::Core::uni16string fTitle;
};

KvelUIFileBrowserImp* MakeFileBrowserImpWin(KvelUIFileBrowser* browser);

// A file browser pane is a container window in every respect; the system's
// dialogs are never hosted in it.
class KvelUIPaneFileBrowserPaneImpWin : public KvelUIPaneFileBrowserPaneImp, public KvelUIPaneContainingImpWin {
public:
    explicit KvelUIPaneFileBrowserPaneImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneFileBrowserPaneImp(pane), KvelUIPaneContainingImpWin(pane) {}
    bool HostsPlatformBrowser() override { return false; }
};

// A path from a dialog (Z:\...) as the engine's Unix path; false, and the
// file unchanged, for a path no Unix folder stands behind (a drive Wine does
// not map, a folder that is not there).
bool UnixFileOfDialogPath(const KvelSys::Core::uni16string& windowsPath, KvelSys::FileSpec& file);

}  // namespace KvelUI
